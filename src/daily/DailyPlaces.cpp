/*
 * Asks the leaderboard server for the player's places on past daily boards and writes them into
 * the stored history. Fetch keeps the days that have a game, AskedDays thins them so that one
 * answer serves up to three days, and each usable reply goes to Store. Store saves the history
 * only when a place differs, and that result decides whether the caller is notified.
 */
#include "daily/DailyPlaces.h"

#include <algorithm>

#include "config/Data.h"
#include "daily/DailyGame.h"
#include "engine/net/Http.h"
#include "engine/net/Network.h"
#include "engine/platform/Application.h"
#include "leaderboard/DataServer.h"
#include "leaderboard/LeaderBoard.h"
#include "shared/daily/DailySeed.h"

namespace {

// The three tabs carry days here: rankday is the day asked for, rankweek the day before it and
// rankall the one before that.
const LeaderBoardDatas::Rank& TabOf(const LeaderBoardDatas::Ranks& ranks, int64_t back) {
    if (back == 0) return ranks.rankday;
    return back == 1 ? ranks.rankweek : ranks.rankall;
}

std::string UrlOfDay(int64_t day) {
    DataServer::UrlParams p;
    p.domain = Data::DOMAIN();
    p.path = DataServer::PathOf(DataServer::ACTION_THREE_TAB);
    p.ime = eng::Application::DeviceUniqueIdentifier();
    p.nameGame = LeaderBoard::DAILY_NAME_GAME;
    p.playerName = Data::namePlayer;
    return DataServer::BuildUrl(p) + "&day=" + DailySeed::FormatDay(day);
}

}  // namespace

bool DailyPlaces::Store(int64_t lastDay, const LeaderBoardDatas::Ranks& ranks) {
    // Read afresh for each answer, not taken from Fetch's copy, so places saved by an earlier
    // answer are kept.
    DailyHistory history = DailyGame::History();
    bool changed = false;
    for (int64_t back = 0; back < DAYS_AN_ANSWER; ++back) {
        const int64_t day = lastDay - back;
        const LeaderBoardDatas::Rank& rank = TabOf(ranks, back);
        const DailyHistory::Entry* e = history.Find(day);
        // An answer without a position must not wipe out a place already known.
        if (!e || rank.position <= 0 || e->place == rank.position) continue;
        history.SetPlace(day, rank.position);
        changed = true;
    }
    if (changed) DailyGame::StoreHistory(history);
    return changed;
}

std::vector<int64_t> DailyPlaces::AskedDays(std::vector<int64_t> played, int64_t today) {
    // Newest first, because the loop compares each day with the last one asked. Played days 20,
    // 19, 18, 17 and 15 ask for 20, which covers 18 to 20, and for 17, which covers 15. A repeated
    // day is dropped by the same test.
    std::sort(played.rbegin(), played.rend());
    std::vector<int64_t> asked;
    for (int64_t day : played) {
        // The day exactly DAYS_KEPT back is still asked for.
        if (day > today || day < today - DAYS_KEPT) continue;
        // Already in the answer for a later day.
        if (!asked.empty() && day > asked.back() - DAYS_AN_ANSWER) continue;
        asked.push_back(day);
    }
    return asked;
}

void DailyPlaces::Fetch(const std::vector<int64_t>& days, int64_t today, std::function<void()> changed) {
    if (!eng::Network::IsReachable()) return;
    const DailyHistory history = DailyGame::History();
    std::vector<int64_t> played;
    for (int64_t day : days)
        if (history.Find(day)) played.push_back(day);
    for (int64_t day : AskedDays(played, today)) {
        const eng::HttpRequest request{UrlOfDay(day), DataServer::TimeLimit(),
                                       LeaderBoardDatas::MAX_REPLY_BYTES};
        // The callback holds its own copies of `day` and `changed`, so it needs nothing of Fetch's
        // locals.
        eng::Http::Get(request, [day, changed](const eng::HttpResponse& r) {
            if (!r.Succeeded()) return;
            const std::optional<LeaderBoardDatas::Data> data = LeaderBoardDatas::ParseData(r.body);
            if (data && Store(day, data->ranks) && changed) changed();
        });
    }
}
