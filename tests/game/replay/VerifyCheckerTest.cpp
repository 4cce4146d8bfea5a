/*
 * Runs the mirrowen-verify program as a child process on replay files and checks its exit code and
 * the JSON it prints. Two bot games, a free one and a daily one, are played on first use and
 * shared by the tests, which serialise them with ReplayFile::Write, as played or from an altered
 * copy, and pass the bytes to Verify. The tests expect exit code 0 for an accepted game, 2 for a
 * refused replay and 1 for a call without arguments. Without MIRROWEN_VERIFY_BINARY defined the
 * tests are not compiled at all.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cinttypes>
#include <cstdio>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "daily/DailyGame.h"
#include "engine/platform/FileIO.h"
#include "game/replay/BotGame.h"
#include "replay/ReplayFile.h"
#include "shared/daily/DailySeed.h"
#include "support/TempDataDir.h"

#ifdef MIRROWEN_VERIFY_BINARY

namespace {

struct Verdict {
    // Stays -1 when the program could not be started or did not exit normally, so it matches none
    // of the codes the tests expect.
    int exitCode = -1;
    // Null if nothing was run, and a discarded value if the output was not JSON.
    nlohmann::json line;
    // The output as printed, kept for the failure messages.
    std::string raw;
};

// mirrowen-verify on `bytes` through a file, as the server hands it one.
Verdict Verify(const std::string& dir, const std::string& bytes) {
    const std::string file = dir + "/game.mwr";
    EXPECT_TRUE(eng::AtomicWriteFile(file, bytes));
    const std::string command =
        std::string(MIRROWEN_VERIFY_BINARY) + " --assets " MIRROWEN_SOURCE_DIR "/assets " + file;
    Verdict v;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return v;
    char buffer[4096];
    // Reads to the end of the output before pclose, which waits for the program to end; a short
    // read is normal on a pipe, and 0 ends the loop.
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) v.raw.append(buffer, n);
    const int status = ::pclose(pipe);
    // pclose gives a wait status, not an exit code: WEXITSTATUS has a meaning just when WIFEXITED
    // holds.
    v.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // The false turns exceptions off, so broken output becomes a discarded value and the test can
    // still report the raw text.
    v.line = nlohmann::json::parse(v.raw, nullptr, false);
    return v;
}

// One real game for the whole suite: the greedy player's on the bomb board, 90 seconds.
const BotGame::Result& Game() {
    // Played at the first call and then reused, so tests that alter the replay must work on a
    // copy.
    static const BotGame::Result game = BotGame::Play(8, 7, 90);
    return game;
}

// A Wednesday's challenge (the 10 x 10 board), played by the greedy player as the Daily tile
// opens it, and a Monday's (the 8 x 8 board of Game()).
const char* const DAILY_DATE = "2027-01-06";
const char* const MONDAY = "2027-01-04";

const BotGame::Result& DailyBotGame() {
    // The lambda lets opening the day, playing and resetting run as one initialiser, once for the
    // process.
    static const BotGame::Result game = [] {
        const int64_t day = DailySeed::ParseDay(DAILY_DATE).value_or(0);
        DailyGame::Open(day);
        BotGame::Result played = BotGame::Play(DailyGame::GameType(day), 7, 60);
        // The day opened above is global state; it is reset after the game has been played, so
        // that later tests do not start inside the daily game.
        DailyGame::ResetForTests();
        return played;
    }();
    return game;
}

// Index of the first drop within the first segment, or -1 without one. The edits below use it
// directly as an index, so the game must have a drop in that segment.
int FirstDrop(const Replay& r) {
    for (size_t k = 0; k < r.segments[0].events.size(); ++k)
        if (r.segments[0].events[k].kind == Replay::Kind::DROP) return static_cast<int>(k);
    return -1;
}

}  // namespace

TEST(VerifyCheckerTest, AGameAsPlayedChecksOutWithItsHeader) {
    TempDataDir dir("verify");
    const Replay& r = Game().replay;
    ASSERT_GE(r.DropCount(), 10);
    const Verdict v = Verify(dir.root, ReplayFile::Write(r));
    // Stops the test here on a refusal, since the fields read below belong to an accepted game's
    // answer.
    ASSERT_EQ(v.exitCode, 0) << v.raw;
    EXPECT_EQ(v.line["ok"], true);
    EXPECT_EQ(v.line["type"], 8);
    EXPECT_EQ(v.line["score"], Game().score);
    EXPECT_EQ(v.line["player"], r.player);
    EXPECT_EQ(v.line["name"], r.name);
    EXPECT_EQ(v.line["daily"], "");
    EXPECT_EQ(v.line["rules"], Replay::RULES_VERSION);
}

// One way to falsify a replay: edit changes a copy of the real game in place before it is written
// out, so the file itself is well formed and the refusal has to come from its content.
struct Forgery {
    const char* what;
    std::function<void(Replay&)> edit;
    const char* reason;  // a part of the checker's reason
};

TEST(VerifyCheckerTest, AReplayChangedAfterTheGameIsRefusedWithTheReason) {
    TempDataDir dir("verify");
    const Forgery cases[] = {
        {"a higher score claimed", [](Replay& r) { r.score += 1000; }, "claims a score of"},
        {"the first drop moved off the board", [](Replay& r) { r.segments[0].events[FirstDrop(r)].b = 40; },
         "does not fit"},
        {"the first drop from an empty slot", [](Replay& r) { r.segments[0].events[FirstDrop(r)].a = 7; },
         "slot 7 is empty"},
        {"another board's game", [](Replay& r) { r.gameType = 10; }, ""},
        {"another seed", [](Replay& r) { r.segments[0].randomState[0] ^= 1; }, ""},
        {"a developer key", [](Replay& r) { r.flags |= Replay::DEVELOPER; }, "developer"},
        {"other rules", [](Replay& r) { r.rulesVersion = Replay::RULES_VERSION + 1; }, "rules version"},
        {"starting from a saved game", [](Replay& r) { r.segments[0].start = Replay::Start::RESUMED; },
         "saved game it does not hold"},
        {"a game-over that never comes",
         [](Replay& r) {
             // Claims a finished game and adds an END five ticks after the last event, a moment at
             // which the played game is not over.
             r.flags |= Replay::FINISHED;
             r.segments.back().events.push_back(
                 {r.segments.back().events.back().tick + 5, Replay::Kind::END});
         },
         "did not reach the replay's end"},
        {"hours of ticks over two stretches",
         [](Replay& r) {
             // The first stretch now ends at exactly MAX_SEGMENT_TICKS, and the copy made next,
             // after this push, carries the same SAVE event. Together the two stretches last twice
             // that limit.
             r.segments[0].events.push_back({ReplayFile::MAX_SEGMENT_TICKS, Replay::Kind::SAVE});
             Replay::Segment more = r.segments[0];
             more.start = Replay::Start::RESUMED;
             r.segments.push_back(more);
         },
         "longer than"},
    };
    for (const Forgery& f : cases) {
        // A copy, so that one forgery does not leak into the next case or into the shared game.
        Replay r = Game().replay;
        f.edit(r);
        const Verdict v = Verify(dir.root, ReplayFile::Write(r));
        EXPECT_EQ(v.exitCode, 2) << f.what << ": " << v.raw;
        // The default is true, so an answer that lacks the field fails as well.
        EXPECT_EQ(v.line.value("ok", true), false) << f.what;
        EXPECT_NE(v.line.value("reason", "").find(f.reason), std::string::npos) << f.what << ": " << v.raw;
    }
}

TEST(VerifyCheckerTest, ADailyGameChecksOutWithItsDayAndTheDaysSeed) {
    TempDataDir dir("verify");
    const Replay& r = DailyBotGame().replay;
    // Checked first, because the comparisons below mean something just if the recorder has put the
    // date into the replay.
    ASSERT_EQ(r.daily, DAILY_DATE) << "the recorder names the day of the daily game";
    ASSERT_GE(r.DropCount(), 10);
    const Verdict v = Verify(dir.root, ReplayFile::Write(r));
    ASSERT_EQ(v.exitCode, 0) << v.raw;
    EXPECT_EQ(v.line["daily"], DAILY_DATE);
    EXPECT_EQ(v.line["type"], 10);
    EXPECT_EQ(v.line["score"], DailyBotGame().score);
    char seed[24];
    // The seed is compared as text: 16 lowercase hex digits padded with zeros, so 255 would read
    // 00000000000000ff. With the terminator that takes 17 of the 24 bytes.
    std::snprintf(seed, sizeof seed, "%016" PRIx64, DailySeed::SeedOfDay(*DailySeed::ParseDay(DAILY_DATE)));
    EXPECT_EQ(v.line["seed"], seed);
    EXPECT_FALSE(Verify(dir.root, ReplayFile::Write(Game().replay)).line.contains("seed"))
        << "a free game has no seed of a day";
}

TEST(VerifyCheckerTest, AGameThatIsNotTheChallengeOfTheDayItNamesIsRefusedBeforeItIsPlayed) {
    TempDataDir dir("verify");
    struct Case {
        const char* what;
        Replay replay;
        const char* reason;
    };
    // Takes the replay by value and changes the date alone; the moves, the seed and the score stay
    // those of the shared game.
    auto labelled = [](Replay r, const char* date) {
        r.daily = date;
        return r;
    };
    // The date decides which check fails. 2027-01-13 is a Wednesday like DAILY_DATE, so the 10 x
    // 10 board agrees and the seed does not, while on MONDAY the board already differs.
    const Case cases[] = {
        // A free game of the Monday board, dealt from a seed of the player's choosing.
        {"a free game labelled with a day of its board", labelled(Game().replay, MONDAY),
         "not dealt from the seed of 2027-01-04"},
        {"the day's game labelled with another day of its board",
         labelled(DailyBotGame().replay, "2027-01-13"), "not dealt from the seed of 2027-01-13"},
        {"the day's game labelled with a day of another board", labelled(DailyBotGame().replay, MONDAY),
         "not on the board of 2027-01-04"},
    };
    for (const Case& c : cases) {
        const Verdict v = Verify(dir.root, ReplayFile::Write(c.replay));
        EXPECT_EQ(v.exitCode, 2) << c.what << ": " << v.raw;
        EXPECT_NE(v.line.value("reason", "").find(c.reason), std::string::npos) << c.what << ": " << v.raw;
    }
}

TEST(VerifyCheckerTest, DamagedBytesAndUsageErrorsAreToldApart) {
    TempDataDir dir("verify");
    std::string bytes = ReplayFile::Write(Game().replay);
    // Flips a single bit in the middle and keeps the length, so the damage has to be found by the
    // checksum.
    bytes[bytes.size() / 2] ^= 0x10;
    const Verdict damaged = Verify(dir.root, bytes);
    EXPECT_EQ(damaged.exitCode, 2) << damaged.raw;
    EXPECT_NE(damaged.line.value("reason", "").find("checksum"), std::string::npos) << damaged.raw;

    // No arguments at all. The error stream is thrown away, so the usage text must arrive on
    // standard output.
    FILE* pipe = ::popen((std::string(MIRROWEN_VERIFY_BINARY) + " 2>/dev/null").c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char buffer[512];
    const size_t n = std::fread(buffer, 1, sizeof buffer, pipe);
    const int status = ::pclose(pipe);
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_NE(std::string(buffer, n).find("usage"), std::string::npos);
}

#endif
