/*
 * Sends best scores and fetches leaderboard pages with HTTP GET. Request starts a coroutine that
 * notes what is wanted in an Ask, builds the URL and waits frame by frame; page replies then go
 * through HandleResult to RequestSuccess or RequestFailed, while replies to score sends are
 * dropped. Ranks are kept in the shared RankTabs::listRanks and page counters in Data, both of
 * which the leaderboard resets when its board changes. The Ask tells whether a late reply still
 * fits: the three tabs are checked against the board listed, a further page against the reset
 * count.
 */
#include "leaderboard/DataServer.h"

#include <memory>
#include <optional>

#include "config/Data.h"
#include "daily/DailyClock.h"
#include "daily/DailyPlaces.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/World.h"
#include "engine/net/Http.h"
#include "engine/net/Network.h"
#include "engine/net/Url.h"
#include "engine/platform/Application.h"
#include "leaderboard/LeaderBoard.h"
#include "leaderboard/LeaderBoardDataSource.h"
#include "leaderboard/LeaderBoardListView.h"
#include "leaderboard/RankTabs.h"
#include "storage/PlayerPrefs.h"

namespace {

constexpr double MIN_TIME_LIMIT = 0.1;
constexpr double MAX_TIME_LIMIT = 120;

bool IsPageRequest(int idAction) {
    return idAction == DataServer::ACTION_THREE_TAB || idAction == DataServer::ACTION_MORE_RANK;
}

int StoredBest(const std::string& key) {
    return Utilities::PlayerPrefs::GetInt(key);
}

}  // namespace

// Any kind that is not one of the two page requests counts as a score send, in step with
// IsPageRequest.
std::string DataServer::PathOf(int idAction) {
    if (idAction == ACTION_THREE_TAB) return "get_send_score_three_tab";
    if (idAction == ACTION_MORE_RANK) return "get_more_rank";
    return "send_score";
}

// The free texts (device id, game name and player name) are escaped, as a space or "&" in them
// would break the query. No slash is put between domain and path, so one of them has to bring it.
std::string DataServer::BuildUrl(const UrlParams& p) {
    using eng::Url;
    return p.domain + p.path + "?ime=" + Url::EscapeQueryValue(p.ime) +
           "&name_game=" + Url::EscapeQueryValue(p.nameGame) + "&mode_game=" + Data::GAME_MODE +
           "&score=" + std::to_string(p.score) + "&player_name=" + Url::EscapeQueryValue(p.playerName) +
           "&avt=0&take=" + std::to_string(Data::TAKE_RANK) + "&page=" + std::to_string(p.page) +
           "&type=" + std::to_string(p.type) + "&around=" + std::to_string(AROUND);
}

double DataServer::TimeLimit() {
    const std::string raw = eng::Settings::Get("leaderboard_timeout_seconds", "");
    if (raw.empty()) return DEFAULT_TIME_LIMIT;
    char* end = nullptr;
    const double v = std::strtod(raw.c_str(), &end);
    // The number must reach to the last character: "10s" stops at the s and "abc" does not start,
    // so both give the default. The range test is written as a negation so that NaN, which fails
    // every comparison, is refused as well.
    if (end == raw.c_str() || *end != '\0' || !(v >= MIN_TIME_LIMIT && v <= MAX_TIME_LIMIT)) {
        eng::Log::Warning("leaderboard_timeout_seconds: \"" + raw +
                          "\" is not a number of seconds from 0.1 to 120; using 10");
        return DEFAULT_TIME_LIMIT;
    }
    return v;
}

void DataServer::Awake() {
    if (eng::ClaimInstance(instance, this)) eng::World::DontDestroyOnLoad(gameObject());
}

void DataServer::Request(int idAction, bool isLoad) {
    // Show comes before the coroutine starts, because it chooses the board and the tab that
    // CurrentAsk notes.
    if (idAction == ACTION_THREE_TAB && isLoad)
        if (LeaderBoard* board = LeaderBoard::instance.Get()) board->Show();
    StartCoroutine(SendGETRequest(idAction));
}

// Taken once when a request starts, since the tab, the board and the reset count can all change
// before its reply arrives.
DataServer::Ask DataServer::CurrentAsk(int idAction) {
    Ask ask;
    ask.tab = Data::RankTab();
    // A further page is the one after the last that arrived; a retry asks for it again.
    ask.page = idAction == ACTION_MORE_RANK ? Data::listPageMore.at(ask.tab) + 1 : 0;
    ask.resets = LeaderBoard::resets;
    ask.board = LeaderBoard::ListedType();
    return ask;
}

