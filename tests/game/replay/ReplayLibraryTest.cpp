/*
 * Checks how a folder of replay files becomes a list and how one replay is described in a row of
 * text. The fixture gives each test its own folder, Keep and Write put replays or raw bytes there,
 * and Listed reduces the result to file names in list order. The description test changes the time
 * zone of the whole process and has to put it back.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <ctime>
#include <filesystem>
#include <fstream>

#include "replay/ReplayFile.h"
#include "replay/ReplayLibrary.h"
#include "support/TempDataDir.h"

namespace {

// 2027-01-02 14:47:05 UTC.
constexpr int64_t START = 1798901225;

Replay Game(int type, int score, int64_t startTime) {
    Replay r;
    r.gameType = type;
    r.score = score;
    r.startTime = startTime;
    Replay::Segment s;
    s.events.push_back({30, Replay::Kind::DROP, 0, 2, 3});
    r.segments.push_back(s);
    return r;
}

class ReplayLibraryTest : public ::testing::Test {
protected:
    // A failed save ends only Keep, not the test that called it, as ASSERT_TRUE returns from the
    // function it stands in.
    void Keep(const std::string& name, const Replay& r) {
        ASSERT_TRUE(ReplayFile::Save(folder + "/" + name, r));
    }
    void Write(const std::string& name, const std::string& bytes) {
        std::ofstream(folder + "/" + name, std::ios::binary) << bytes;
    }
    std::vector<std::string> Listed(size_t most = ReplayLibrary::MAX_LISTED) {
        std::vector<std::string> names;
        for (const auto& e : ReplayLibrary::List(folder, most))
            names.push_back(std::filesystem::path(e.path).filename().string());
        return names;
    }

    TempDataDir dir{"replay-library"};
    // Has to stay declared after dir, whose root it uses: members are initialised in declaration
    // order.
    std::string folder = dir.root + "/replays";
    void SetUp() override { std::filesystem::create_directories(folder); }
};

TEST_F(ReplayLibraryTest, TheListIsNewestFirstEachGameOnceWithoutDamagedFiles) {
    Keep("last-1.mwr", Game(8, 120, START - 3600));
    Keep("last-0.mwr", Game(10, 900, START));
    Keep("best-10.mwr", Game(10, 900, START));  // the same game as last-0
    Keep("saved-9-x.mwr", Game(9, 40, START - 60));
    std::string damaged = ReplayFile::Write(Game(11, 5, START + 60));
    // The damaged game and notes.txt start later than the others, so either would head the list if
    // it were accepted.
    damaged[damaged.size() / 2] ^= 0x5a;
    Write("last-2.mwr", damaged);
    Write("notes.txt", ReplayFile::Write(Game(8, 1, START + 120)));
    EXPECT_EQ(Listed(), (std::vector<std::string>{"best-10.mwr", "saved-9-x.mwr", "last-1.mwr"}));
    EXPECT_EQ(Listed(2), (std::vector<std::string>{"best-10.mwr", "saved-9-x.mwr"}));
}

TEST_F(ReplayLibraryTest, AnEmptyOrMissingFolderListsNothing) {
    EXPECT_TRUE(Listed().empty());
    EXPECT_TRUE(ReplayLibrary::List(dir.root + "/nowhere").empty());
}

TEST(ReplayLibraryDescribeTest, ARowGivesTheTypeTheScoreAndTheDateInUtcWhateverTheTimeZone) {
    const char* before = getenv("TZ");
    // Copied because setenv may invalidate the pointer from getenv; afterwards that pointer only
    // tells whether TZ was set at all.
    const std::string saved = before ? before : "";
    for (const char* zone : {"UTC", "Pacific/Kiritimati", "America/Los_Angeles"}) {
        SCOPED_TRACE(zone);
        setenv("TZ", zone, 1);
        tzset();
        // At this moment it is already 04:47 the next day in Kiritimati and 06:47 in Los Angeles,
        // so local time would show.
        EXPECT_EQ(ReplayLibrary::Describe(Game(10, 1473, START)), "BIG 10×10 · 1473 · 2027-01-02 14:47 UTC");
        EXPECT_EQ(ReplayLibrary::Describe(Game(9, 0, 0)), "AGAINST TIME · 0 · 1970-01-01 00:00 UTC");
    }
    if (before)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

}  // namespace
