// Replays handed in to /send_replay, checked by a checker program under the server's caps, against
// the real server. The checker here is a stand-in (tests/server/doubles/checker_double.cpp) whose
// "replay" says what to answer or how to misbehave, so that each cap and each refusal is met
// exactly; RealCheckerTest.cpp hands in real games to the game's own checker.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "LeaderboardHarness.h"

namespace {

using nlohmann::json;
using namespace std::chrono_literals;

const std::string BOARD_10 = "Block_quorvat_jewelcu";  // GameParams' board, of game type 10

// Keeps the caller's options and adds the double as the checker, so each test names only the caps
// it is about.
std::vector<std::string> WithDouble(std::vector<std::string> args = {}) {
    args.insert(args.end(), {"--verifier", CHECKER_DOUBLE_BIN, "--verify-address-space-mb", "0"});
    return args;
}

// One line for the double to answer as a finished game: Played(10, "honest", 500) gives "play 10
// honest 500". The server compares these three values with the claim, so a test gets each kind of
// mismatch by changing one of them.
std::string Played(int type, const std::string& player, long long score) {
    return "play " + std::to_string(type) + " " + player + " " + std::to_string(score) + "\n";
}

json Body(const HttpReply& reply) {
    return json::parse(reply.body, nullptr, false);
}

// The all-time rows as (ime-less) names, scores and marks.
json AllTime(const LeaderboardHarness& lb, const std::string& viewer = "viewer") {
    // Returns the whole tab, not just its rows: score and position in it belong to the viewer who
    // asks, and the rows are under players.
    return lb.Json("/get_send_score_three_tab", GameParams(viewer, 0, ""))["ranks"]["rankall"];
}

// A counter of /metrics, -1 when it is not there.
long long Metric(const LeaderboardHarness& lb, const std::string& name) {
    std::string text = HttpGet(lb.port, "/metrics").body;
    // The newline before the name and the space after it make the match exact, so a longer name
    // with the same beginning is not taken for this one. A labelled counter is asked for with its
    // braces, as part of the name.
    size_t at = text.find("\n" + name + " ");
    // The 2 steps over that newline and that space, so atoll starts at the first digit. The -1
    // keeps a missing counter apart from one that stands at 0.
    return at == std::string::npos ? -1 : std::atoll(text.c_str() + at + name.size() + 2);
}

// Asks up to 500 times with 10 ms between, so it gives up after some 5 seconds plus the time of
// the requests. The value must match exactly, so this suits a state that lasts, such as a check
// that is kept running.
bool WaitForMetric(const LeaderboardHarness& lb, const std::string& name, long long value) {
    for (int i = 0; i < 500; ++i) {
        if (Metric(lb, name) == value) return true;
        std::this_thread::sleep_for(10ms);
    }
    return false;
}

class ReplayVerificationTest : public ::testing::TestWithParam<std::string> {};

}  // namespace

TEST_P(ReplayVerificationTest, AForgedScoreIsShownUnmarkedAndAVerifiedOneMarked) {
    LeaderboardHarness lb(GetParam(), WithDouble());
    ASSERT_TRUE(lb.ok());
    ASSERT_EQ(lb.Get("/send_score", GameParams("forger", 2147483647, "Mallory")).status, 200);
    HttpReply verified = lb.Post("/send_replay", GameParams("honest", 500, "Ann"), Played(10, "honest", 500));
    ASSERT_EQ(verified.status, 200) << verified.body;
    EXPECT_EQ(Body(verified).value("verified", false), true);
    // Rows come highest score first, and the indexes below rely on it: Mallory's 2147483647 is row
    // 0 and Ann's 500 is row 1. Ann stays at row 1 with 900, and Cy's 700 then comes in as row 2.
    json rows = AllTime(lb)["players"];
    ASSERT_EQ(rows.size(), 2u) << rows.dump();
    EXPECT_EQ(rows[0]["player_name"], "Mallory");
    EXPECT_EQ(rows[0]["verified"], false);
    EXPECT_EQ(rows[1]["score"], 500);
    EXPECT_EQ(rows[1]["verified"], true);
    // A forged best above the verified one is the row shown, and it is not marked.
    ASSERT_EQ(lb.Get("/send_score", GameParams("honest", 900, "Ann")).status, 200);
    rows = AllTime(lb)["players"];
    EXPECT_EQ(rows[1]["score"], 900);
    EXPECT_EQ(rows[1]["verified"], false) << rows.dump();
    // The same score sent first unchecked and then with its replay is marked once checked.
    ASSERT_EQ(lb.Get("/send_score", GameParams("late", 700, "Cy")).status, 200);
    // The replay brings no better score than the 700 already there, so a store that wrote only on
    // an improvement would leave the row unmarked.
    ASSERT_EQ(lb.Post("/send_replay", GameParams("late", 700, "Cy"), Played(10, "late", 700)).status, 200);
    rows = AllTime(lb)["players"];
    EXPECT_EQ(rows[2]["player_name"], "Cy");
    EXPECT_EQ(rows[2]["verified"], true) << rows.dump();
}

