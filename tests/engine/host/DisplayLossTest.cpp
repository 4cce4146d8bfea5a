#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/host/DisplayLoss.h"
#include "engine/platform/FileIO.h"
#include "engine/platform/FileWriter.h"

using namespace eng;

namespace {

std::string TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "mw-loss-XXXXXX").string();
    return ::mkdtemp(pattern.data()) ? pattern : std::string();
}

}  // namespace

// The end of a lost display, in a child process: the game's save runs, a write it handed to
// the background writer lands whole before the process goes, and the one log line says what
// happened, with the documented exit code.
TEST(DisplayLossDeathTest, TheSaveAndItsBackgroundWriteFinishBeforeTheExit) {
    const std::string folder = TempFolder();
    ASSERT_FALSE(folder.empty());
    const std::string saved = folder + "/saved.txt";
    // Large enough that an exit not waiting for the writer would cut it off.
    const std::string record(8 << 20, 'r');
    EXPECT_EXIT(
        {
            DisplayLoss loss(nullptr, [&] { FileWriter::Post(saved, record); });
            DisplayLoss::End("the display connection was lost");
        },
        ::testing::ExitedWithCode(DisplayLoss::EXIT_CODE),
        "\\[error\\] host: the display connection was lost; the game in progress was saved; exiting with "
        "code 4");
    std::string text;
    EXPECT_TRUE(ReadFileLimited(saved, text, record.size() + 1) == ReadStatus::Ok);
    EXPECT_TRUE(text == record) << "the saved record is " << text.size() << " bytes, not " << record.size();
    std::filesystem::remove_all(folder);
}

// Once the window loop is over there is nothing left to save, and the loss still ends cleanly.
TEST(DisplayLossDeathTest, ALossAfterTheWindowLoopSavesNothing) {
    EXPECT_EXIT(
        {
            bool saved = false;
            {
                DisplayLoss loss(nullptr, [&] { saved = true; });
            }
            DisplayLoss::End("the display refused a request (X error 3, request 2.0)");
        },
        ::testing::ExitedWithCode(DisplayLoss::EXIT_CODE),
        "host: the display refused a request \\(X error 3, request 2.0\\); exiting with code 4");
}
