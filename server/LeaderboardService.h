#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

#include "Clock.h"
#include "LeaderboardRequest.h"
#include "ScoreStore.h"
#include "StoreHealth.h"

namespace lbserver {

struct ServiceReply {
    int status = 200;
    std::string body;  // JSON
    std::string ime;   // the player the request named, for the log (empty when refused early)
};

// The three leaderboard paths, without HTTP: a raw query string in, a status and JSON body out.
//
// "send_score" and "get_send_score_three_tab" both record the score they carry and the latest
// name; the second then answers the first `take` rows of today, this week and all time (its
// page and type only pick a tab on the game's side). "get_more_rank" answers page `page` of
// period `type`. The daily board ("Daily") takes only verified scores of its day's challenge and
// answers today, yesterday and the day before in place of the three periods. `around` is checked but not
// used: the game numbers rows from their place in the list, so rows around the player would be numbered
// wrongly.
class LeaderboardService {
public:
    // Every write's outcome goes to `health`. `ranking` is what the read paths show.
    LeaderboardService(ScoreStore& store, const Clock& clock, StoreHealth& health,
                       Ranking ranking = Ranking::All, int dailyKeepDays = 30);

    ServiceReply Handle(RequestKind kind, std::string_view rawQuery);
    // A score whose replay played again to it ("send_replay", once checked).
    ServiceReply RecordVerified(LeaderboardRequest claim);

private:
    ServiceReply Answer(const LeaderboardRequest& request);
    // Runs a step that writes (true when it wrote) and tells `health_` how it went; a step that
    // also reads counts as a failed write when it fails.
    void Recorded(const std::function<bool()>& write);
    void DropExpiredOncePerDay(int64_t now);
    // The daily board: verified scores only, one ranking a day; its tabs are today, yesterday
    // and the day before.
    ServiceReply AnswerDaily(const LeaderboardRequest& request, int64_t now);

    ScoreStore& store_;
    const Clock& clock_;
    StoreHealth& health_;
    Ranking ranking_;
    int dailyKeepDays_;
    std::atomic<int64_t> lastDropDay_{-1};
    std::mutex dailyFirstLock_;
};

}  // namespace lbserver
