// Days, weeks and their expiry against the real server over each store, on test clocks years
// before and after the machine's own date: Redis expires keys by its own clock, the server counts
// periods by its own, and the two must not need to agree.
#include <gtest/gtest.h>
#include <hiredis.h>

#include <set>
#include <string>
#include <vector>

#include "LeaderboardHarness.h"
#include "Periods.h"
#include "SqliteConnection.h"

namespace {

using nlohmann::json;

constexpr int64_t DAY = 86400;
constexpr int64_t HOUR = 3600;
constexpr int64_t MINUTE = 60;
constexpr const char* BOARD = "Block_quorvat_jewelcu";

struct Era {
    const char* name;
    const char* monday;  // 00:00 UTC of the Monday the cases start on
};

struct PeriodParam {
    std::string store;
    Era era;
};

void PrintTo(const PeriodParam& p, std::ostream* out) {
    *out << p.store << " from " << p.era.monday;
}

int64_t At(const char* utc) {
    return lbserver::ParseUtcTime(utc).value_or(0);
}

std::vector<std::string> Names(const json& players) {
    std::vector<std::string> names;
    for (const json& p : players) names.push_back(p.value("player_name", "?"));
    return names;
}

// Milliseconds a Redis key has left: -1 without an expiry, -2 when it is gone.
long long KeyMillisLeft(int port, const std::string& key) {
    timeval timeout{2, 0};
    redisContext* c = redisConnectWithTimeout("127.0.0.1", port, timeout);
    long long left = -3;
    if (c && !c->err) {
        auto* reply = static_cast<redisReply*>(redisCommand(c, "PTTL %b", key.data(), key.size()));
        if (reply && reply->type == REDIS_REPLY_INTEGER) left = reply->integer;
        if (reply) freeReplyObject(reply);
    }
    if (c) redisFree(c);
    return left;
}

class LeaderboardPeriodTest : public ::testing::TestWithParam<PeriodParam> {
protected:
    void SetUp() override { ASSERT_TRUE(lb.ok()) << "the server did not start over " << GetParam().store; }

    int64_t monday = At(GetParam().era.monday);

    void SetClock(int64_t t, bool asSeconds = false) {
        lb.SetClock(asSeconds ? std::to_string(t) : lbserver::UtcTimestamp(t));
    }

    void Send(const std::string& ime, long long score) {
        HttpReply reply = lb.Get("/send_score", GameParams(ime, score, ime));
        ASSERT_EQ(reply.status, 200) << reply.body;
    }

    json Tabs(const std::string& ime) {
        json reply = lb.Json("/get_send_score_three_tab", GameParams(ime, 0, ""));
        EXPECT_TRUE(reply.contains("ranks")) << reply.dump();
        return reply.value("ranks", json::object());
    }

    // The periods whose ranks the store still holds when the server's clock reads `at`, of
    // those a score sent at `sentAt` entered. SQLite is asked after a request at `at` (the day's
    // first has it drop finished periods, off the request path) once its log says that day's
    // drop is done; for Redis the lifetimes of its keys, read just after the send, say whether
    // they would still be there.
    std::set<std::string> HeldAt(int64_t sentAt, int64_t at) {
        std::set<std::string> held;
        if (GetParam().store == "sqlite") {
            SetClock(at);
            Tabs("watcher");
            EXPECT_TRUE(lb.WaitForLog("dropped as of " + lbserver::UtcTimestamp(at).substr(0, 10)))
                << lb.Log();
            lbserver::SqliteConnection db(lb.DbFile());
            db.Query(
                "SELECT DISTINCT period FROM scores WHERE board = ?1", {std::string(BOARD)},
                [&](const lbserver::SqliteConnection::Row& row) { held.insert(lbserver::AsText(row[0])); });
            return held;
        }
        for (const lbserver::Period& period : lbserver::PeriodsAt(sentAt)) {
            // Held while either of its keys is: neither may outlive the period.
            bool kept = false;
            for (const char* part : {":z", ":m"}) {
                std::string key = "mw:{" + std::string(BOARD) + "}:" + period.key + part;
                long long left = KeyMillisLeft(lb.RedisPort(), key);
                EXPECT_GE(left, -1) << key << " is missing";
                kept = kept || left == -1 || sentAt * 1000 + left > at * 1000;
            }
            if (kept) held.insert(period.key);
        }
        return held;
    }

    LeaderboardHarness lb{GetParam().store};
};

}  // namespace

