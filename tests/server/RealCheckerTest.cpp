// Real games handed in to the real server, checked by the game's own checker (mirrowen-verify):
// the replays are played by the game tests' greedy player and changed after the game by
// tests/server/tools/replay_maker.cpp.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <future>
#include <map>
#include <sstream>
#include <string>
#include <thread>

#include "LeaderboardHarness.h"
#include "Periods.h"
#include "daily/DailySeed.h"

#if defined(MIRROWEN_VERIFY_BIN) && defined(REPLAY_MAKER_BIN)

namespace {

using nlohmann::json;
using namespace std::chrono_literals;

// The replays are recorded for this player and Claim sends the same one; if the two differed, the
// genuine games would be refused as another player's.
const std::string PLAYER = "real-player-1";
// Keyed by the game type that replay_maker lists for each replay. Claim looks the board up with
// at(), so a listed type that is missing here throws as soon as its replay is claimed.
const std::map<int, std::string> BOARD_OF_TYPE = {
    {8, "PravoliteTarnel"}, {9, "PravoliteRTarnel"}, {10, "Block_quorvat_jewelcu"}, {11, "PravoliteBTarnel"}};

// Type and score come from replay_maker's list, so the tests compare with what the game really
// played to and need no score written into them.
struct Made {
    std::string bytes;
    int type = 0;
    long long score = 0;
};

// The replays replay_maker wrote, by name; made once for the whole program.
const std::map<std::string, Made>& Replays() {
    // The folder has to come before the map, because filling the map writes into it. Both are
    // function statics, so the maker runs at the first call, and a second thread calling meanwhile
    // waits until the map is complete.
    static TestDir dir("real-replays");
    static const std::map<std::string, Made> made = [] {
        std::map<std::string, Made> out;
        std::string command = std::string(REPLAY_MAKER_BIN) + " " + dir.root + " " + PLAYER;
        // A failed run gives an empty map instead of an error here; the tests notice it by asking
        // for 8 replays before they look one up.
        if (std::system(command.c_str()) != 0) return out;
        std::istringstream list(ReadWholeFile(dir.File("replays.txt")));
        std::string name;
        Made m;
        // Each entry is a name, a type and a score, and the replay's bytes are in the file of that
        // name with .mwr added. An entry that does not parse ends the loop, so the map comes out
        // short and the count of 8 fails.
        while (list >> name >> m.type >> m.score) {
            m.bytes = ReadWholeFile(dir.File(name + ".mwr"));
            out[name] = m;
        }
        return out;
    }();
    return made;
}

// The sanitizer build on a slow or busy machine can spend more than the default caps on a real
// game; only the test of the caps sets its own.
std::vector<std::string> RealChecker(std::vector<std::string> args = {}) {
    // Adds an option with its value only when the caller has not named it. A test that passes
    // --verify-cpu-seconds 5 keeps its 5 and still gets the 300 for --verify-timeout if it left
    // that out.
    auto orDefault = [&args](const std::string& option, const std::string& value) {
        if (std::find(args.begin(), args.end(), option) == args.end())
            args.insert(args.end(), {option, value});
    };
    orDefault("--verify-cpu-seconds", "60");
    orDefault("--verify-timeout", "300");
    args.insert(args.end(), {"--verifier", MIRROWEN_VERIFY_BIN, "--verify-address-space-mb", "0"});
    return args;
}

// The claim the game sends with replay `name`: its board, its player, its score, unless changed.
Params Claim(const std::string& name, const Params& changes = {}) {
    const Made& m = Replays().at(name);
    // Board and score are taken from the replay itself, so an unchanged claim agrees with the
    // game; each refusal about the claim is made by changing one key of it.
    Params merged = GameParams(PLAYER, m.score, "Ann", {{"name_game", BOARD_OF_TYPE.at(m.type)}});
    for (const auto& [key, value] : changes) {
        // The old pair goes before the new one is added, so each changed key is sent once. A
        // changed score replaces the true one and does not stand beside it.
        std::erase_if(merged, [&](const auto& p) { return p.first == key; });
        merged.emplace_back(key, value);
    }
    return merged;
}

std::string Message(const HttpReply& reply) {
    return json::parse(reply.body, nullptr, false).value("message", "");
}

class RealCheckerTest : public ::testing::TestWithParam<std::string> {
protected:
    // A fatal failure in SetUp skips the test body, so the at() lookups there are not reached when
    // the maker wrote nothing.
    void SetUp() override { ASSERT_EQ(Replays().size(), 8u) << "replay_maker did not write its replays"; }
};

}  // namespace