TEST_P(ReplayVerificationTest, AForgedScoreDoesNotAppearOnAVerifiedOnlyServer) {
    LeaderboardHarness lb(GetParam(), WithDouble({"--verified-only"}));
    ASSERT_TRUE(lb.ok());
    // The old path still takes it, so older clients see no error; it is simply not shown.
    ASSERT_EQ(lb.Get("/send_score", GameParams("forger", 2147483647, "Mallory")).status, 200);
    ASSERT_EQ(lb.Post("/send_replay", GameParams("honest", 500, "Ann"), Played(10, "honest", 500)).status,
              200);
    // The unchecked 900 beats the verified 500 but must not hide it, so a player's verified best
    // has to survive a higher score sent without a replay.
    ASSERT_EQ(lb.Get("/send_score", GameParams("honest", 900, "Ann")).status, 200);
    // Asked as the forger, so the score and position of each tab are the forger's own. Both must
    // be 0 although the server took their score with a 200.
    json ranks = lb.Json("/get_send_score_three_tab", GameParams("forger", 0, ""))["ranks"];
    for (const char* tab : {"rankday", "rankweek", "rankall"}) {
        json rows = ranks[tab]["players"];
        ASSERT_EQ(rows.size(), 1u) << tab << rows.dump();
        EXPECT_EQ(rows[0]["player_name"], "Ann") << tab;
        EXPECT_EQ(rows[0]["score"], 500) << tab;
        EXPECT_EQ(rows[0]["verified"], true) << tab;
        EXPECT_EQ(ranks[tab]["score"], 0) << "the forger has no verified score";
        EXPECT_EQ(ranks[tab]["position"], 0);
    }
    // The paged path reads the board separately from the three tabs, so it has to leave the
    // unchecked scores out as well.
    json more = lb.Json("/get_more_rank", GameParams("forger", 0, "", {{"page", "0"}, {"type", "2"}}));
    ASSERT_EQ(more["players"].size(), 1u) << more.dump();
    EXPECT_EQ(more["players"][0]["score"], 500);
}

