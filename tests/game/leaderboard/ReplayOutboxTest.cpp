/*
 * Checks a folder of replays waiting on disk, where each entry is a board and a score. Put adds an
 * entry, Waiting lists them, Read returns the bytes and Done removes one. The state lives in the
 * files, so a second object on the same folder finds what the first one left.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "leaderboard/ReplayOutbox.h"
#include "support/TempDataDir.h"

namespace {

using Entry = ReplayOutbox::Entry;

class ReplayOutboxTest : public ::testing::Test {
protected:
    void Drop(const std::string& name, const std::string& bytes = "x") {
        std::filesystem::create_directories(folder);
        std::ofstream(folder + "/" + name) << bytes;
    }
    // Members are built in this order: the path needs temp, and the outbox needs the path.
    TempDataDir temp{"outbox"};
    std::string folder = temp.dataDir + "/replays/outbox";
    ReplayOutbox outbox{folder};
};

}  // namespace

TEST_F(ReplayOutboxTest, ANewerBestOfABoardReplacesTheOneWaitingAndOtherBoardsKeepTheirs) {
    ASSERT_TRUE(outbox.Put({10, 500}, "first"));
    ASSERT_TRUE(outbox.Put({8, 70}, "other board"));
    ASSERT_TRUE(outbox.Put({10, 900}, "better"));
    EXPECT_EQ(outbox.Waiting(), (std::vector<Entry>{{8, 70}, {10, 900}}));
    EXPECT_EQ(outbox.Read({10, 900}), "better");
    EXPECT_EQ(outbox.Read({10, 500}), std::nullopt);
    outbox.Done({10, 900});
    EXPECT_EQ(outbox.Waiting(), (std::vector<Entry>{{8, 70}}));
    EXPECT_EQ(ReplayOutbox(folder).Read({8, 70}), "other board") << "another run finds it";
}

TEST_F(ReplayOutboxTest, FilesTheGameDidNotWriteAreNeitherListedNorRead) {
    for (const char* name :
         {"x.mwr", "10-.mwr", "-10-5.mwr", "10-5.txt", "10-5.mwr.tmp", "10_5.mwr", "10-5-6.mwr"})
        Drop(name);
    // The name is well formed, so Waiting lists it; Read refuses it for being one byte over the
    // limit.
    Drop("9-1.mwr", std::string(ReplayOutbox::MAX_REPLAY_BYTES + 1, 'x'));
    EXPECT_EQ(outbox.Waiting(), (std::vector<Entry>{{9, 1}}));
    EXPECT_EQ(outbox.Read({9, 1}), std::nullopt) << "larger than any replay";
    EXPECT_FALSE(outbox.Put({10, 1}, std::string(ReplayOutbox::MAX_REPLAY_BYTES + 1, 'x')));
    // The limit is inclusive: exactly MAX_REPLAY_BYTES is still accepted.
    EXPECT_TRUE(outbox.Put({10, 1}, std::string(ReplayOutbox::MAX_REPLAY_BYTES, 'x')));
}
