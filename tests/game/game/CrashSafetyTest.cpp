// A child process plays and saves; it is killed with SIGKILL at random instants, or once it
// rests after a few drops. After every kill the store must load without a warning, hold one
// of the versions the child wrote, and give back the game as it was after the last drop the
// child saw saved.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/core/Random.h"
#include "engine/platform/Application.h"
#include "game/SavedGame.h"
#include "game/game/FlowFixture.h"
#include "support/ChildProcess.h"
#include "support/TempDataDir.h"

namespace {

using Utilities::PlayerPrefs;

void Append(const std::string& path, const std::string& line) {
    std::ofstream(path, std::ios::app) << line << "\n" << std::flush;
}

// A drop that fits somewhere, or false when none does.
bool FindMove(FlowFixture& f, Block*& piece, int& i, int& j) {
    for (Block* b : f.tray())
        for (i = 0; i < Data::MATRIX_N; ++i)
            for (j = 0; j < Data::MATRIX_N; ++j)
                if (!f.cells().IsActiveCell(i, j) && b->CheckAbilitiInMatrixBlock(i, j)) {
                    piece = b;
                    return true;
                }
    return false;
}

// The child: plays type 10 in `dir`, logging "dropping k" before drop k and "done k SCORE
// ENDED" once the store holds its record (copied to rec-k.json). After `restAfter` drops (if
// not 0) it logs "resting" and does nothing more; either way it waits to be killed.
[[noreturn]] void PlayUntilKilled(const std::string& dir, uint64_t seed, int restAfter) {
    {
        FlowFixture f(10, seed);
        eng::Application::SetDataPaths(dir + "/data", dir + "/cache");
        f.Restart();
        f.OpenTray();
        Append(dir + "/log.txt", "ready");
        int drops = 0;
        for (int k = 0;; ++k) {
            Block* piece = nullptr;
            int i = 0, j = 0;
            if (Data::isGameOver || !FindMove(f, piece, i, j)) {
                // A fast machine ends games before the kill comes: start another, so every kill
                // lands during play. The restart deletes the record.
                f.Restart();
                f.OpenTray();
                PlayerPrefs::Flush();
                Append(dir + "/log.txt", "restart");
                continue;
            }
            Append(dir + "/log.txt", "dropping " + std::to_string(k));
            f.DragTo(piece, i, j);
            f.host.RunFor(Manager::BLOCKS_IN_TIME + 0.1f);
            PlayerPrefs::Flush();  // waits for the write made off the frame
            std::ofstream(dir + "/rec-" + std::to_string(k) + ".json")
                << PlayerPrefs::GetString("MapData", "");
            // The score and whether the game ended, as the player saw them.
            Append(dir + "/log.txt", "done " + std::to_string(k) + " " + std::to_string(f.manager().score) +
                                         " " + (Data::isGameOver ? "1" : "0"));
            if (++drops == restAfter) {
                Append(dir + "/log.txt", "resting");
                for (;;) ::pause();
            }
        }
    }
}

std::vector<std::string> Lines(const std::string& path) {
    std::istringstream in(ReadWhole(path));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

bool WaitForLine(const std::string& path, const std::string& line, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        for (const std::string& l : Lines(path))
            if (l == line) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

std::string Normal(const std::string& record) {
    GameData d;
    std::string error;
    return GameData::FromJson(record, d, error) ? d.ToJson() : "unreadable: " + record;
}

TEST(CrashSafety, AKilledGameAlwaysComesBackAsItsLastSavedDrop) {
    TempDataDir temp("crash");
    ASSERT_FALSE(temp.root.empty());
    eng::Random::InitState(20261225);
    int killedMidGame = 0;
    const int trials = 24;
    for (int trial = 0; trial < trials; ++trial) {
        const std::string dir = temp.root + "/trial" + std::to_string(trial);
        std::filesystem::create_directories(dir + "/data");
        // A third of the kills come once the child has made a few drops and rests, so that
        // some certainly find a finished drop, which must then be the game that comes back.
        const int restAfter = trial % 3 == 0 ? eng::Random::Range(1, 6) : 0;
        const pid_t child = ::fork();
        if (child == 0) PlayUntilKilled(dir, 100 + trial, restAfter);
        bool waited = WaitForLine(dir + "/log.txt", "ready", 60);
        if (waited && restAfter > 0)
            waited = WaitForLine(dir + "/log.txt", "resting", 60);
        else if (waited)
            std::this_thread::sleep_for(std::chrono::duration<double>(eng::Random::Range(0.0f, 1.5f)));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        ASSERT_TRUE(waited) << "trial " << trial;

        std::vector<std::string> log = Lines(dir + "/log.txt");
        if (log.back() == "resting") log.pop_back();
        const std::string last = log.back();
        eng::Application::SetDataPaths(dir + "/data", dir + "/cache");
        LogCapture warnings;
        PlayerPrefs::Reset();
        const std::string stored = PlayerPrefs::GetString("MapData", "");
        EXPECT_TRUE(warnings.warnings.empty()) << "trial " << trial << ": " << warnings.warnings.front();
        std::string error;
        GameData restored;
        if (!stored.empty()) {
            EXPECT_TRUE(GameData::FromJson(stored, restored, error) &&
                        restored.Validate(10, 1000, Manager::JEWEL_COUNT, error))
                << "trial " << trial << ": " << error;
        }
        if (last.rfind("done ", 0) == 0) {
            std::istringstream done(last.substr(5));
            int k = 0, score = 0, ended = 0;
            done >> k >> score >> ended;
            EXPECT_EQ(Normal(stored), Normal(ReadWhole(dir + "/rec-" + std::to_string(k) + ".json")))
                << "trial " << trial << " after " << last;
            // A game still under way is there, with the score after that drop; an ended one is gone.
            EXPECT_EQ(stored.empty(), ended == 1) << "trial " << trial << " after " << last;
            if (!ended) {
                EXPECT_EQ(restored.score, score) << "trial " << trial << " after " << last;
            }
            ++killedMidGame;
        } else if (last == "restart") {
            EXPECT_TRUE(stored.empty())
                << "trial " << trial << ": a new game has no record before its first drop";
            ++killedMidGame;
        } else if (last.rfind("dropping ", 0) == 0) {
            // The drop under way may or may not have been written (or, ending the game, have
            // deleted the record); the one before it was written.
            const int k = std::stoi(last.substr(9));
            const std::string before =
                k == 0 ? "" : ReadWhole(dir + "/rec-" + std::to_string(k - 1) + ".json");
            GameData older;
            // A drop that ended the game deleted the record; any other newer record is no older.
            if (!stored.empty() && Normal(stored) != Normal(before) &&
                GameData::FromJson(before, older, error)) {
                EXPECT_GE(restored.score, older.score) << "trial " << trial << " during drop " << k;
            }
            ++killedMidGame;
        }
        PlayerPrefs::Reset();
    }
    EXPECT_EQ(killedMidGame, trials) << "every kill lands during play";
}

}  // namespace
