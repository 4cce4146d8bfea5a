// The SQLite store reads its rankings into memory at start, before it listens, so the first
// request after a restart finds them there; against the real server.
#include <gtest/gtest.h>

#include <string>

#include "LeaderboardHarness.h"

namespace {

constexpr const char* SEND = "/send_score";
constexpr const char* MORE = "/get_more_rank";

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

}  // namespace
