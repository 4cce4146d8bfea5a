// The executable as a player or a script starts it: the documented script, a script with a bad
// event, a second copy on the same data folder, a command line without its data folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "engine/platform/DataFolderLock.h"
#include "support/ChildProcess.h"
#include "support/TempDataDir.h"

namespace {

// The first JSON block after "Script:" in the headless page of the docs.
std::string HeadlessPageScript() {
    const std::string page = ReadWhole(std::string(MIRROWEN_SOURCE_DIR) + "/docs/HEADLESS.md");
    const size_t script = page.find("Script:");
    // Each search starts where the one before ended. A miss hands npos on, from which nothing is
    // found either, so one check after all four is enough. Going to the line's end first keeps the
    // closing search from stopping at the opening fence.
    const size_t fence = page.find("```json", script);
    const size_t begin = page.find('\n', fence);
    const size_t end = page.find("```", begin);
    if (script == std::string::npos || fence == std::string::npos || begin == std::string::npos ||
        end == std::string::npos)
        return "";
    // Leaves out the newline at `begin` and the closing fence: with 100 and 150 it takes the 49
    // characters from 101 to 149.
    return page.substr(begin + 1, end - begin - 1);
}

// Gives each test its own temporary folders and starts the real executable on them as a child
// process. Tests prepare files first, run the program to its end, then judge it by exit code,
// output and what is left on disk.
class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here keeps the test body from running, so no path is ever built on an
        // empty root.
        ASSERT_FALSE(temp.root.empty());
        std::filesystem::create_directories(temp.dataDir);
    }
    std::vector<std::string> Folders() const {
        return {"--data-dir", temp.dataDir, "--cache-dir", temp.cacheDir};
    }
    // Adds the temporary folders to the test's own arguments, so a run does not fall back on the
    // player's folders. A test about --data-dir itself has to call RunProgram directly.
    ProgramRun Run(std::vector<std::string> args) const {
        for (const std::string& a : Folders()) args.push_back(a);
        return RunProgram(args, temp.root);
    }
    TempDataDir temp{"program"};
};

TEST_F(ProgramTest, TheDocumentedScriptDropsItsPieceAndQuitsWithTheGameSaved) {
    const std::string script = HeadlessPageScript();
    ASSERT_FALSE(script.empty());
    // The unnamed stream closes at the end of the statement, so the script is wholly on disk
    // before the child process opens it.
    std::ofstream(temp.root + "/play.json") << script;
    const std::string dump = temp.root + "/state.json";
    ProgramRun run = Run(
        {"--headless", "--type", "10", "--seed", "7", "--script", temp.root + "/play.json", "--dump", dump});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // With exceptions turned off, a missing or broken dump gives a discarded value, which fails
    // the is_object check instead of throwing.
    nlohmann::json out = nlohmann::json::parse(ReadWhole(dump), nullptr, false);
    ASSERT_TRUE(out.is_object());
    ASSERT_EQ(out["marks"].size(), 1u);
    const nlohmann::json& after = out["marks"][0]["state"];
    EXPECT_EQ(after["tray"].size(), 2u) << "the middle piece left the tray";
    EXPECT_GT(after["score"].get<int>(), 0);
    EXPECT_EQ(out["final"]["flags"]["idPopup"], 1) << "the back key opened the settings afterwards";
    const std::string store = ReadWhole(temp.dataDir + "/PlayerPrefs.txt");
    EXPECT_NE(store.find("MapData : {"), std::string::npos) << "quitting saved the game in progress";
    EXPECT_TRUE(std::filesystem::exists(temp.root + "/board.png"))
        << "its screenshot, beside the script's run";
}