TEST_P(RealCheckerTest, AForgedScoreDoesNotAppearOnAVerifiedOnlyServerAndARealGameDoes) {
    LeaderboardHarness lb(GetParam(), RealChecker({"--verified-only"}));
    ASSERT_TRUE(lb.ok());
    const Made& game = Replays().at("game");
    ASSERT_GT(game.score, 0);
    // The forged score is taken with a 200, and being the largest 32-bit int it would stand first
    // on every tab if it were shown. One row with the real game's score on each tab therefore
    // means it was left out, not merely outranked.
    ASSERT_EQ(lb.Get("/send_score", GameParams("forger", 2147483647, "Mallory")).status, 200);
    HttpReply verified = lb.Post("/send_replay", Claim("game"), game.bytes, "127.0.0.1", 60s);
    ASSERT_EQ(verified.status, 200) << verified.body;
    json ranks = lb.Json("/get_send_score_three_tab", GameParams("viewer", 0, ""))["ranks"];
    for (const char* tab : {"rankday", "rankweek", "rankall"}) {
        json rows = ranks[tab]["players"];
        ASSERT_EQ(rows.size(), 1u) << tab << rows.dump();
        EXPECT_EQ(rows[0]["score"], game.score) << tab;
        EXPECT_EQ(rows[0]["verified"], true) << tab;
    }
}

TEST_P(RealCheckerTest, AReplayChangedAfterTheGameOrSentForAnotherClaimIsRefusedWithTheReason) {
    LeaderboardHarness lb(GetParam(), RealChecker());
    ASSERT_TRUE(lb.ok());
    const Made& game = Replays().at("game");
    const std::string refusedByChecker = "the replay was refused: ";
    struct Case {
        const char* what;
        std::string replay;
        Params claim;
        std::string reason;  // the whole message, or its start when it ends in ": "
    };
    // The first three replays were changed after the game and are claimed as listed, so it is the
    // checker that has to turn them down. In the last three the claim is what does not fit the
    // replay, and the message can be compared whole.
    const std::vector<Case> cases = {
        {"its score was edited", "score-edited", Claim("score-edited"), refusedByChecker},
        {"a drop was moved", "input-changed", Claim("input-changed"), refusedByChecker},
        {"its game type was changed", "type-changed", Claim("type-changed"), refusedByChecker},
        {"a higher score is claimed than it plays to", "game",
         Claim("game", {{"score", std::to_string(game.score + 100)}}),
         "the replay plays to " + std::to_string(game.score) + ", not to the " +
             std::to_string(game.score + 100) + " claimed"},
        {"it is another board's game", "other-board",
         Claim("other-board", {{"name_game", BOARD_OF_TYPE.at(10)}}),
         "the replay is a game of another board"},
        {"another player claims it", "game", Claim("game", {{"ime", "someone-else"}}),
         "the replay is another player's"},
    };
    for (const Case& c : cases) {
        HttpReply reply = lb.Post("/send_replay", c.claim, Replays().at(c.replay).bytes, "127.0.0.1", 60s);
        EXPECT_EQ(reply.status, 422) << c.what << ": " << reply.body;
        const std::string message = Message(reply);
        // The text after the prefix comes from the checker, so only the start is compared, and the
        // length check makes sure that a reason does follow it.
        if (c.reason.ends_with(": ")) {
            EXPECT_EQ(message.rfind(c.reason, 0), 0u) << c.what << ": " << message;
            EXPECT_GT(message.size(), c.reason.size()) << c.what << ": the checker's reason is given";
        } else {
            EXPECT_EQ(message, c.reason) << c.what;
        }
    }
    // One server took all six cases, so a single empty board at the end shows that none of them
    // left a row behind.
    json rows =
        lb.Json("/get_send_score_three_tab", GameParams("viewer", 0, ""))["ranks"]["rankall"]["players"];
    EXPECT_TRUE(rows.empty()) << rows.dump();
}

