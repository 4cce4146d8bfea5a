// The SQLite store reads its rankings into memory at start, before it listens, so the first
// request after a restart finds them there; against the real server.
#include <gtest/gtest.h>

#include <string>

#include "LeaderboardHarness.h"
#include "SqliteConnection.h"

namespace {

constexpr const char* SEND = "/send_score";
constexpr const char* MORE = "/get_more_rank";
constexpr const char* THREE_TAB = "/get_send_score_three_tab";

TEST(LeaderboardSqliteScaleTest, ARestartReadsEveryRankingBeforeItListens) {
    LeaderboardHarness lb("sqlite");
    ASSERT_TRUE(lb.ok());
    for (const char* ime : {"ann", "bob", "cy"})
        ASSERT_EQ(lb.Get(SEND, GameParams(ime, 40, ime)).status, 200);
    Params other = {{"name_game", "PravoliteTarnel"}};
    for (const char* ime : {"ann", "dee"})
        ASSERT_EQ(lb.Get(SEND, GameParams(ime, 70, ime, other)).status, 200);
    ASSERT_EQ(lb.Get(SEND, GameParams("cy", 90, "cy")).status, 200);  // raised: still one row each
    ASSERT_TRUE(lb.Restart());
    // Written before the port file the harness waited for: two leaderboards of three periods.
    EXPECT_NE(lb.Log().find("sqlite: 15 rows of 6 rankings in memory"), std::string::npos) << lb.Log();
    nlohmann::json page = lb.Json(MORE, GameParams("bob", 0, "", {{"type", "1"}}));
    ASSERT_EQ(page["players"].size(), 3u) << page.dump();
    EXPECT_EQ(page["players"][0]["player_name"], "cy");
    EXPECT_EQ(page["players"][2]["player_name"], "bob");
}

// Rows of the day a drop empties: far more than one batch, so the drop lasts long after the
// request that started it.
constexpr int FINISHED_DAY_ROWS = 50000;

long long RowsOfDay(const std::string& file, const std::string& period) {
    lbserver::SqliteConnection db(file);
    return lbserver::AsInt(
        db.QueryOne("SELECT COUNT(*) FROM scores WHERE board = 'Block_quorvat_jewelcu' AND period = ?1",
                    {period})
            .value_or(int64_t{-1}));
}

TEST(LeaderboardSqliteScaleTest, RequestsAreAnsweredWhileAHugeFinishedDayIsDropped) {
    LeaderboardHarness lb("sqlite");  // its clock: 2026-12-23, noon
    ASSERT_TRUE(lb.ok());
    ASSERT_EQ(lb.Get(SEND, GameParams("ann", 10, "ann")).status, 200);
    const std::string day = "d:2026-12-23";
    {
        lbserver::SqliteConnection db(lb.DbFile());
        db.Execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                   std::to_string(FINISHED_DAY_ROWS) +
                   ") INSERT INTO scores(board, period, ime, score, seq) "
                   "SELECT 'Block_quorvat_jewelcu', '" +
                   day + "', 'p' || i, i, i FROM n");
    }
    ASSERT_TRUE(lb.Restart());
    ASSERT_EQ(RowsOfDay(lb.DbFile(), day), FINISHED_DAY_ROWS + 1);
    // Five days on the day is long finished: the day's first request starts its drop.
    lb.SetClock("2026-12-28T12:00:00Z");
    ASSERT_EQ(lb.Get(SEND, GameParams("bob", 20, "bob")).status, 200);
    long long left = RowsOfDay(lb.DbFile(), day);
    EXPECT_GT(left, 0) << "the request waited for the whole drop";
    int answeredDuringDrop = 0;
    for (int i = 0; left > 0 && i < 10000; ++i) {
        HttpReply reply = lb.Get(THREE_TAB, GameParams("cy" + std::to_string(i % 50), 30 + i, "cy"));
        ASSERT_EQ(reply.status, 200) << reply.body;
        left = RowsOfDay(lb.DbFile(), day);
        if (left > 0) ++answeredDuringDrop;
    }
    EXPECT_GT(answeredDuringDrop, 0);
    // ann's row of that day and the ones put in beside it.
    // A sanitizer build on a slow machine takes its time over the batches.
    EXPECT_TRUE(lb.WaitForLog("dropped as of 2026-12-28: " + std::to_string(FINISHED_DAY_ROWS + 1) + " rows",
                              std::chrono::seconds(300)))
        << lb.Log();
    EXPECT_EQ(RowsOfDay(lb.DbFile(), day), 0);
}

}  // namespace
