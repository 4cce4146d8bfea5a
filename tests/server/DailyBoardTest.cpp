// The daily challenge's board on the real server: verified replays of the day's seed and type
// only, one ranking per UTC day, yesterday's kept as it ended, each day dropped after the days
// it is kept. The checker is the stand-in (doubles/checker_double.cpp), told what it found.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "LeaderboardHarness.h"
#include "Periods.h"
#include "SqliteConnection.h"
#include "daily/DailySeed.h"

namespace {

using nlohmann::json;

constexpr int64_t DAY = DailySeed::SECONDS_PER_DAY;
constexpr int64_t NOON = 12 * 3600;

// A date ParseDay rejects becomes day 0 here instead of failing the test, so the dates passed in
// must be well formed.
int64_t Day(const char* date) {
    return DailySeed::ParseDay(date).value_or(0);
}

std::string SeedHex(int64_t day) {
    char text[24];
    std::snprintf(text, sizeof text, "%016" PRIx64, DailySeed::SeedOfDay(day));
    return text;
}

// What the checker says it played: the day's challenge, unless told otherwise.
std::string DailyGame(const std::string& ime, long long score, const char* date) {
    // Type and seed are both worked out from `date`, so the line agrees with itself; a case that
    // needs a mismatch has to spell the line out by hand.
    const int64_t day = Day(date);
    return "daily " + std::to_string(DailySeed::TypeOfDay(day)) + " " + ime + " " + std::to_string(score) +
           " " + date + " " + SeedHex(day) + "\n";
}

// `ime` is also sent as player_name, which is why the tests can look for it in the names a board
// returns.
Params DailyParams(const std::string& ime, long long score) {
    return GameParams(ime, score, ime, {{"name_game", "Daily"}});
}

class DailyBoardTest : public ::testing::TestWithParam<std::string> {
protected:
    explicit DailyBoardTest(std::vector<std::string> extra = {})
        : lb(GetParam(), WithDouble(std::move(extra))) {}

    // The checker's flags go after the caller's extras, so a derived fixture adds its own options
    // without repeating these.
    static std::vector<std::string> WithDouble(std::vector<std::string> args) {
        args.insert(args.end(), {"--verifier", CHECKER_DOUBLE_BIN, "--verify-address-space-mb", "0"});
        return args;
    }
    void SetClock(int64_t t) { lb.SetClock(lbserver::UtcTimestamp(t)); }
    // The score travels twice, in the query and in the replay line, and the callers keep the two
    // equal.
    HttpReply HandIn(const std::string& ime, long long score, const std::string& replay) {
        return lb.Post("/send_replay", DailyParams(ime, score), replay);
    }
    // Today's, yesterday's and the day before's rows, as the three tabs of the daily board.
    json Tabs(const std::string& viewer = "viewer") {
        // The daily board reuses the keys of the three tabs: rankday is today, rankweek yesterday
        // and rankall the day before.
        return lb.Json("/get_send_score_three_tab", DailyParams(viewer, 0))["ranks"];
    }
    static std::vector<std::string> Names(const json& tab) {
        std::vector<std::string> out;
        for (const json& row : tab["players"]) out.push_back(row.value("player_name", ""));
        return out;
    }

    LeaderboardHarness lb;
};

}  // namespace

// Ann's accepted game is the control: the refused replays and the scores without a replay are sent
// after it, and the board must still hold her alone.
TEST_P(DailyBoardTest, OnlyAVerifiedReplayOfTheDaysSeedAndTypeEntersItsBoard) {
    ASSERT_TRUE(lb.ok());
    SetClock(Day("2027-01-06") * DAY + NOON);
    HttpReply ann = HandIn("ann", 500, DailyGame("ann", 500, "2027-01-06"));
    ASSERT_EQ(ann.status, 200) << ann.body;

    struct Case {
        const char* what;
        std::string replay;
        const char* reason;
    };
    const int64_t today = Day("2027-01-06");
    const std::string type = std::to_string(DailySeed::TypeOfDay(today));
    // The next day's type serves as the wrong one, which works only while the two days have
    // different types; if they matched, this case would be a valid replay.
    const std::string otherType = std::to_string(DailySeed::TypeOfDay(today + 1));
    // Each daily line breaks one thing: its date, its seed or its type. Two days ago is the
    // nearest past date refused, since yesterday's challenge is still taken.
    const std::vector<Case> cases = {
        {"a replay of two days ago", DailyGame("eve", 900, "2027-01-04"), "is over"},
        {"a replay of tomorrow", DailyGame("eve", 900, "2027-01-07"), "has not begun"},
        {"dealt from another seed", "daily " + type + " eve 900 2027-01-06 " + SeedHex(today + 1) + "\n",
         "not dealt from the seed of 2027-01-06"},
        {"on another board", "daily " + otherType + " eve 900 2027-01-06 " + SeedHex(today) + "\n",
         "not on the board of 2027-01-06"},
        {"a free game", "play " + type + " eve 900\n", "not a daily challenge"},
    };
    for (const Case& c : cases) {
        HttpReply reply = HandIn("eve", 900, c.replay);
        EXPECT_EQ(reply.status, 422) << c.what << ": " << reply.body;
        EXPECT_NE(reply.body.find(c.reason), std::string::npos) << c.what << ": " << reply.body;
    }
    // A score sent without a replay is answered and never shown.
    ASSERT_EQ(lb.Get("/send_score", DailyParams("mallory", 2147483647)).status, 200);
    ASSERT_EQ(lb.Get("/get_send_score_three_tab", DailyParams("mallory", 99999)).status, 200);

    json tabs = Tabs("ann");
    EXPECT_EQ(Names(tabs["rankday"]), std::vector<std::string>{"ann"}) << tabs.dump();
    EXPECT_EQ(tabs["rankday"]["players"][0]["verified"], true);
    EXPECT_EQ(tabs["rankday"]["position"], 1);
    EXPECT_EQ(tabs["rankday"]["score"], 500);
    EXPECT_TRUE(tabs["rankweek"]["players"].empty());
    // The game-type boards are not touched by the daily one.
    json free = lb.Json("/get_send_score_three_tab", GameParams("viewer", 0, ""))["ranks"];
    EXPECT_TRUE(free["rankall"]["players"].empty()) << free.dump();
}