TEST_P(ReplayVerificationTest, AReplayThatDoesNotBackItsClaimIsRefusedWithTheReason) {
    LeaderboardHarness lb(GetParam(), WithDouble());
    ASSERT_TRUE(lb.ok());
    struct Case {
        const char* what;
        Params claim;
        std::string replay;
        const char* reason;
    };
    // In the first four cases the double plays the game without complaint, and the refusal comes
    // from comparing its answer with the claim: it plays to 500 where 600 is claimed, for
    // instance. The wrong board is met from both sides, once by changing the replay's type and
    // once by changing the claim's board. Only the last case is refused by the checker itself.
    const std::vector<Case> cases = {
        {"its score was edited", GameParams("dev-1", 600, "Ann"), Played(10, "dev-1", 500),
         "the replay plays to 500, not to the 600 claimed"},
        {"it is another board's game", GameParams("dev-1", 500, "Ann"), Played(8, "dev-1", 500),
         "the replay is a game of another board"},
        {"it is claimed for another board",
         GameParams("dev-1", 500, "Ann", {{"name_game", "PravoliteTarnel"}}), Played(10, "dev-1", 500),
         "the replay is a game of another board"},
        {"it was recorded by another player", GameParams("dev-1", 500, "Ann"), Played(10, "dev-2", 500),
         "the replay is another player's"},
        {"the checker will not play it", GameParams("dev-1", 500, "Ann"), "refuse the input was changed\n",
         "the replay was refused: the input was changed"},
    };
    for (const Case& c : cases) {
        HttpReply reply = lb.Post("/send_replay", c.claim, c.replay);
        EXPECT_EQ(reply.status, 422) << c.what << ": " << reply.body;
        EXPECT_EQ(Body(reply).value("message", ""), c.reason) << c.what;
    }
    EXPECT_TRUE(AllTime(lb)["players"].empty()) << "a refused replay records nothing";
    // The counts add up to the five cases of the table, with the two board cases under one
    // outcome. The verified counter is expected at 0 and not at -1, so it must be listed before
    // anything has been verified.
    EXPECT_EQ(Metric(lb, "mirrowen_verifications_total{outcome=\"wrong_score\"}"), 1);
    EXPECT_EQ(Metric(lb, "mirrowen_verifications_total{outcome=\"wrong_board\"}"), 2);
    EXPECT_EQ(Metric(lb, "mirrowen_verifications_total{outcome=\"wrong_player\"}"), 1);
    EXPECT_EQ(Metric(lb, "mirrowen_verifications_total{outcome=\"refused\"}"), 1);
    EXPECT_EQ(Metric(lb, "mirrowen_verifications_total{outcome=\"verified\"}"), 0);
}

// Both stores must pass the same tests, since ordering, marks and the verified best are kept by
// the store.
INSTANTIATE_TEST_SUITE_P(Stores, ReplayVerificationTest, ::testing::Values("sqlite", "redis"),
                         [](const auto& info) { return info.param; });

TEST(ReplayVerificationCapsTest, AMisbehavingCheckerIsStoppedAtItsCapAndTheServerGoesOn) {
    struct Case {
        const char* replay;
        std::vector<std::string> caps;
        int status;
        const char* reason;
        const char* outcome;
    };
    // Where two caps are set, the one under test is much the tighter: spin has 1 second of CPU but
    // 60 of waiting, so it ends as cpu_cap and not as timed_out. Sleeping uses next to no CPU, so
    // there the clock has to stop it. A replay that meets a cap is answered 422, while a checker
    // that fails by itself is the server's trouble and gives 500.
    const std::vector<Case> cases = {
        {"spin",
         {"--verify-cpu-seconds", "1", "--verify-timeout", "60"},
         422,
         "the replay took more CPU time than a game may",
         "cpu_cap"},
        {"grow",
         {"--verify-memory-mb", "64", "--verify-timeout", "60"},
         422,
         "the replay took more memory than a game may",
         "memory_cap"},
        {"sleep",
         {"--verify-timeout", "1"},
         422,
         "the replay took longer to check than a game may",
         "timed_out"},
        {"babble", {}, 500, "the replay could not be checked", "checker_failed"},
        {"crash", {}, 500, "the replay could not be checked", "checker_failed"},
        {"garble", {}, 500, "the replay could not be checked", "checker_failed"},
    };
    for (const Case& c : cases) {
        // Caps are options given at the start, so each case needs a server of its own. Its
        // counters then start afresh, which is why the outcome below must be exactly 1.
        LeaderboardHarness lb("sqlite", WithDouble(c.caps));
        ASSERT_TRUE(lb.ok()) << c.replay;
        HttpReply reply =
            lb.Post("/send_replay", GameParams("dev-1", 500, "Ann"), c.replay, "127.0.0.1", 60s);
        EXPECT_EQ(reply.status, c.status) << c.replay << ": " << reply.body;
        EXPECT_EQ(Body(reply).value("message", ""), c.reason) << c.replay;
        EXPECT_EQ(Metric(lb, std::string("mirrowen_verifications_total{outcome=\"") + c.outcome + "\"}"), 1)
            << c.replay;
        // A stopped checker has to give its place back. The gauge must be down to 0, and the
        // ordinary replay sent next must be checked and accepted by the same server.
        EXPECT_EQ(Metric(lb, "mirrowen_verifications_running"), 0) << c.replay;
        EXPECT_EQ(lb.Post("/send_replay", GameParams("dev-1", 5, "Ann"), Played(10, "dev-1", 5)).status, 200)
            << "the next replay after " << c.replay;
    }
}