TEST_F(ProgramTest, AScriptWithABadEventIsRefusedByItsIndexBeforeAnythingPlays) {
    // Each script with the text its error must hold. Events count from 0, so a fault in the second
    // one is reported as event 1; a fault in the script's own settings names the setting instead.
    const std::pair<const char*, const char*> cases[] = {
        // Once an uncaught type error half-way through the run.
        {R"({"events": [{"t": 0, "dump": "ok"}, {"t": 1, "dump": "d", "touch": "began", "world": 3}]})",
         "event 1: "},
        // Once the key was dropped in silence and the screenshot never taken.
        {R"({"events": [{"t": 1, "key": "nope", "screenshot": "a.png"}]})", "event 0: "},
        // Once a frame of no time at all: nothing played and the run still said it went well.
        {R"({"frame": 1e-40, "events": [{"t": 0, "dump": "start"}]})", "\"frame\""},
    };
    const std::string script = temp.root + "/bad.json", dump = temp.root + "/state.json";
    for (const auto& [text, says] : cases) {
        std::ofstream(script) << text;
        // All cases share one dump path; a file from an earlier pass would otherwise be taken for
        // this run's.
        std::filesystem::remove(dump);
        ProgramRun run = Run({"--headless", "--type", "10", "--script", script, "--dump", dump});
        EXPECT_EQ(run.exitCode, 2) << text << "\n" << run.err;
        EXPECT_NE(run.err.find(says), std::string::npos) << text << "\n" << run.err;
        EXPECT_FALSE(std::filesystem::exists(dump)) << text;
    }
}

TEST_F(ProgramTest, ASecondCopyOnTheSameDataFolderSaysSoAndTouchesNothing) {
    std::ofstream(temp.dataDir + "/PlayerPrefs.txt") << "BEST : 77 : System.Int32";
    const std::string leftover = temp.dataDir + "/PlayerPrefs.txt.999999999-0.tmp";
    std::ofstream(leftover) << "BEST : 7";
    // Held by the test process until the end of the test, so the child meets a folder in use for
    // its whole run. The two files are written before it.
    eng::DataFolderLock first(temp.dataDir);  // the copy already running
    ASSERT_TRUE(first.held()) << first.error();
    ProgramRun run = Run({"--headless", "--type", "10", "--seconds", "3"});
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_NE(run.err.find("Another copy of the game is already using"), std::string::npos) << run.err;
    EXPECT_EQ(ReadWhole(temp.dataDir + "/PlayerPrefs.txt"), "BEST : 77 : System.Int32");
    EXPECT_TRUE(run.out.empty());
    // The next test shows a start deleting such a file. Here it must stay, so the clean-up may
    // only come after the lock is won.
    EXPECT_TRUE(std::filesystem::exists(leftover)) << "the folder belongs to the other copy";
}

TEST_F(ProgramTest, TemporariesOfASaveCutShortAreRemovedAtTheNextStart) {
    const std::string leftover = temp.dataDir + "/PlayerPrefs.txt.999999999-4.tmp";
    std::ofstream(leftover) << "BEST : 7";
    ProgramRun run = Run({"--headless", "--type", "10", "--seconds", "1"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_FALSE(std::filesystem::exists(leftover));
    // Both streams are joined, so the test does not depend on which of them carries the message.
    const std::string log = run.out + run.err;
    EXPECT_NE(log.find("removed 1 temporary file(s) left by an interrupted save"), std::string::npos) << log;
}

TEST_F(ProgramTest, TheLockGoesWithTheCopyThatHeldIt) {
    ProgramRun run = Run({"--headless", "--type", "10", "--seconds", "1"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // Run has returned the exit code by now, so the child has ended and its lock must be free for
    // this process to take.
    eng::DataFolderLock after(temp.dataDir);
    EXPECT_TRUE(after.held()) << "the finished run let go of the folder";
}

TEST_F(ProgramTest, AnEmptyDataFolderIsAnErrorNotThePlayersOwnFolder) {
    // Not through Run, which would add a second, valid --data-dir after the empty one.
    ProgramRun run = RunProgram({"--headless", "--data-dir", "", "--seconds", "1"}, temp.root);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("--data-dir needs a folder name"), std::string::npos) << run.err;
}

}  // namespace
