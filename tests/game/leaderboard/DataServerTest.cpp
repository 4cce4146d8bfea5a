/*
 * Checks the requests the game sends to the score server and what it does with the answers. A test
 * usually stores a best score, calls Request with an action, lets frames run until the reply has
 * been handled, and then looks at the recorded URLs, the ranks in RankTabs::listRanks, the stored
 * best and the screen. Most tests talk to the fixture's server; those that need a fixed or broken
 * answer point the leaderboard_url setting at a CannedHttpServer. Stored scores, ranks and page
 * counters are shared static state, so the order of storing, sending and reading matters in each
 * test.
 */
#include <filesystem>

#include "game/leaderboard/LeaderBoardFixture.h"
#include "leaderboard/RankTabs.h"
#include "screens/GamePlayUI.h"
#include "support/CannedHttpServer.h"

namespace {

using namespace std::chrono_literals;

class DataServerTest : public LeaderBoardFixture {
protected:
    // Flushes at once so that no unsaved change is left over: a later write of the store file then
    // belongs to the code under test.
    static void StoreBest(int best) {
        Utilities::PlayerPrefs::SetInt(Data::KEY_BEST_SCORE, best);
        Utilities::PlayerPrefs::Flush();
    }
    std::string StoreFile() const { return temp.dataDir + "/PlayerPrefs.txt"; }
    // Escaped the way it stands in a URL, so it can be searched for in the recorded requests as it
    // is.
    static std::string Ime() {
        return eng::Url::EscapeQueryValue(eng::Application::DeviceUniqueIdentifier());
    }
};

// Needs no fixture, as nothing is sent. The last two numbers of each parameter list are the page
// and the type: 250, 1, 1 becomes score=250, page=1, type=1. The game mode, avt, take and around
// are not given and come out the same in each URL.
TEST(DataServerUrl, EachRequestKindIsBuiltInTheAgreedOrderWithItsValuesEscaped) {
    struct Case {
        int idAction;
        DataServer::UrlParams p;
        std::string url;
    };
    const Case cases[] = {
        {2,
         {"http://h/", "", "dev-1", "Block_quorvat_jewelcu", "Player123", 0, 0, 0},
         "http://h/"
         "get_send_score_three_tab?ime=dev-1&name_game=Block_quorvat_jewelcu&mode_game=Normal&score=0"
         "&player_name=Player123&avt=0&take=10&page=0&type=0&around=4"},
        {3,
         {"http://h/", "", "dev-1", "PravoliteTarnel", "Tom & Jerry", 250, 1, 1},
         "http://h/get_more_rank?ime=dev-1&name_game=PravoliteTarnel&mode_game=Normal&score=250"
         "&player_name=Tom%20%26%20Jerry&avt=0&take=10&page=1&type=1&around=4"},
        {4,
         {"http://h/", "", "a&b=c", "PravoliteBTarnel", "x", 7, 0, 2},
         "http://h/send_score?ime=a%26b%3Dc&name_game=PravoliteBTarnel&mode_game=Normal&score=7"
         "&player_name=x&avt=0&take=10&page=0&type=2&around=4"},
    };
    // Taken by copy because the path, left empty in the table, is filled in from the action before
    // the URL is built.
    for (Case c : cases) {
        c.p.path = DataServer::PathOf(c.idAction);
        EXPECT_EQ(DataServer::BuildUrl(c.p), c.url);
    }
    EXPECT_EQ(DataServer::PathOf(9), "send_score") << "any other kind sends the score";
}

TEST_F(DataServerTest, TheFirstRequestsCarryScoreZeroPageZeroAndTheFirstLoadMoreOfTheWeekAsksPageOne) {
    // Twelve players make one full page of ten and a second page of two, so load more has
    // something to add and the total ends at 12.
    Seed(12);
    urls.clear();
    OpenBoardInMenu();
    const auto sends = UrlsOf("send_score");
    ASSERT_EQ(sends.size(), 1u) << "the menu reports the best score once";
    EXPECT_NE(sends[0].find("&score=0&"), std::string::npos) << "nothing stored: score 0";
    const auto opens = UrlsOf("get_send_score_three_tab");
    ASSERT_EQ(opens.size(), 1u);
    EXPECT_NE(opens[0].find("?ime=" + Ime() + "&"), std::string::npos);
    EXPECT_NE(opens[0].find("&page=0&type=0&around=4"), std::string::npos);
    EXPECT_EQ(rows().TotalItemCount(), 10);

    board().ButtonTabClick(1);
    // Far beyond the end of ten rows, to bring the list to its bottom, where load more is clicked.
    listView().mLoopListView->SetScrollPosition(1e6f);
    listView().OnLoadMoreBtnClicked();
    ASSERT_TRUE(RunUntil([this] { return rows().TotalItemCount() == 12; }));
    const auto more = UrlsOf("get_more_rank");
    ASSERT_EQ(more.size(), 1u);
    EXPECT_NE(more[0].find("&page=1&type=1&around=4"), std::string::npos);
    // Each tab counts its own pages: only the week's counter has moved, the other two still stand
    // at their first page.
    EXPECT_EQ(Data::listPageMore, (std::array<int, 3>{0, 1, 0}));
    EXPECT_EQ(RankTabs::listRanks[1]->players.size(), 12u) << "the page is added to the week's ranks";
    EXPECT_EQ(rows().GetItemDataByIndex(11)->mName, "Seed 11");
}

TEST_F(DataServerTest, ANameWithSpacesAndAmpersandsArrivesUnchanged) {
    OpenMenu();
    // Unescaped, the & and = would split the name into further query parameters and the % would
    // start an escape sequence.
    Data::namePlayer = "Tom & Jerry = 100% fun";
    StoreBest(4321);
    DataServer::instance->Request(DataServer::ACTION_SEND_SCORE, false);
    // The score must have arrived before the ranks are asked for, or the answer could lack it.
    ASSERT_TRUE(Idle());
    DataServer::instance->Request(DataServer::ACTION_THREE_TAB, true);
    ASSERT_TRUE(RunUntil([] { return RankTabs::listRanks[2].has_value(); }));
    const auto& all = *RankTabs::listRanks[2];
    ASSERT_FALSE(all.players.empty());
    EXPECT_EQ(all.players[0].player_name, "Tom & Jerry = 100% fun");
    EXPECT_EQ(all.players[0].score, 4321);
    EXPECT_EQ(all.score, 4321);
    EXPECT_EQ(all.position, 1);
}

TEST_F(DataServerTest, AHigherScoreFromTheServerRaisesTheStoredBestAndTheBarButAnEqualOneTouchesNothing) {
    struct Case {
        int local;
        bool raised;
    };
    for (Case c : {Case{900, false}, Case{100, true}}) {
        SCOPED_TRACE(c.local);
        OpenGame(10);
        // First puts 900 on the server; the local best is then set to the value of the case, so
        // the two differ only in the second round.
        StoreBest(900);
        DataServer::instance->Request(DataServer::ACTION_SEND_SCORE, false);
        ASSERT_TRUE(Idle());
        StoreBest(c.local);
        Manager::instance->SynchronizedBestScore(c.local);
        // With the file gone, its presence after the reply proves a write. The equal score must
        // leave it missing, the higher one must bring it back.
        std::filesystem::remove(StoreFile());

        DataServer::instance->Request(DataServer::ACTION_THREE_TAB, true);
        ASSERT_TRUE(RunUntil([] { return RankTabs::listRanks[0].has_value(); }));
        EXPECT_EQ(std::filesystem::exists(StoreFile()), c.raised)
            << "the store is written only for a higher score";
        EXPECT_EQ(Utilities::PlayerPrefs::GetInt(Data::KEY_BEST_SCORE), 900);
        EXPECT_EQ(Manager::instance->bestScore, 900);
        Run(2.0f);  // the bar counts up to it
        EXPECT_EQ(GamePlayUI::instance->Best(), 900);
        board().Hide();
        Run(0.5f);
    }
}

TEST_F(DataServerTest, FailedRequestsShowTheNoticeAndKeepWhatWasThere) {
    // Lacks rankweek, while the huge answer below names all three tabs and stands out by its 1.2
    // million characters of padding.
    const std::string noTabs = R"({"status":1,"ranks":{"rankday":{},"rankall":{}}})";
    const std::string huge =
        R"({"ranks":{"rankday":{},"rankweek":{},"rankall":{}},"pad":")" + std::string(1200000, 'x') + "\"}";
    struct Case {
        const char* what;
        std::string body;
        int status;
        std::chrono::milliseconds delay;
        bool reachable;
        std::string notice;
    };
    // Status 0 means that no canned server is started and the fixture's own one is stopped
    // instead. It stays stopped, which does not matter to the later cases, as each of them brings
    // its own server.
    const Case cases[] = {
        {"server stopped", "", 0, 0ms, true, DataServer::NOTI_MAINTENANCE},
        {"server stopped, no network", "", 0, 0ms, false, DataServer::NOTI_NO_NETWORK},
        {"error status", R"({"error":"down"})", 503, 0ms, true, DataServer::NOTI_MAINTENANCE},
        {"garbage", "<html>It works!</html>", 200, 0ms, true, DataServer::NOTI_MAINTENANCE},
        {"no week tab", noTabs, 200, 0ms, true, DataServer::NOTI_MAINTENANCE},
        {"huge", huge, 200, 0ms, true, DataServer::NOTI_MAINTENANCE},
        {"time-out", "{}", 200, 3000ms, true, DataServer::NOTI_MAINTENANCE},
    };
    // The time-out case answers after 3 s, ten times this limit. The other canned answers come
    // without delay.
    SettingScope limit("leaderboard_timeout_seconds", "0.3", "10");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<CannedHttpServer> canned;
        if (c.status)
            canned = std::make_unique<CannedHttpServer>(c.body, c.status, c.delay);
        else
            server.Stop();
        // Declared after the canned server and so destroyed before it: the setting no longer
        // points there when that server goes away.
        SettingScope to("leaderboard_url", canned ? canned->BaseUrl() : server.BaseUrl(), "");
        eng::Network::SetReachableForTests(c.reachable);
        OpenMenu();
        // Opening the menu sends a request of its own, which meets the same failure. It has to be
        // over first, so that the popup states checked below belong to the request made here.
        ASSERT_TRUE(Idle());
        Data::listPageMore = {0, 0, 0};
        DataServer::instance->Request(DataServer::ACTION_THREE_TAB, true);
        // The popup number follows the request: 3 while it loads, 4 with the notice, 0 once Escape
        // has closed it.
        EXPECT_EQ(Data::idPopup, 3);
        EXPECT_TRUE(board().loadingObject->activeSelf());
        ASSERT_TRUE(Idle());
        Run(0.5f);
        EXPECT_EQ(Data::idPopup, 4);
        EXPECT_TRUE(board().noti->gameObject()->activeSelf());
        EXPECT_EQ(board().notiText->text(), c.notice);
        EXPECT_FALSE(board().loadingObject->activeSelf());
        EXPECT_FALSE(board().Frame->gameObject()->activeSelf());
        for (const auto& rank : RankTabs::listRanks) EXPECT_FALSE(rank);
        Escape();
        Run(0.5f);
        EXPECT_FALSE(board().noti->gameObject()->activeSelf()) << "Escape closes the notice";
        EXPECT_EQ(Data::idPopup, 0);
    }
}

