// Ranking, periods, paging and names, against the real server over each store.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "LeaderboardHarness.h"

namespace {

using nlohmann::json;

constexpr const char* THREE_TAB = "/get_send_score_three_tab";
constexpr const char* SEND = "/send_score";
constexpr const char* MORE = "/get_more_rank";

// Appends rather than concatenates: GCC 12 warns falsely on "p" + std::to_string(i).
std::string Numbered(const char* prefix, int i) {
    std::string text(prefix);
    text += std::to_string(i);
    return text;
}

// GoogleTest builds a new fixture object for each test, so each one starts its own server through
// lb and no scores carry over between tests or stores.
class LeaderboardRankingTest : public ::testing::TestWithParam<std::string> {
protected:
    // A fatal failure in SetUp keeps the test body from running, so the bodies may take a started
    // server for granted.
    void SetUp() override { ASSERT_TRUE(lb.ok()) << "the server did not start over " << GetParam(); }

    // The ASSERT leaves only this helper, not the calling test. A refused send marks the test as
    // failed while the rest of its steps still run.
    void Send(const std::string& ime, long long score, const std::string& name = "") {
        HttpReply reply = lb.Get(SEND, GameParams(ime, score, name));
        ASSERT_EQ(reply.status, 200) << reply.body;
    }

    // Names of a tab's rows, best first.
    static std::vector<std::string> Names(const json& players) {
        std::vector<std::string> names;
        // A row without player_name becomes "?", so the comparison with the expected names fails
        // and shows where the gap is.
        for (const json& p : players) names.push_back(p.value("player_name", "?"));
        return names;
    }

    // With the default score of 0 the caller is not ranked, so "watcher" can look at the tabs
    // without changing them. When "ranks" is missing, the failure is recorded here and an empty
    // object is returned, which callers can still index.
    json Tabs(const std::string& ime, long long score = 0) {
        json reply = lb.Json(THREE_TAB, GameParams(ime, score, ""));
        EXPECT_TRUE(reply.contains("ranks")) << reply.dump();
        return reply.value("ranks", json::object());
    }

    LeaderboardHarness lb{GetParam()};
};

struct RankingCase {
    const char* what;
    std::vector<std::pair<std::string, long long>> sends;  // in order; each player's name is their id
    std::vector<std::string> expectedOrder;
    // Runs parallel to expectedOrder: entry i is the best score of the player at place i + 1.
    std::vector<long long> expectedScores;
};

// A tie goes to whoever reached the score first. With ann 50, bob 60, ann 60, ann reaches 60 after
// bob and so takes place 2. Sending an equal or lower score again changes neither score nor place.
const RankingCase RANKING_CASES[] = {
    {"higher scores come first", {{"ann", 50}, {"bob", 70}, {"cy", 60}}, {"bob", "cy", "ann"}, {70, 60, 50}},
    {"equal scores keep the order of arrival",
     {{"ann", 50}, {"bob", 50}, {"cy", 50}},
     {"ann", "bob", "cy"},
     {50, 50, 50}},
    {"a lower score leaves the best one", {{"ann", 80}, {"bob", 70}, {"ann", 30}}, {"ann", "bob"}, {80, 70}},
    {"sending the same score again keeps the earlier place",
     {{"ann", 50}, {"bob", 50}, {"ann", 50}},
     {"ann", "bob"},
     {50, 50}},
    {"a raised score ranks after whoever reached it first",
     {{"ann", 50}, {"bob", 60}, {"ann", 60}},
     {"bob", "ann"},
     {60, 60}},
    {"a raised score passes lower ones",
     {{"ann", 10}, {"bob", 20}, {"cy", 30}, {"ann", 40}},
     {"ann", "cy", "bob"},
     {40, 30, 20}},
    {"a score of 0 does not enter the ranks", {{"ann", 0}, {"bob", 5}}, {"bob"}, {5}},
};

}  // namespace