DataServer::UrlParams DataServer::CurrentParams(int idAction, const Ask& ask) const {
    UrlParams p;
    p.domain = Data::DOMAIN();
    p.path = PathOf(idAction);
    p.ime = eng::Application::DeviceUniqueIdentifier();
    p.playerName = Data::namePlayer;
    // Scores are sent for the board played; pages are asked for the board listed.
    const bool isPage = IsPageRequest(idAction);
    p.nameGame = isPage ? LeaderBoard::NameGameOf(ask.board) : Data::NAME_GAME;
    // The daily board takes scores only with their replays.
    const bool daily = isPage && ask.board == LeaderBoard::DAILY_BOARD;
    p.score = daily ? 0 : StoredBest(isPage ? Data::KeyBestScoreOf(ask.board) : Data::KEY_BEST_SCORE);
    p.type = static_cast<int>(ask.tab);
    p.page = ask.page;
    return p;
}

eng::Routine DataServer::SendGETRequest(int idAction) {
    const Ask ask = CurrentAsk(idAction);
    UrlParams params = CurrentParams(idAction, ask);
    // Kept from the start: the player may be on another board when a send is repeated, and the
    // score read then must still belong to this one.
    const std::string keyBest = Data::KEY_BEST_SCORE;
    Data::CHILD_ROOT = params.path;
    const bool isSend = !IsPageRequest(idAction);
    if (isSend) {
        // There is one state per game name. A request that finds a send under way leaves its mark
        // in `again` and ends, so five requests during one send lead to a single further send.
        SendState& state = sends_[params.nameGame];
        if (state.underWay) {
            state.again = true;
            co_return;
        }
        state.underWay = true;
    }
    for (;;) {
        // The callback shares ownership of this slot, so it can still write its reply if the
        // coroutine has gone by then.
        auto reply = std::make_shared<std::optional<eng::HttpResponse>>();
        const eng::HttpRequest request{BuildUrl(params), TimeLimit(), LeaderBoardDatas::MAX_REPLY_BYTES};
        eng::Http::Get(request, [reply](const eng::HttpResponse& r) { *reply = r; });
        while (!*reply) co_await eng::NextFrame{};
        if (!isSend) {
            HandleResult(**reply, idAction, ask);
            co_return;
        }
        // A send's reply and failure are both ignored; a score asked for meanwhile goes now,
        // read afresh so that it is the newest.
        SendState& state = sends_[params.nameGame];
        if (!state.again) {
            state.underWay = false;
            co_return;
        }
        state.again = false;
        // Score and name are refreshed while the game name stays, so the repeated send is for the
        // same board.
        params.score = StoredBest(keyBest);
        params.playerName = Data::namePlayer;
    }
}

void DataServer::HandleResult(const eng::HttpResponse& response, int idAction, const Ask& ask) {
    if (!response.Succeeded()) {
        eng::Log::Info(
            "leaderboard: " + PathOf(idAction) + " failed: " +
            (response.error.empty() ? "status " + std::to_string(response.status) : response.error));
        RequestFailed(idAction, ask);
        return;
    }
    RequestSuccess(response.body, idAction, ask);
}

void DataServer::RequestFailed(int idAction, const Ask& ask) {
    // Done before the check for an open screen, so that a failed page frees the load-more row even
    // when the leaderboard is closed.
    if (idAction == ACTION_MORE_RANK)
        if (LeaderBoardListView* list = LeaderBoardListView::Get()) list->GiveBackLoadMore(ask.tab);
    LeaderBoard* board = LeaderBoard::instance.Get();
    if (!board || !board->IsOpen()) return;
    board->SetActiveLoading(false);
    // The text goes by whether the network is reachable now, not by the kind of failure: an
    // unreadable reply also shows the maintenance notice while the device is online.
    board->SetActiveNoti(true, eng::Network::IsReachable() ? NOTI_MAINTENANCE : NOTI_NO_NETWORK);
}