TEST_F(DataServerTest, AGamesEndPostsTheNewBestScore) {
    OpenGame(10);
    ASSERT_TRUE(Idle());
    urls.clear();
    Manager::instance->SetScore(345);
    Manager::instance->GameOverFunction();
    // Waits for the request to be answered as well as sent; otherwise the read further down could
    // overtake the score.
    ASSERT_TRUE(RunUntil([this] { return !UrlsOf("send_score").empty() && eng::Http::PendingCount() == 0; }));
    const auto sends = UrlsOf("send_score");
    ASSERT_EQ(sends.size(), 1u);
    EXPECT_NE(sends[0].find("&name_game=Block_quorvat_jewelcu&"), std::string::npos);
    EXPECT_NE(sends[0].find("&score=345&"), std::string::npos);

    Data::TYPE_RANK = 2;
    DataServer::instance->Request(DataServer::ACTION_THREE_TAB, false);
    ASSERT_TRUE(RunUntil([] { return RankTabs::listRanks[2].has_value(); }));
    EXPECT_EQ(RankTabs::listRanks[2]->score, 345) << "the server keeps it";
}

TEST_F(DataServerTest, ScoresOfOneGameTypeAreSentOneAtATimeAndTheNewestWins) {
    OpenMenu();
    ASSERT_TRUE(Idle());
    urls.clear();
    // No frame runs between the three requests, so the first is still under way when the others
    // come. 10 goes out, 20 waits, 30 takes its place, and 20 is never sent.
    for (int best : {10, 20, 30}) {
        StoreBest(best);
        DataServer::instance->Request(DataServer::ACTION_SEND_SCORE, false);
        EXPECT_EQ(DataServer::instance->SendsUnderWay(), 1);
    }
    ASSERT_TRUE(RunUntil([] { return DataServer::instance->SendsUnderWay() == 0; }));
    const auto sends = UrlsOf("send_score");
    ASSERT_EQ(sends.size(), 2u) << "the one under way, then only the newest";
    EXPECT_NE(sends[0].find("&score=10&"), std::string::npos);
    EXPECT_NE(sends[1].find("&score=30&"), std::string::npos);

    DataServer::instance->Request(DataServer::ACTION_THREE_TAB, true);
    ASSERT_TRUE(RunUntil([] { return RankTabs::listRanks[2].has_value(); }));
    EXPECT_EQ(RankTabs::listRanks[2]->score, 30);
}