TEST_P(LeaderboardRankingTest, RankingCasesOrderEveryPeriodAndGivePositions) {
    for (const RankingCase& c : RANKING_CASES) {
        SCOPED_TRACE(c.what);
        // The address difference gives the case's index, which works only because c is a reference
        // into the array; a copy would have an unrelated address. One server runs all the cases,
        // so each needs a board of its own to keep its scores apart.
        std::string board = Numbered("Board", static_cast<int>(&c - RANKING_CASES));
        for (const auto& [ime, score] : c.sends) {
            HttpReply reply = lb.Get(SEND, GameParams(ime, score, ime, {{"name_game", board}}));
            ASSERT_EQ(reply.status, 200) << reply.body;
        }
        // The watcher must name the same board as the sends, and its score of 0 keeps it out of
        // the lists compared below.
        json ranks = lb.Json(THREE_TAB, GameParams("watcher", 0, "", {{"name_game", board}}))["ranks"];
        for (const char* tab : {"rankday", "rankweek", "rankall"}) {
            SCOPED_TRACE(tab);
            const json& players = ranks[tab]["players"];
            EXPECT_EQ(Names(players), c.expectedOrder);
            // A list of the wrong length has already failed the name comparison above; the double
            // bound keeps this loop from reading past the end of either list.
            for (size_t i = 0; i < players.size() && i < c.expectedScores.size(); ++i) {
                EXPECT_EQ(players[i]["score"], c.expectedScores[i]);
                // Both count from 1, so the row at index 0 must say 1.
                EXPECT_EQ(players[i]["rank"], i + 1);
                EXPECT_EQ(players[i]["position"], i + 1);
            }
        }
        // Each player's own row agrees with their place in the list.
        for (size_t i = 0; i < c.expectedOrder.size(); ++i) {
            // This request carries a score of 0, which must leave the player's best score as it
            // was: the reply still has to show expectedScores[i].
            json own = lb.Json(
                THREE_TAB, GameParams(c.expectedOrder[i], 0, "", {{"name_game", board}}))["ranks"]["rankall"];
            EXPECT_EQ(own["position"], i + 1) << c.expectedOrder[i];
            EXPECT_EQ(own["score"], c.expectedScores[i]) << c.expectedOrder[i];
        }
    }
}

TEST_P(LeaderboardRankingTest, ThreeTabRecordsItsScoreAndAnswersTheCallersOwnRow) {
    Send("ann", 90, "Ann");
    // The score is recorded before the ranks are read, so bob's 40 is already in this very reply,
    // second to Ann's 90.
    json ranks = lb.Json(THREE_TAB, GameParams("bob", 40, "Bob"))["ranks"];
    for (const char* tab : {"rankday", "rankweek", "rankall"}) {
        EXPECT_EQ(ranks[tab]["score"], 40) << tab;
        EXPECT_EQ(ranks[tab]["position"], 2) << tab;
        EXPECT_EQ(Names(ranks[tab]["players"]), (std::vector<std::string>{"Ann", "Bob"})) << tab;
    }
    // Someone who has never scored gets score 0 and position 0. Real places start at 1, so 0 can't
    // be mistaken for one.
    json stranger = Tabs("nobody");
    EXPECT_EQ(stranger["rankall"]["score"], 0);
    EXPECT_EQ(stranger["rankall"]["position"], 0);
}

