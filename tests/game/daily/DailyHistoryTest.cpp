/*
 * Exercises the record of finished days: their scores, places and streaks, the rule that a day's
 * first result stands, the text form and the size limit. Dates are turned into day numbers, so
 * neighbouring days differ by one even across months and years. Serialize followed by Parse takes
 * the place of a restart, and no files are involved.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "daily/DailyHistory.h"
#include "shared/daily/DailySeed.h"

namespace {

int64_t Day(const char* text) {
    return DailySeed::ParseDay(text).value_or(-1);
}

// Every day gets the same score, as streaks depend only on which days are present.
DailyHistory Played(std::initializer_list<const char*> days) {
    DailyHistory h;
    for (const char* d : days) h.RecordFinished(Day(d), 100);
    return h;
}

TEST(DailyHistory, StreaksCountDaysPlayedInARow) {
    struct Case {
        const char* name;
        std::initializer_list<const char*> days;
        const char* today;
        int current;
        int longest;
    };
    // The current streak may end today or yesterday, so a player does not lose it before having
    // played today. With 12-30 and 12-31 played and today 01-02, neither today nor 01-01 is there:
    // the current streak is 0 while the longest stays 2.
    const Case cases[] = {
        {"nothing played", {}, "2027-01-02", 0, 0},
        {"today only", {"2027-01-02"}, "2027-01-02", 1, 1},
        {"not yet today keeps yesterday's run", {"2026-12-31", "2027-01-01"}, "2027-01-02", 2, 2},
        {"a day missed ends the run", {"2026-12-30", "2026-12-31"}, "2027-01-02", 0, 2},
        {"across the year's end",
         {"2026-12-30", "2026-12-31", "2027-01-01", "2027-01-02"},
         "2027-01-02",
         4,
         4},
        {"the longest run is an older one",
         {"2026-11-01", "2026-11-02", "2026-11-03", "2027-01-01", "2027-01-02"},
         "2027-01-02",
         2,
         3},
        {"across a leap day", {"2028-02-28", "2028-02-29", "2028-03-01"}, "2028-03-01", 3, 3},
    };
    for (const Case& c : cases) {
        const DailyHistory h = Played(c.days);
        EXPECT_EQ(h.CurrentStreak(Day(c.today)), c.current) << c.name;
        EXPECT_EQ(h.LongestStreak(), c.longest) << c.name;
    }
}

TEST(DailyHistory, TheFirstFinishedGameOfADayCountsAndLaterOnesChangeNothing) {
    DailyHistory h;
    EXPECT_TRUE(h.RecordFinished(Day("2027-01-02"), 340));
    EXPECT_FALSE(h.RecordFinished(Day("2027-01-02"), 9000));
    EXPECT_TRUE(h.RecordFinished(Day("2027-01-03"), 12));
    // Find gives null for a day without a result, so this must hold before the score is read.
    ASSERT_NE(h.Find(Day("2027-01-02")), nullptr);
    EXPECT_EQ(h.Find(Day("2027-01-02"))->score, 340);
    // And so after a restart: the store's text read back.
    DailyHistory read = DailyHistory::Parse(h.Serialize());
    // The parsed copy must refuse the second result as well, or a restart would let a better score
    // replace the first.
    EXPECT_FALSE(read.RecordFinished(Day("2027-01-02"), 9000));
    EXPECT_EQ(read.Find(Day("2027-01-02"))->score, 340);
}

TEST(DailyHistory, PlacesAndScoresSurviveTheStoreAndDamagedEntriesAreDropped) {
    DailyHistory h = Played({"2027-01-01", "2027-01-02"});
    h.SetPlace(Day("2027-01-02"), 7);
    h.SetPlace(Day("2027-01-05"), 3);  // a day not played gets no place
    const DailyHistory back = DailyHistory::Parse(h.Serialize());
    EXPECT_EQ(back.Days(), h.Days());
    EXPECT_EQ(back.Find(Day("2027-01-02"))->place, 7);
    EXPECT_EQ(back.Find(Day("2027-01-05")), nullptr);

    // An entry is date, score and place. Only the first and the last survive; dropped are a date
    // that does not exist, a negative score, a missing field, plain text, an empty entry, a score
    // too large for 32 bits and a surplus field. One bad entry does not cost the others.
    const DailyHistory damaged = DailyHistory::Parse(
        "2027-01-01:5:0;2027-02-30:5:0;2027-01-03:-4:0;2027-01-04:5;x;;2027-01-06:99999999999:0;"
        "2027-01-07:8:2:1;2027-01-08:9:3");
    ASSERT_EQ(damaged.Days().size(), 2u) << damaged.Serialize();
    EXPECT_EQ(damaged.Find(Day("2027-01-08"))->place, 3);
}

TEST(DailyHistory, OnlyTheNewestDaysAreKept) {
    DailyHistory h;
    const int64_t first = Day("2025-01-01");
    // Goes 50 days past the limit, one result a day, so exactly the 50 oldest must go and the
    // earliest day left is first + 50.
    for (int64_t d = first; d < first + static_cast<int64_t>(DailyHistory::MAX_DAYS) + 50; ++d)
        h.RecordFinished(d, 1);
    EXPECT_EQ(h.Days().size(), DailyHistory::MAX_DAYS);
    EXPECT_EQ(h.Days().begin()->first, first + 50);
}

}  // namespace