// Each tab's own score differs; the page of more players answers the load-more row.
std::string TabsWithTheirOwnScores() {
    std::string page;
    // A full page of players with falling scores from 2000, all different from the tabs' own
    // scores of 100, 500 and 800, so a best score taken from a player's row would be noticed.
    for (int k = 0; k < Data::TAKE_RANK; ++k)
        page += std::string(k ? "," : "") + R"({"player_name":"P)" + std::to_string(k) + R"(","score":)" +
                std::to_string(2000 - k) + "}";
    auto tab = [&page](int score) {
        return R"({"score":)" + std::to_string(score) + R"(,"position":3,"players":[)" + page + "]}";
    };
    // The canned server gives the same body to every request, so it has to serve both kinds: the
    // ranks object answers the opening of the three tabs, the players list beside it answers load
    // more.
    return R"({"ranks":{"rankday":)" + tab(100) + R"(,"rankweek":)" + tab(500) + R"(,"rankall":)" + tab(800) +
           R"(},"players":[)" + page + "]}";
}

TEST_F(DataServerTest, APageReadOnTheWeekOrAllTimeTabRaisesTheBestToThatTabsScore) {
    CannedHttpServer canned(TabsWithTheirOwnScores());
    SettingScope to("leaderboard_url", canned.BaseUrl(), "");
    struct Case {
        int tab;
        int best;
    };
    for (Case c : {Case{1, 500}, Case{2, 800}}) {
        SCOPED_TRACE(c.tab);
        // Set back in each round, since the round before left 500. The best then rises in two
        // steps: 50 to 100 when the board opens on today's tab, and 100 to 500 or 800 with the
        // page read on the chosen tab.
        StoreBest(50);
        OpenBoardInMenu();
        EXPECT_EQ(Utilities::PlayerPrefs::GetInt(Data::KEY_BEST_SCORE), 100) << "read on today's tab";
        board().ButtonTabClick(c.tab);
        listView().mLoopListView->SetScrollPosition(1e6f);
        host.Frame(FRAME);
        listView().OnLoadMoreBtnClicked();
        // The rows double from one full page to two, which shows that the second answer was added
        // and handled before the best is checked.
        ASSERT_TRUE(RunUntil([this] { return rows().TotalItemCount() == 2 * Data::TAKE_RANK; }));
        EXPECT_EQ(Utilities::PlayerPrefs::GetInt(Data::KEY_BEST_SCORE), c.best);
        board().Hide();
        Run(0.5f);
    }
}

}  // namespace