void DataServer::RequestSuccess(const std::string& body, int idAction, const Ask& ask) {
    text = body;
    if (idAction == ACTION_MORE_RANK) {
        std::optional<LeaderBoardDatas::DataMore> more = LeaderBoardDatas::ParseDataMore(body);
        if (!more) {
            eng::Log::Warning("leaderboard: a reply without a page of players was not read");
            // A body that cannot be read is handled like a failed request, so the load-more row is
            // given back and the notice appears.
            RequestFailed(idAction, ask);
            return;
        }
        AddPage(std::move(more->players), ask);
        return;
    }
    if (idAction != ACTION_THREE_TAB) return;
    std::optional<LeaderBoardDatas::Data> data = LeaderBoardDatas::ParseData(body);
    if (!data) {
        eng::Log::Warning("leaderboard: a reply without the three tabs was not read");
        RequestFailed(idAction, ask);
        return;
    }
    // The player switched to another board meanwhile.
    if (ask.board != LeaderBoard::ListedType()) return;
    // All three tabs are replaced together, and before RaiseBestScore, which reads the player's
    // score from here.
    RankTabs::listRanks = {data->ranks.rankday, data->ranks.rankweek, data->ranks.rankall};
    if (ask.board == LeaderBoard::DAILY_BOARD) DailyPlaces::Store(DailyClock::Today(), data->ranks);
    RaiseBestScore(ask.board);
    const size_t tab = Data::RankTab();
    LeaderBoard* board = LeaderBoard::instance.Get();
    // The ranks are stored by now, so a closed screen or a tab without a rank only skips the
    // drawing.
    if (!board || !board->IsOpen() || !RankTabs::listRanks[tab]) return;
    // ResetData sets IS_CLICKED. With it the existing list is refreshed; without it SetData
    // creates the rows.
    if (Data::IS_CLICKED)
        board->RefeshAgainData(*RankTabs::listRanks[tab]);
    else
        board->SetData(*RankTabs::listRanks[tab]);
}

void DataServer::AddPage(std::vector<LeaderBoardDatas::Player> players, const Ask& ask) {
    LeaderBoardListView* list = LeaderBoardListView::Get();
    // This is the rank of the tab that asked, which need not be the tab on screen when the page
    // arrives.
    auto& rank = RankTabs::listRanks[ask.tab];
    // Asked for before the ranks it follows were forgotten.
    if (ask.resets != LeaderBoard::resets || !rank) {
        if (list) list->GiveBackLoadMore(ask.tab);
        return;
    }
    rank->players.insert(rank->players.end(), players.begin(), players.end());
    // The counter moves only after the rows are in, so after a failure CurrentAsk arrives at the
    // same page number.
    Data::listPageMore[ask.tab] = ask.page;
    // A page with fewer than TAKE_RANK players, an empty one included, is the last of its tab.
    if (static_cast<int>(players.size()) < Data::TAKE_RANK) Data::listLoadMore[ask.tab] = false;
    RaiseBestScore(ask.board);
    LeaderBoard* board = LeaderBoard::instance.Get();
    LeaderBoardDataSource* source = LeaderBoardDataSource::Get();
    // The rows go to the visible list only if their tab is still shown; otherwise they wait in the
    // rank until the tab is opened.
    if (board && board->IsOpen() && source && ask.tab == Data::RankTab())
        source->DoLoadMoreDataSource(players);
    else if (list)
        list->GiveBackLoadMore(ask.tab);
}

void DataServer::RaiseBestScore(int board) {
    // A place on the daily board is no best of any board.
    if (board == LeaderBoard::DAILY_BOARD) return;
    const auto& rank = RankTabs::listRanks[Data::RankTab()];
    if (!rank) return;
    const int s = rank->score;
    const std::string key = Data::KeyBestScoreOf(board);
    // Only a higher score is stored: a best of 500 stays when the server answers 500 or 480.
    if (StoredBest(key) >= s) return;
    // The bar shows the best of the board played, which may not be the one listed.
    if (key == Data::KEY_BEST_SCORE && onBestScoreRaised) onBestScoreRaised(s);
    Utilities::PlayerPrefs::SetInt(key, s);
    Utilities::PlayerPrefs::Flush();
}

// Finished sends keep their entry in the map, so the flags are counted and not the entries.
int DataServer::SendsUnderWay() const {
    int n = 0;
    for (const auto& [name, state] : sends_) n += state.underWay ? 1 : 0;
    return n;
}