TEST_P(RealCheckerTest, ADailyGameEntersOnlyItsOwnDaysBoardAndOnlyOnce) {
    LeaderboardHarness lb(GetParam(), RealChecker());
    ASSERT_TRUE(lb.ok());
    // replay_maker's daily game is 2027-01-06's (a Wednesday).
    const int64_t day = 20824;
    // Days are counted from 1970-01-01. This ties the bare number to its date, since the messages
    // expected below spell the date out.
    ASSERT_EQ(DailySeed::FormatDay(day), "2027-01-06");
    // Sets the server's clock to noon UTC of day d, twelve hours from either midnight, so that a
    // case depends on the day number and not on how long the test takes.
    auto at = [&](int64_t d) {
        lb.SetClock(lbserver::UtcTimestamp(d * DailySeed::SECONDS_PER_DAY + 12 * 3600));
    };
    const Params toDaily = {{"name_game", "Daily"}};
    struct Case {
        const char* what;
        int64_t today;
        std::string replay;
        std::string reason;  // the whole message, or its start when it ends in ": "
    };
    // The clock moves with each case: the late one is handed in on day 20826 and the early one on
    // 20823. The relabelled replay arrives on day 20831, which is 2027-01-13, the very day it
    // claims to be for, so it cannot be refused for its date and only the dealt pieces give it
    // away.
    const std::vector<Case> cases = {
        {"handed in two days after its day", day + 2, "daily", "the daily challenge of 2027-01-06 is over"},
        {"handed in the day before its day", day - 1, "daily",
         "the daily challenge of 2027-01-06 has not begun"},
        {"said to be the next week's challenge", day + 7, "daily-relabelled", "the replay was refused: "},
        {"a free game", day, "game", "the replay is not a daily challenge"},
    };
    for (const Case& c : cases) {
        at(c.today);
        HttpReply reply =
            lb.Post("/send_replay", Claim(c.replay, toDaily), Replays().at(c.replay).bytes, "127.0.0.1", 60s);
        EXPECT_EQ(reply.status, 422) << c.what << ": " << reply.body;
        const std::string message = Message(reply);
        if (c.reason.ends_with(": ")) {
            EXPECT_NE(message.find("not dealt from the seed of 2027-01-13"), std::string::npos)
                << c.what << ": " << message;
        } else {
            EXPECT_EQ(message, c.reason) << c.what;
        }
    }
    // The board is read before any daily game has been accepted, so a row found here could only
    // come from one of the refused cases.
    at(day + 1);
    json none = lb.Json("/get_send_score_three_tab", GameParams("viewer", 0, "", toDaily))["ranks"];
    EXPECT_TRUE(none["rankweek"]["players"].empty()) << none.dump();

    // The clock has to return to the challenge's own day first; on the days tried above the same
    // replay was refused.
    at(day);
    HttpReply first =
        lb.Post("/send_replay", Claim("daily", toDaily), Replays().at("daily").bytes, "127.0.0.1", 60s);
    ASSERT_EQ(first.status, 200) << first.body;
    // The same claim and the same bytes once more. The second try is refused as practice, and the
    // board read afterwards must still hold one row.
    HttpReply again =
        lb.Post("/send_replay", Claim("daily", toDaily), Replays().at("daily").bytes, "127.0.0.1", 60s);
    EXPECT_EQ(again.status, 422) << again.body;
    EXPECT_NE(Message(again).find("practice"), std::string::npos) << again.body;
    json rows = lb.Json("/get_send_score_three_tab",
                        GameParams("viewer", 0, "", toDaily))["ranks"]["rankday"]["players"];
    ASSERT_EQ(rows.size(), 1u) << rows.dump();
    EXPECT_EQ(rows[0]["score"], Replays().at("daily").score);
    EXPECT_EQ(rows[0]["verified"], true);
}

// Runs each TEST_P above once per store. The store's name becomes the end of the test's name, so a
// failure shows which store it was; the caps tests below are plain tests and run on sqlite alone.
INSTANTIATE_TEST_SUITE_P(Stores, RealCheckerTest, ::testing::Values("sqlite", "redis"),
                         [](const auto& info) { return info.param; });

TEST(RealCheckerCapsTest, AReplayThatKeepsTheCheckerBusyForHoursIsStoppedWhileOthersAreServed) {
    ASSERT_EQ(Replays().size(), 8u);
    // Both caps are given, so neither default of RealChecker applies. Five CPU seconds are far
    // below the 120 seconds of waiting time, so a busy checker meets the CPU cap first, and the
    // message at the end depends on that.
    LeaderboardHarness lb("sqlite", RealChecker({"--verify-cpu-seconds", "5", "--verify-timeout", "120"}));
    ASSERT_TRUE(lb.ok());
    // Set on the hog's thread and read on this one while both run, so it has to be atomic.
    std::atomic<bool> answered{false};
    auto hog = std::async(std::launch::async, [&] {
        HttpReply reply = lb.Post("/send_replay", Claim("idle-for-hours"),
                                  Replays().at("idle-for-hours").bytes, "127.0.0.2", 120s);
        answered = true;
        return reply;
    });
    // While it runs, the others' requests are answered, a replay of theirs included.
    for (int i = 0;
         i < 500 && lb.Get("/metrics", {}).body.find("mirrowen_verifications_running 1") == std::string::npos;
         ++i)
        std::this_thread::sleep_for(10ms);
    // Each client here has its own loopback address, so a limit counted per address cannot be what
    // holds these two requests up or turns them away.
    EXPECT_EQ(lb.Get("/get_send_score_three_tab", GameParams("other", 0, ""), "127.0.0.3").status, 200);
    HttpReply other = lb.Post("/send_replay", Claim("game"), Replays().at("game").bytes, "127.0.0.4", 60s);
    EXPECT_EQ(other.status, 200) << other.body;
    // Has to be read before hog.get(), which blocks until the long replay is answered and would
    // make the flag true in any case.
    EXPECT_FALSE(answered) << "the long replay was answered before the others were served";
    HttpReply reply = hog.get();
    EXPECT_EQ(reply.status, 422) << reply.body;
    EXPECT_EQ(Message(reply), "the replay took more CPU time than a game may");
}

TEST(RealCheckerCapsTest, TheCheckerIsStoppedAtItsMemoryCap) {
    ASSERT_EQ(Replays().size(), 8u);
    // Below what the checker needs to start: every check meets the cap.
    LeaderboardHarness lb("sqlite", RealChecker({"--verify-memory-mb", "8"}));
    ASSERT_TRUE(lb.ok());
    // The same unchanged game is accepted in the other tests, so the refusal here comes from the
    // cap and not from the replay.
    HttpReply reply = lb.Post("/send_replay", Claim("game"), Replays().at("game").bytes, "127.0.0.1", 60s);
    EXPECT_EQ(reply.status, 422) << reply.body;
    EXPECT_EQ(Message(reply), "the replay took more memory than a game may");
}

#endif