TEST_P(LeaderboardRankingTest, ThreeTabAnswersTheCallersRowAsItsOwnScoreLeftIt) {
    // ann holds 90 on each board; bob sends `before` (0: nothing), then a three-tab carrying `carried`.
    struct Case {
        const char* what;
        long long before, carried, score, position;
    };
    const Case cases[] = {
        {"raised past the leader", 40, 95, 95, 1}, {"raised, still second", 40, 60, 60, 2},
        {"lower than the best", 40, 30, 40, 2},    {"the best again", 40, 40, 40, 2},
        {"a first score", 0, 70, 70, 2},           {"nothing yet", 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        std::string board = Numbered("Own", static_cast<int>(&c - cases));
        Params on = {{"name_game", board}};
        ASSERT_EQ(lb.Get(SEND, GameParams("ann", 90, "Ann", on)).status, 200);
        if (c.before > 0) {
            ASSERT_EQ(lb.Get(SEND, GameParams("bob", c.before, "Bob", on)).status, 200);
        }
        json ranks = lb.Json(THREE_TAB, GameParams("bob", c.carried, "Bob", on))["ranks"];
        for (const char* tab : {"rankday", "rankweek", "rankall"}) {
            EXPECT_EQ(ranks[tab]["score"], c.score) << c.what << ", " << tab;
            EXPECT_EQ(ranks[tab]["position"], c.position) << c.what << ", " << tab;
            const json& players = ranks[tab]["players"];
            // bob's row in the list, where he has one, agrees with his own.
            ASSERT_EQ(players.size(), c.position == 0 ? 1u : 2u) << c.what << ", " << tab << players.dump();
            if (c.position > 0) {
                EXPECT_EQ(players[c.position - 1]["player_name"], "Bob") << c.what << ", " << tab;
                EXPECT_EQ(players[c.position - 1]["score"], c.score) << c.what << ", " << tab;
            }
        }
    }
}

TEST_P(LeaderboardRankingTest, PagesFollowOneAnotherWithoutGapsOrRepeats) {
    // Scores fall from 1000 to 760 in steps of 10, with no ties, so the player at index i must
    // stand at place i + 1.
    for (int i = 0; i < 25; ++i) Send(Numbered("p", i), 1000 - i * 10, Numbered("P", i));
    for (int type = 0; type < 3; ++type) {
        std::vector<std::string> seen;
        for (int page = 0; page < 4; ++page) {
            json reply = lb.Json(
                MORE,
                GameParams("p0", 0, "", {{"page", std::to_string(page)}, {"type", std::to_string(type)}}));
            const json& players = reply["players"];
            // 25 players in pages of 10 give 10, 10, 5 and then 0 rows: a page past the end is an
            // empty list, not an error.
            ASSERT_EQ(players.size(), page < 2 ? 10u : page == 2 ? 5u : 0u) << "page " << page;
            for (const json& p : players) {
                // Ranks run on across pages; the first row of page 1 has rank 11.
                EXPECT_EQ(p["rank"], seen.size() + 1);
                seen.push_back(p["player_name"]);
            }
        }
        // Must be fatal, because the next loop indexes seen up to 24.
        ASSERT_EQ(seen.size(), 25u);
        for (int i = 0; i < 25; ++i) EXPECT_EQ(seen[i], Numbered("P", i));
    }
    // Pages count from 0 in units of take: page 2 with take 3 skips 6 rows and starts at P6.
    json small = lb.Json(MORE, GameParams("p0", 0, "", {{"page", "2"}, {"take", "3"}, {"type", "2"}}));
    EXPECT_EQ(Names(small["players"]), (std::vector<std::string>{"P6", "P7", "P8"}));
    json big = lb.Json(THREE_TAB, GameParams("p0", 0, "", {{"take", "50"}}));
    EXPECT_EQ(big["ranks"]["rankall"]["players"].size(), 25u);
}

TEST_P(LeaderboardRankingTest, PagesOfEqualScoresFollowTheOrderOfArrival) {
    for (int i = 0; i < 23; ++i) Send(Numbered("p", i), 100, Numbered("P", i));
    Send("p3", 100);  // the same again: keeps its place
    std::vector<std::string> seen;
    for (int page = 0; page < 3; ++page) {
        json reply = lb.Json(MORE, GameParams("p0", 0, "", {{"page", std::to_string(page)}, {"type", "2"}}));
        for (const json& p : reply["players"]) seen.push_back(p["player_name"]);
    }
    ASSERT_EQ(seen.size(), 23u);
    for (int i = 0; i < 23; ++i) EXPECT_EQ(seen[i], Numbered("P", i));
    EXPECT_EQ(Tabs("p12")["rankall"]["position"], 13);
    // A raise after those reads: the raised row leaves its old place.
    Send("p15", 200);
    json ranks = Tabs("p20");
    for (const char* tab : {"rankday", "rankweek", "rankall"}) {
        EXPECT_EQ(ranks[tab]["position"], 21) << tab;
        EXPECT_EQ(Names(ranks[tab]["players"]).at(0), "P15") << tab;
    }
}

TEST_P(LeaderboardRankingTest, NamesFollowTheLatestOneSentAndAreCleaned) {
    struct NameCase {
        const char* sent;
        const char* shown;
    };
    const NameCase cases[] = {
        {"Al &ice", "Al &ice"},  // spaces and "&" arrive unchanged
        {"Zoë ⭐", "Zoë ⭐"},
        {"  padded  ", "padded"},
        {"bell\x07tab\tnew\nline", "belltabnewline"},
        {"del\x7F"
         "ete",
         "delete"},
        {"rtl\u202Eevil", "rtlevil"},
        {"abcdefghijklmnopqrstuvwxyz0123", "abcdefghijklmnopqrstuvwx"},  // cut to 24
        {"ééééééééééééééééééééééééééé", "éééééééééééééééééééééééé"},     // cut by characters, not bytes
    };
    for (const NameCase& c : cases) {
        Send("ann", 10, c.sent);
        EXPECT_EQ(Names(Tabs("watcher")["rankall"]["players"]).at(0), c.shown) << c.sent;
    }
    // The three-tab request renames too; a request without a name keeps the last one.
    lb.Json(THREE_TAB, GameParams("ann", 10, "Renamed"));
    Send("ann", 20);
    EXPECT_EQ(Names(Tabs("watcher")["rankall"]["players"]).at(0), "Renamed");
    Send("bob", 5, "");
    EXPECT_EQ(Names(Tabs("watcher")["rankall"]["players"]).at(1), "Player");
}

TEST_P(LeaderboardRankingTest, ParallelRaisesOfOnePlayerKeepTheHighest) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 6; ++t) {
        threads.emplace_back([this, t] {
            // i * 6 + t takes each value from 0 to 119 once, and as 7 and 120 share no factor, the
            // scores are 1 to 120, each once, in mixed order. The highest comes early: i = 2, t =
            // 5 gives 17 * 7 = 119, plus 1 is 120, so later lower scores must not replace it.
            for (int i = 0; i < 20; ++i) lb.Get(SEND, GameParams("ann", 1 + (i * 6 + t) * 7 % 120, "Ann"));
        });
    }
    // All threads must be joined before the ranks are read, and a std::thread destroyed while
    // still joinable ends the program.
    for (std::thread& thread : threads) thread.join();
    json ranks = Tabs("ann");
    EXPECT_EQ(ranks["rankall"]["score"], 120);
    EXPECT_EQ(ranks["rankall"]["players"].size(), 1u);
}

// All three scores are equal, so only the order of arrival separates them. It has to outlast the
// restart, and cy's later send must still rank behind the two older ones.
TEST_P(LeaderboardRankingTest, RanksSurviveARestart) {
    Send("ann", 50, "Ann");
    Send("bob", 50, "Bob");
    ASSERT_TRUE(lb.Restart());
    Send("cy", 50, "Cy");
    EXPECT_EQ(Names(Tabs("watcher")["rankall"]["players"]), (std::vector<std::string>{"Ann", "Bob", "Cy"}));
}

// Runs each TEST_P above once per store. The lambda turns the store's name into the test's suffix,
// so it must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Stores, LeaderboardRankingTest, ::testing::Values("sqlite", "redis"),
                         [](const auto& info) { return info.param; });