TEST_P(DailyBoardTest, AGameBegunBeforeMidnightCountsForItsDayAndYesterdaysBoardStaysAsItEnded) {
    ASSERT_TRUE(lb.ok());
    SetClock(Day("2027-01-06") * DAY + NOON);
    // Twelve players, p10 with 100 up to p21 with 111. With the late one that makes thirteen games
    // for the day, more than the ten rows GameParams asks for with take, so the page is cut at
    // ten.
    for (int k = 0; k < 12; ++k) {
        std::string ime = "p";  // appended: GCC 12 warns falsely on "literal" + std::string at -O3
        ime += std::to_string(10 + k);
        ASSERT_EQ(HandIn(ime, 100 + k, DailyGame(ime, 100 + k, "2027-01-06")).status, 200);
    }
    // Ten seconds after midnight: the game begun at 23:59:50 is handed in for its own day.
    SetClock(Day("2027-01-07") * DAY + 10);
    // This 105 ties with p15, which got its 105 first. Six scores from 111 to 106 stand above, p15
    // is seventh and the late player eighth.
    ASSERT_EQ(HandIn("late", 105, DailyGame("late", 105, "2027-01-06")).status, 200);
    ASSERT_EQ(HandIn("bob", 40, DailyGame("bob", 40, "2027-01-07")).status, 200);

    json tabs = Tabs("late");
    EXPECT_EQ(Names(tabs["rankday"]), std::vector<std::string>{"bob"});
    json yesterday = tabs["rankweek"];
    ASSERT_EQ(yesterday["players"].size(), 10u) << yesterday.dump();
    EXPECT_EQ(yesterday["players"][0]["player_name"], "p21");
    EXPECT_EQ(yesterday["players"][0]["score"], 111);
    EXPECT_EQ(yesterday["position"], 8) << "111 down to 106, the earlier 105, then the late one";
    EXPECT_EQ(yesterday["score"], 105);
}

TEST_P(DailyBoardTest, OnlyThePlayersFirstGameHandedInForADayCountsAndTheLaterOnesAreRefusedAsPractice) {
    ASSERT_TRUE(lb.ok());
    SetClock(Day("2027-01-06") * DAY + NOON);
    ASSERT_EQ(HandIn("ann", 300, DailyGame("ann", 300, "2027-01-06")).status, 200);
    struct Case {
        const char* what;
        long long score;
        const char* date;
        int status;
    };
    // The cases run in order against one server and build on each other: the day before's second
    // game is refused only because the row ahead of it was accepted.
    const Case cases[] = {
        {"a higher score the same day", 900, "2027-01-06", 422},
        {"a lower score the same day", 100, "2027-01-06", 422},
        {"the same score again", 300, "2027-01-06", 422},
        // Yesterday's challenge is still taken, and it has no game of hers yet.
        {"the day before's first game", 700, "2027-01-05", 200},
        {"the day before's second game", 800, "2027-01-05", 422},
    };
    for (const Case& c : cases) {
        HttpReply reply = HandIn("ann", c.score, DailyGame("ann", c.score, c.date));
        EXPECT_EQ(reply.status, c.status) << c.what << ": " << reply.body;
        if (c.status == 422) {
            EXPECT_NE(reply.body.find("practice"), std::string::npos) << c.what << ": " << reply.body;
        }
    }
    // Another player's first game is not held against her.
    ASSERT_EQ(HandIn("bob", 900, DailyGame("bob", 900, "2027-01-06")).status, 200);
    // Ann keeps her first 300, below bob's 900, hence position 2; for the day before she keeps
    // 700, not the later 800.
    json tabs = Tabs("ann");
    EXPECT_EQ(tabs["rankday"]["score"], 300) << tabs.dump();
    EXPECT_EQ(tabs["rankday"]["position"], 2);
    EXPECT_EQ(tabs["rankweek"]["score"], 700);
}

