// The executable as a player or a script starts it: the README's example, a second copy on
// the same data folder, a command line without its data folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/platform/DataFolderLock.h"
#include "support/ChildProcess.h"
#include "support/TempDataDir.h"

namespace {

// The first JSON block after "Script:" in the README.
std::string ReadmeScript() {
    const std::string readme = ReadWhole(std::string(MIRROWEN_SOURCE_DIR) + "/README.md");
    const size_t script = readme.find("Script:");
    const size_t begin = readme.find("```json\n", script);
    const size_t end = readme.find("```", begin + 8);
    if (script == std::string::npos || begin == std::string::npos || end == std::string::npos) return "";
    return readme.substr(begin + 8, end - begin - 8);
}

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(temp.root.empty());
        std::filesystem::create_directories(temp.dataDir);
    }
    std::vector<std::string> Folders() const {
        return {"--data-dir", temp.dataDir, "--cache-dir", temp.cacheDir};
    }
    ProgramRun Run(std::vector<std::string> args) const {
        for (const std::string& a : Folders()) args.push_back(a);
        return RunProgram(args, temp.root);
    }
    TempDataDir temp{"program"};
};

TEST_F(ProgramTest, TheReadmeExampleDropsItsPieceAndQuitsWithTheGameSaved) {
    const std::string script = ReadmeScript();
    ASSERT_FALSE(script.empty());
    std::ofstream(temp.root + "/play.json") << script;
    const std::string dump = temp.root + "/state.json";
    ProgramRun run = Run(
        {"--headless", "--type", "10", "--seed", "7", "--script", temp.root + "/play.json", "--dump", dump});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    nlohmann::json out = nlohmann::json::parse(ReadWhole(dump), nullptr, false);
    ASSERT_TRUE(out.is_object());
    ASSERT_EQ(out["marks"].size(), 1u);
    const nlohmann::json& after = out["marks"][0]["state"];
    EXPECT_EQ(after["tray"].size(), 2u) << "the middle piece left the tray";
    EXPECT_GT(after["score"].get<int>(), 0);
    EXPECT_EQ(out["final"]["flags"]["idPopup"], 1) << "the back key opened the settings afterwards";
    const std::string store = ReadWhole(temp.dataDir + "/PlayerPrefs.txt");
    EXPECT_NE(store.find("MapData : {"), std::string::npos) << "quitting saved the game in progress";
}

TEST_F(ProgramTest, ASecondCopyOnTheSameDataFolderSaysSoAndTouchesNothing) {
    std::ofstream(temp.dataDir + "/PlayerPrefs.txt") << "BEST : 77 : System.Int32";
    const std::string leftover = temp.dataDir + "/PlayerPrefs.txt.999999999-0.tmp";
    std::ofstream(leftover) << "BEST : 7";
    eng::DataFolderLock first(temp.dataDir);  // the copy already running
    ASSERT_TRUE(first.held()) << first.error();
    ProgramRun run = Run({"--headless", "--type", "10", "--seconds", "3"});
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_NE(run.err.find("Another copy of the game is already using"), std::string::npos) << run.err;
    EXPECT_EQ(ReadWhole(temp.dataDir + "/PlayerPrefs.txt"), "BEST : 77 : System.Int32");
    EXPECT_TRUE(run.out.empty());
    EXPECT_TRUE(std::filesystem::exists(leftover)) << "the folder belongs to the other copy";
}

TEST_F(ProgramTest, TemporariesOfASaveCutShortAreRemovedAtTheNextStart) {
    const std::string leftover = temp.dataDir + "/PlayerPrefs.txt.999999999-4.tmp";
    std::ofstream(leftover) << "BEST : 7";
    ProgramRun run = Run({"--headless", "--type", "10", "--seconds", "1"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_FALSE(std::filesystem::exists(leftover));
    const std::string log = run.out + run.err;
    EXPECT_NE(log.find("removed 1 temporary file(s) left by an interrupted save"), std::string::npos) << log;
}

TEST_F(ProgramTest, TheLockGoesWithTheCopyThatHeldIt) {
    ProgramRun run = Run({"--headless", "--type", "10", "--seconds", "1"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    eng::DataFolderLock after(temp.dataDir);
    EXPECT_TRUE(after.held()) << "the finished run let go of the folder";
}

TEST_F(ProgramTest, AnEmptyDataFolderIsAnErrorNotThePlayersOwnFolder) {
    ProgramRun run = RunProgram({"--headless", "--data-dir", "", "--seconds", "1"}, temp.root);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("--data-dir needs a folder name"), std::string::npos) << run.err;
}

}  // namespace