TEST_P(LeaderboardPeriodTest, ScoresCountForTheUtcDayAndMondayWeekTheyWereSentIn) {
    // One timeline from the era's Monday, in order: a send (ime set) or a look at one tab
    // (names set). On the last day the clock file holds epoch seconds, its other form.
    struct Event {
        int64_t at;
        const char* ime;
        long long score;
        const char* tab;
        std::vector<std::string> names;
    };
    const int64_t wednesday = 2 * DAY, thursday = 3 * DAY, sunday = 6 * DAY, nextMonday = 7 * DAY;
    const int64_t thursdayNoon = thursday + 12 * HOUR, tuesday = 8 * DAY;
    const Event timeline[] = {
        {wednesday + DAY - 1, "ann", 100, nullptr, {}},  // just before midnight
        {wednesday + DAY - 1, nullptr, 0, "rankday", {"ann"}},
        {thursday, nullptr, 0, "rankday", {}},  // midnight: a new day
        {thursday, nullptr, 0, "rankweek", {"ann"}},
        {thursday, "ann", 40, nullptr, {}},  // just after: lower, but the day's first
        {thursday + 1, "bob", 60, nullptr, {}},
        {thursdayNoon, nullptr, 0, "rankday", {"bob", "ann"}},
        {thursdayNoon, nullptr, 0, "rankweek", {"ann", "bob"}},
        {sunday + DAY - 1, "cy", 70, nullptr, {}},  // the last second of the week
        {sunday + DAY - 1, nullptr, 0, "rankday", {"cy"}},
        {sunday + DAY - 1, nullptr, 0, "rankweek", {"ann", "cy", "bob"}},
        {nextMonday, nullptr, 0, "rankweek", {}},  // Monday: a new week
        {nextMonday, "dee", 20, nullptr, {}},
        {nextMonday, nullptr, 0, "rankday", {"dee"}},
        {nextMonday, nullptr, 0, "rankweek", {"dee"}},
        {nextMonday, nullptr, 0, "rankall", {"ann", "cy", "bob", "dee"}},
        {tuesday, nullptr, 0, "rankweek", {"dee"}},
        {tuesday, nullptr, 0, "rankday", {}},
    };
    for (const Event& e : timeline) {
        SetClock(monday + e.at, e.at >= tuesday);
        if (e.ime) {
            Send(e.ime, e.score);
        } else {
            EXPECT_EQ(Names(Tabs("watcher")[e.tab]["players"]), e.names)
                << e.tab << " at " << lbserver::UtcTimestamp(monday + e.at);
        }
        if (e.at == thursdayNoon && e.tab && std::string(e.tab) == "rankweek") {
            // ann's day after midnight holds the lower score; her week and all time the higher one.
            json ann = Tabs("ann");
            EXPECT_EQ(ann["rankday"]["score"], 40);
            EXPECT_EQ(ann["rankday"]["position"], 2);
            EXPECT_EQ(ann["rankweek"]["score"], 100);
            EXPECT_EQ(ann["rankweek"]["position"], 1);
            EXPECT_EQ(ann["rankall"]["score"], 100);
        }
    }
}

TEST_P(LeaderboardPeriodTest, AFinishedDayIsKeptTwoDaysAndAFinishedWeekSevenDays) {
    const int64_t sentAt = monday + 2 * DAY + 12 * HOUR;  // Wednesday noon
    SetClock(sentAt);
    Send("ann", 10);
    lbserver::Period day = lbserver::PeriodsAt(sentAt)[0], week = lbserver::PeriodsAt(sentAt)[1];
    const int64_t dayGone = monday + 3 * DAY + 2 * DAY, weekGone = monday + 7 * DAY + 7 * DAY;
    struct Step {
        int64_t at;
        std::set<std::string> held;
    };
    const Step steps[] = {
        {sentAt, {day.key, week.key, "all"}},
        {dayGone - MINUTE, {day.key, week.key, "all"}},
        {dayGone, {week.key, "all"}},
        {weekGone - MINUTE, {week.key, "all"}},
        {weekGone, {"all"}},
    };
    for (const Step& step : steps) {
        EXPECT_EQ(HeldAt(sentAt, step.at), step.held) << "at " << lbserver::UtcTimestamp(step.at);
    }
}

INSTANTIATE_TEST_SUITE_P(StoresAndEras, LeaderboardPeriodTest,
                         ::testing::Values(PeriodParam{"sqlite", {"2019", "2019-12-23T00:00:00Z"}},
                                           PeriodParam{"sqlite", {"2026", "2026-12-21T00:00:00Z"}},
                                           PeriodParam{"sqlite", {"2035", "2035-12-24T00:00:00Z"}},
                                           PeriodParam{"redis", {"2019", "2019-12-23T00:00:00Z"}},
                                           PeriodParam{"redis", {"2026", "2026-12-21T00:00:00Z"}},
                                           PeriodParam{"redis", {"2035", "2035-12-24T00:00:00Z"}}),
                         [](const auto& info) { return info.param.store + "_" + info.param.era.name; });