TEST(ReplayVerificationCapsTest, ChecksAreBoundedPerAddressAndInAllWhileOthersAreStillServed) {
    // One worker, one waiting place and one check per address, so a single request is enough to
    // fill each limit. The timeout of 4 seconds is what ends the sleeping hog, and everything sent
    // before that flag is read has to be answered within it.
    LeaderboardHarness lb("sqlite", WithDouble({"--verify-workers", "1", "--verify-queue", "1",
                                                "--verify-per-address", "1", "--verify-timeout", "4"}));
    ASSERT_TRUE(lb.ok());
    // Written by the hog's thread and read by this one, hence atomic.
    std::atomic<bool> hogAnswered{false};
    auto hog = std::async(std::launch::async, [&] {
        HttpReply reply = lb.Post("/send_replay", GameParams("hog", 1, "H"), "sleep\n", "127.0.0.2", 30s);
        hogAnswered = true;
        return reply;
    });
    // Without this wait the next request from the same address could arrive first and take the one
    // check, and the hog would be the one turned away.
    ASSERT_TRUE(WaitForMetric(lb, "mirrowen_verifications_running", 1));
    // The hog's address has its one check; another address waits in the one place of the queue.
    HttpReply again = lb.Post("/send_replay", GameParams("hog", 2, "H"), Played(10, "hog", 2), "127.0.0.2");
    // The address's own limit answers 429 and says when to come back, whereas the full queue
    // further down answers 503, because there the caller has not asked for too much.
    EXPECT_EQ(again.status, 429) << again.body;
    EXPECT_FALSE(again.headers["retry-after"].empty());
    auto queued = std::async(std::launch::async, [&] {
        return lb.Post("/send_replay", GameParams("patient", 7, "P"), Played(10, "patient", 7), "127.0.0.3",
                       30s);
    });
    // The patient one must hold the only waiting place before the next request goes out, or the
    // late one could take it and wait instead of being refused.
    ASSERT_TRUE(WaitForMetric(lb, "mirrowen_verifications_waiting", 1));
    HttpReply full = lb.Post("/send_replay", GameParams("late", 3, "L"), Played(10, "late", 3), "127.0.0.4");
    EXPECT_EQ(full.status, 503) << full.body;
    // Meanwhile every other path answers at once.
    EXPECT_EQ(lb.Get("/send_score", GameParams("other", 4, "O"), "127.0.0.5").status, 200);
    EXPECT_EQ(lb.Get("/get_send_score_three_tab", GameParams("other", 4, "O"), "127.0.0.5").status, 200);
    // Read before hog.get(), which waits for the hog's answer and would leave nothing to compare.
    EXPECT_FALSE(hogAnswered) << "the hog was answered before the others were served";
    // The hog ends with a 422 when its time is up. That frees the worker for the queued replay,
    // which is then checked and accepted: waiting delays a request but does not lose it.
    EXPECT_EQ(hog.get().status, 422);
    HttpReply patient = queued.get();
    EXPECT_EQ(patient.status, 200) << patient.body;
    // The 429 and the 503 are counted under the same outcome, which makes 2.
    EXPECT_EQ(Metric(lb, "mirrowen_verifications_total{outcome=\"busy\"}"), 2);
}

