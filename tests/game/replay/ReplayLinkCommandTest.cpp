/*
 * Runs the game as a child process to compare a replay opened from a file with the same replay
 * opened from a link. One bot game is played for the whole suite, while each test has its own
 * directory for data, cache and dumps.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "game/replay/BotGame.h"
#include "replay/ReplayFile.h"
#include "replay/ReplayShare.h"
#include "support/ChildProcess.h"
#include "support/TempDataDir.h"

namespace {

constexpr double RUN_LIMIT = 240;

// `--replay-link` is the game's way in for a link: played headless it must be the game of the
// replay's file, and a link that is not one must stop with the reason and write nothing.
class ReplayLinkCommandTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { game_ = BotGame::Play(8, 20270104, 60); }

    // The common options go ahead of the test's own. Names such as game.mwr and link.json are
    // relative to dir.root, which RunProgram is given.
    ProgramRun Run(std::vector<std::string> args) {
        args.insert(args.begin(), {"--headless", "--data-dir", dir.root + "/game-data", "--cache-dir",
                                   dir.root + "/game-cache"});
        return RunProgram(args, dir.root, RUN_LIMIT);
    }

    TempDataDir dir{"replay-link"};
    static inline BotGame::Result game_;
};

TEST_F(ReplayLinkCommandTest, AReplayPlayedFromItsLinkIsTheGameOfItsFile) {
    ASSERT_TRUE(ReplayFile::Save(dir.root + "/game.mwr", game_.replay));
    const ProgramRun file = Run({"--replay", "game.mwr", "--dump", "file.json"});
    ASSERT_EQ(file.exitCode, 0) << file.err;
    const std::string link = "https://play.example/mirrowen/#" + ReplayShare::Fragment(game_.replay);
    const ProgramRun linked = Run({"--replay-link", link, "--dump", "link.json"});
    ASSERT_EQ(linked.exitCode, 0) << linked.err;
    const std::string played = ReadWhole(dir.root + "/file.json");
    // Two dumps without drops could be equal as well, so this makes sure there is something to
    // compare.
    EXPECT_NE(played.find("\"drops\""), std::string::npos);
    EXPECT_EQ(ReadWhole(dir.root + "/link.json"), played);
}

TEST_F(ReplayLinkCommandTest, ALinkThatIsNotAReplayStopsWithTheReasonAndWritesNothing) {
    std::string fragment = ReplayShare::Fragment(game_.replay);
    // Swaps one character for a different one of the link alphabet, so the text still decodes and
    // the damage shows in the replay's bytes.
    fragment[fragment.size() / 2] = fragment[fragment.size() / 2] == 'Q' ? 'R' : 'Q';
    const ProgramRun run = Run({"--replay-link", fragment, "--dump", "link.json"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("This replay link can't be opened: the replay is damaged"), std::string::npos)
        << run.err;
    EXPECT_FALSE(std::filesystem::exists(dir.root + "/link.json"));
}

}  // namespace
