// Redis at scale, against real servers: the pages kept for other reads never hide a player's own
// new score nor outlive their bound, and leaderboards spread over several redis-servers land
// where their name says and answer as one redis-server does.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "LeaderboardHarness.h"
#include "RedisShards.h"

namespace {

using lbserver::RedisShards;
using nlohmann::json;

constexpr const char* THREE_TAB = "/get_send_score_three_tab";
constexpr const char* SEND = "/send_score";
constexpr const char* MORE = "/get_more_rank";

std::string Numbered(const char* prefix, int i) {
    std::string text(prefix);
    text += std::to_string(i);
    return text;
}

std::vector<std::string> Names(const json& players) {
    std::vector<std::string> names;
    for (const json& p : players) names.push_back(p.value("player_name", "?"));
    return names;
}

std::vector<std::string> RedisArgs(const std::vector<const RedisServer*>& servers, const char* cacheMs) {
    std::string list;
    for (const RedisServer* server : servers) {
        if (!list.empty()) list += ',';
        list += "127.0.0.1:" + std::to_string(server->port);
    }
    return {"--redis", list, "--redis-cache-ms", cacheMs};
}

// Twelve players ahead of everyone the tests add, so the first page is full.
void FillFirstPage(const LeaderboardHarness& lb, const Params& changes = {}) {
    for (int i = 0; i < 12; ++i) {
        ASSERT_EQ(lb.Get(SEND, GameParams(Numbered("p", i), 1000 - i * 10, Numbered("P", i), changes)).status,
                  200);
    }
}

// The reader keeps pages for a minute: longer than any test runs, so only the rules that bypass
// or forget a kept page can make these answers right. The other server writes behind its back.
TEST(LeaderboardRedisCacheTest, APlayersOwnNewScoreShowsAtOnceOnEveryPage) {
    RedisServer redis;
    ASSERT_TRUE(redis.ok());
    LeaderboardHarness reader("redis", RedisArgs({&redis}, "60000"));
    LeaderboardHarness writer("redis", RedisArgs({&redis}, "60000"));
    ASSERT_TRUE(reader.ok() && writer.ok());
    FillFirstPage(writer);
    // Keeps the first page of each period and the second of all time: p0..p9, then p10 and p11.
    reader.Json(THREE_TAB, GameParams("watcher", 0, "W"));
    reader.Json(MORE, GameParams("watcher", 0, "", {{"page", "1"}, {"type", "2"}}));

    // Onto a kept page from nowhere: the player's next request shows them there.
    ASSERT_EQ(writer.Get(SEND, GameParams("new", 995, "New")).status, 200);
    json ranks = reader.Json(THREE_TAB, GameParams("new", 995, "New"))["ranks"];
    for (const char* tab : {"rankday", "rankweek", "rankall"}) {
        EXPECT_EQ(ranks[tab]["position"], 2) << tab;
        EXPECT_EQ(Names(ranks[tab]["players"]).at(1), "New") << tab;
        EXPECT_EQ(Names(ranks[tab]["players"]).at(2), "P1") << tab;
    }
    // Off a kept page and up another: both show the move.
    ASSERT_EQ(writer.Get(SEND, GameParams("p11", 2000, "P11")).status, 200);
    json first = reader.Json(MORE, GameParams("p11", 0, "", {{"type", "2"}}));
    EXPECT_EQ(Names(first["players"]).at(0), "P11");
    json second = reader.Json(MORE, GameParams("p11", 0, "", {{"page", "1"}, {"type", "2"}}));
    EXPECT_EQ(Names(second["players"]), (std::vector<std::string>{"P8", "P9", "P10"}));

    // The reader's own writes forget the pages they change, for every reader of that server.
    ASSERT_EQ(reader.Get(SEND, GameParams("p9", 3000, "P9")).status, 200);
    json watcher = reader.Json(THREE_TAB, GameParams("watcher", 0, "W"))["ranks"];
    EXPECT_EQ(Names(watcher["rankall"]["players"]).at(0), "P9");
    EXPECT_EQ(Names(watcher["rankall"]["players"]).at(1), "P11");
    reader.Json(THREE_TAB, GameParams("p3", 0, "Renamed"));
    watcher = reader.Json(THREE_TAB, GameParams("watcher", 0, "W"))["ranks"];
    EXPECT_EQ(Names(watcher["rankweek"]["players"]).at(6), "Renamed");
}

TEST(LeaderboardRedisCacheTest, AnotherServersWriteShowsOnceTheBoundHasPassed) {
    constexpr auto BOUND = std::chrono::milliseconds(300);
    RedisServer redis;
    ASSERT_TRUE(redis.ok());
    LeaderboardHarness writer("redis", RedisArgs({&redis}, "300"));
    LeaderboardHarness reader("redis", RedisArgs({&redis}, "300"));
    ASSERT_TRUE(writer.ok() && reader.ok());
    FillFirstPage(writer);
    for (int round = 0; round < 3; ++round) {
        reader.Json(THREE_TAB, GameParams("watcher", 0, "W"));  // keeps the pages it reads
        std::string ime = Numbered("top", round);
        ASSERT_EQ(writer.Get(SEND, GameParams(ime, 5000 + round, ime)).status, 200);
        // Whatever the reader kept was read before the write: it may serve it for BOUND at most.
        std::this_thread::sleep_for(BOUND);
        json ranks = reader.Json(THREE_TAB, GameParams("watcher", 0, "W"))["ranks"];
        for (const char* tab : {"rankday", "rankweek", "rankall"})
            EXPECT_EQ(Names(ranks[tab]["players"]).at(0), ime) << tab << " round " << round;
        json more = reader.Json(MORE, GameParams("watcher", 0, "", {{"type", "1"}}));
        EXPECT_EQ(Names(more["players"]).at(0), ime) << "round " << round;
    }
}

const char* const BOARDS[] = {"Block_quorvat_jewelcu", "Block_quorvat_bomb", "Block_quorvat_clock",
                              "Block_quorvat_classic", "Block_amber_a",      "Block_amber_b",
                              "Block_amber_c",         "Block_amber_d",      "Block_teal_1",
                              "Block_teal_2",          "Block_teal_3",       "Block_teal_4"};

// Every request of the test on one board, in one order, so two servers can be compared.
void PlayOn(const LeaderboardHarness& lb, const std::string& board) {
    Params on = {{"name_game", board}};
    for (int i = 0; i < 14; ++i) {
        std::string ime = Numbered("p", i);
        Params params = GameParams(ime, 100 + (i * 37 + static_cast<int>(board.size())) % 90, ime, on);
        ASSERT_EQ(lb.Get(i % 3 ? SEND : THREE_TAB, params).status, 200);
    }
    ASSERT_EQ(lb.Get(SEND, GameParams("p5", 999, "Five", on)).status, 200);
}

json Answers(const LeaderboardHarness& lb, const std::string& board) {
    json all = json::array();
    all.push_back(lb.Json(THREE_TAB, GameParams("p4", 0, "", {{"name_game", board}}))["ranks"]);
    for (int page = 0; page < 2; ++page) {
        all.push_back(lb.Json(
            MORE,
            GameParams("p7", 0, "", {{"name_game", board}, {"page", std::to_string(page)}, {"type", "2"}})));
    }
    return all;
}

bool HoldsBoard(const RedisServer& redis, const std::string& board) {
    return RedisCommand(redis.port, {"EXISTS", "mw:{" + board + "}:names"}) == "1";
}

TEST(LeaderboardRedisShardTest, LeaderboardsLandOnTheServerTheirNameOrHomePicksAndAnswerAsOnOne) {
    std::vector<std::unique_ptr<RedisServer>> shards;
    for (int i = 0; i < 3; ++i) {
        shards.push_back(std::make_unique<RedisServer>());
        ASSERT_TRUE(shards.back()->ok());
    }
    RedisServer single;
    ASSERT_TRUE(single.ok());
    // Two placed by hand, away from where their names would put them.
    const std::map<std::string, size_t> homes = {{BOARDS[0], 1}, {BOARDS[4], 0}};
    std::vector<std::string> spreadArgs =
        RedisArgs({shards[0].get(), shards[1].get(), shards[2].get()}, "1000");
    spreadArgs.insert(spreadArgs.end(),
                      {"--redis-home", std::string(BOARDS[0]) + "=2," + std::string(BOARDS[4]) + "=1"});
    LeaderboardHarness spread("redis", spreadArgs);
    LeaderboardHarness one("redis", RedisArgs({&single}, "1000"));
    ASSERT_TRUE(spread.ok() && one.ok());
    for (const char* board : BOARDS) {
        PlayOn(spread, board);
        PlayOn(one, board);
    }
    std::vector<int> boardsOn(shards.size(), 0);
    for (const char* board : BOARDS) {
        size_t home = homes.contains(board) ? homes.at(board) : RedisShards::ShardOf(board, shards.size());
        if (homes.contains(board)) {
            ASSERT_NE(home, RedisShards::ShardOf(board, shards.size())) << board;
        }
        for (size_t i = 0; i < shards.size(); ++i)
            EXPECT_EQ(HoldsBoard(*shards[i], board), i == home) << board << " on shard " << i;
        ++boardsOn[home];
        json answers = Answers(one, board);
        EXPECT_EQ(answers[0]["rankall"]["players"].size(), 10u) << board;
        EXPECT_EQ(Answers(spread, board), answers) << board;
    }
    for (size_t i = 0; i < shards.size(); ++i) EXPECT_GT(boardsOn[i], 0) << "shard " << i << " holds nothing";
    // A restart with the same list finds every board where it left it.
    ASSERT_TRUE(spread.Restart());
    for (const char* board : BOARDS) EXPECT_EQ(Answers(spread, board), Answers(one, board)) << board;
}

TEST(LeaderboardRedisShardTest, TheHomeOfABoardIsFixedAndAnAddedServerTakesOnlyWhatItWins) {
    // Where stored ranks are: a change here strands every leaderboard on an upgrade.
    struct Home {
        const char* board;
        size_t shards;
        size_t home;
    };
    const Home homes[] = {
        {"Block_quorvat_jewelcu", 1, 0}, {"Block_quorvat_jewelcu", 2, 0}, {"Block_quorvat_jewelcu", 3, 2},
        {"Block_quorvat_bomb", 3, 0},    {"Block_amber_a", 3, 2},         {"Block_teal_4", 5, 4},
    };
    for (const Home& h : homes) EXPECT_EQ(RedisShards::ShardOf(h.board, h.shards), h.home) << h.board;
    std::vector<int> moved(5, 0);
    for (int i = 0; i < 2000; ++i) {
        std::string board = Numbered("Board_", i);
        size_t before = RedisShards::ShardOf(board, 4);
        size_t after = RedisShards::ShardOf(board, 5);
        EXPECT_TRUE(after == before || after == 4) << board;
        ++moved[after];
    }
    // The new server takes about a fifth; the others keep about as much as each other.
    for (int count : moved) EXPECT_NEAR(count, 400, 80);
}

}  // namespace