TEST(ReplayVerificationCapsTest, TheRequestItselfIsChecked) {
    // The cap is 2048 bytes and the case below sends 2049, the smallest body that is too long.
    LeaderboardHarness lb("sqlite", WithDouble({"--replay-max-bytes", "2048"}));
    // A checker path that leads nowhere does not keep the server from starting; it shows only when
    // a replay is handed in, as a 500.
    LeaderboardHarness missing("sqlite", {"--verifier", "/nonexistent/mirrowen-verify"});
    ASSERT_TRUE(lb.ok() && missing.ok());
    const std::string good = Played(10, "dev-1", 5);
    struct Case {
        const char* what;
        HttpReply reply;
        int status;
    };
    // The requests are sent while this table is being built, in the order written, and the loop
    // afterwards only judges the replies. A new case must therefore not depend on an earlier one
    // having been judged.
    const std::vector<Case> cases = {
        {"a GET", lb.Get("/send_replay", GameParams("dev-1", 5, "Ann")), 405},
        {"a body over the cap",
         lb.Post("/send_replay", GameParams("dev-1", 5, "Ann"), std::string(2049, 'x')), 413},
        {"no score claimed", lb.Post("/send_replay", GameParams("dev-1", 5, "Ann", {{"score", ""}}), good),
         400},
        {"no player", lb.Post("/send_replay", GameParams("", 5, "Ann", {{"ime", ""}}), good), 400},
        {"a board no replay is checked for",
         lb.Post("/send_replay", GameParams("dev-1", 5, "Ann", {{"name_game", "Unknown"}}), good), 422},
        {"a POST to another path", lb.Post("/send_score", GameParams("dev-1", 5, "Ann"), good), 405},
        {"no checker installed", missing.Post("/send_replay", GameParams("dev-1", 5, "Ann"), good), 500},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.reply.status, c.status) << c.what << ": " << c.reply.body;
        EXPECT_FALSE(Body(c.reply).value("message", "").empty()) << c.what;
    }
    // The board is looked at before the good replay is sent, which would add a row. That last
    // request sends the same replay as most of the refused ones, so those were refused for the
    // request around it and not for the replay.
    EXPECT_TRUE(AllTime(lb)["players"].empty());
    EXPECT_EQ(lb.Post("/send_replay", GameParams("dev-1", 5, "Ann"), good).status, 200);
}

TEST(ReplayVerificationCapsTest, TheCheckerIsFoundBesideTheServerOrInTheGamesFolderOfItsPrefix) {
    struct Case {
        const char* checkerAt;  // under the prefix; "" for nowhere
        int status;
    };
    const std::vector<Case> cases = {{"bin/mirrowen-verify", 200}, {"games/mirrowen-verify", 200}, {"", 500}};
    for (const Case& c : cases) {
        // Each case gets a new folder laid out like an installation, so a checker copied for one
        // case cannot be found by the next.
        TestDir prefix("prefix");
        std::filesystem::create_directories(prefix.File("bin"));
        std::filesystem::create_directories(prefix.File("games"));
        // The server is copied too, because the search starts from where its own program lies. No
        // --verifier is passed, as that would name the checker outright.
        std::filesystem::copy_file(MIRROWEN_LEADERBOARD_BIN, prefix.File("bin/mirrowen-leaderboard"));
        if (*c.checkerAt) std::filesystem::copy_file(CHECKER_DOUBLE_BIN, prefix.File(c.checkerAt));
        TestProcess server;
        // Port 0 lets the system choose a free port, so tests can run side by side. The server
        // writes the port it got to the port file, which is read below.
        ASSERT_TRUE(server.Start(
            {prefix.File("bin/mirrowen-leaderboard"), "--port", "0", "--port-file", prefix.File("port"),
             "--db", prefix.File("lb.sqlite"), "--verify-address-space-mb", "0"},
            prefix.File("stdout"), prefix.File("stderr")));
        int port = 0;
        for (int i = 0; i < 500 && port == 0; ++i) {
            // Empty text gives 0 from atoi, which keeps the loop going until the server has
            // written its port or the 500 tries are used up.
            port = std::atoi(ReadWholeFile(prefix.File("port")).c_str());
            std::this_thread::sleep_for(10ms);
        }
        ASSERT_GT(port, 0) << c.checkerAt;
        HttpReply reply =
            HttpPost(port, "/send_replay?" + Query(GameParams("dev-1", 5, "Ann")), Played(10, "dev-1", 5));
        EXPECT_EQ(reply.status, c.status) << c.checkerAt << ": " << reply.body;
    }
}