TEST_P(DailyBoardTest, ADayAskedForIsReadWithTheTwoDaysBeforeIt) {
    ASSERT_TRUE(lb.ok());
    const int64_t first = Day("2026-12-30");
    for (int k = 0; k < 3; ++k) {
        // The clock moves with the loop because a day's replay is taken only on that day or the
        // next.
        SetClock((first + k) * DAY + NOON);
        // The viewer played the first and the last of the three days, second each time.
        const std::string date = DailySeed::FormatDay(first + k);
        ASSERT_EQ(HandIn("lead", 1000, DailyGame("lead", 1000, date.c_str())).status, 200);
        // Leaving out the middle day gives a tab where the viewer has no game, which must read as
        // position 0.
        if (k != 1) {
            ASSERT_EQ(HandIn("me", 500 + k, DailyGame("me", 500 + k, date.c_str())).status, 200);
        }
    }
    // By now none of the three days is today, yesterday or the day before, so their rows can come
    // only through the `day` parameter.
    SetClock((first + 9) * DAY + NOON);
    // Counting back from 2027-01-01, rankday is k = 2 with 502, rankweek is k = 1 and rankall is k
    // = 0 with 500.
    json asked = lb.Json("/get_send_score_three_tab",
                         GameParams("me", 0, "me", {{"name_game", "Daily"}, {"day", "2027-01-01"}}))["ranks"];
    EXPECT_EQ(asked["rankday"]["position"], 2) << asked.dump();
    EXPECT_EQ(asked["rankday"]["score"], 502);
    EXPECT_EQ(asked["rankweek"]["position"], 0) << "no game of hers on 2026-12-31";
    EXPECT_EQ(asked["rankall"]["position"], 2);
    EXPECT_EQ(asked["rankall"]["score"], 500);
    EXPECT_TRUE(Tabs("me")["rankday"]["players"].empty()) << "without a day, today's board";
    // A day that does not exist, a month without its leading zero and a word: each must give 400,
    // not fall back to today's board.
    for (const char* bad : {"2027-02-30", "2027-1-01", "yesterday"}) {
        HttpReply reply = lb.Get("/get_send_score_three_tab",
                                 GameParams("me", 0, "me", {{"name_game", "Daily"}, {"day", bad}}));
        EXPECT_EQ(reply.status, 400) << bad << ": " << reply.body;
    }
}

INSTANTIATE_TEST_SUITE_P(Stores, DailyBoardTest, ::testing::Values("sqlite", "redis"),
                         [](const auto& info) { return info.param; });

namespace {

class DailyBoardKeptTest : public DailyBoardTest {
protected:
    DailyBoardKeptTest() : DailyBoardTest({"--daily-keep-days", "2"}) {}

    // The days whose daily ranking the SQLite file still holds after a request at `at`, once
    // the log says that day's drop is done.
    std::set<std::string> HeldAt(int64_t at) {
        // The clock goes first, then a request, then the wait: opening the file before the log
        // line could show days the server is still dropping. The first ten characters of the
        // timestamp are its date.
        SetClock(at);
        Tabs();
        EXPECT_TRUE(lb.WaitForLog("dropped as of " + lbserver::UtcTimestamp(at).substr(0, 10))) << lb.Log();
        std::set<std::string> held;
        // A second connection reads the file while the server is still running, so this sees what
        // is stored and not what the server chooses to return.
        lbserver::SqliteConnection db(lb.DbFile());
        db.Query("SELECT DISTINCT period FROM scores WHERE board = 'Daily'", {},
                 [&](const lbserver::SqliteConnection::Row& row) { held.insert(lbserver::AsText(row[0])); });
        return held;
    }
};

}  // namespace

TEST_P(DailyBoardKeptTest, ADaysBoardIsKeptTheDaysItIsToldAfterItEnds) {
    ASSERT_TRUE(lb.ok());
    const int64_t day = Day("2026-12-31");
    SetClock(day * DAY + NOON);
    ASSERT_EQ(HandIn("ann", 500, DailyGame("ann", 500, "2026-12-31")).status, 200);
    SetClock((day + 1) * DAY + NOON);
    ASSERT_EQ(HandIn("bob", 70, DailyGame("bob", 70, "2027-01-01")).status, 200);
    const std::set<std::string> both = {"daily:2026-12-31", "daily:2027-01-01"};
    // With two days kept, the board of 2026-12-31 lasts through 2027-01-01 and 2027-01-02. One
    // second before day + 3 begins it is still there; one second after that midnight it is gone,
    // and the board of 2027-01-01 follows a day later.
    EXPECT_EQ(HeldAt((day + 2) * DAY + NOON), both);
    EXPECT_EQ(HeldAt((day + 3) * DAY - 1), both);
    EXPECT_EQ(HeldAt((day + 3) * DAY + 1), std::set<std::string>{"daily:2027-01-01"});
    EXPECT_EQ(HeldAt((day + 4) * DAY + 1), std::set<std::string>{});
}

// SQLite only, since HeldAt opens the database file.
INSTANTIATE_TEST_SUITE_P(Sqlite, DailyBoardKeptTest, ::testing::Values("sqlite"),
                         [](const auto& info) { return info.param; });
