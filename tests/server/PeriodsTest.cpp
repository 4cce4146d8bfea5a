// Period keys and the test clock's time format.
#include <gtest/gtest.h>

#include <optional>

#include "Periods.h"

using lbserver::ParseUtcTime;
using lbserver::PeriodsAt;

// A day's key holds its own date, a week's key the date of its Monday. 2027-01-01 is a Friday, so
// its week is still named after 2026-12-28.
TEST(PeriodsTest, DaysAndMondayWeeksOfUtcTimes) {
    struct Case {
        const char* at;
        const char* day;
        const char* week;
    };
    // The last row has a week that starts before the epoch: 1970-01-01 is a Thursday, so its
    // Monday has a negative time and the division into days must round down.
    const Case cases[] = {
        {"2026-12-23T23:59:59Z", "d:2026-12-23", "w:2026-12-21"},
        {"2026-12-24T00:00:00Z", "d:2026-12-24", "w:2026-12-21"},
        {"2026-12-27T23:59:59Z", "d:2026-12-27", "w:2026-12-21"},  // Sunday ends the week
        {"2026-12-28T00:00:00Z", "d:2026-12-28", "w:2026-12-28"},  // Monday starts one
        {"2027-01-01T08:00:00Z", "d:2027-01-01", "w:2026-12-28"},  // a week across the new year
        {"2028-02-29T12:00:00Z", "d:2028-02-29", "w:2028-02-28"},  // leap day
        {"1970-01-01T00:00:00Z", "d:1970-01-01", "w:1969-12-29"},
    };
    for (const Case& c : cases) {
        std::optional<int64_t> t = ParseUtcTime(c.at);
        // Fatal because *t is read below, and an empty optional must not be dereferenced.
        ASSERT_TRUE(t) << c.at;
        auto periods = PeriodsAt(*t);
        EXPECT_EQ(periods[0].key, c.day) << c.at;
        EXPECT_EQ(periods[1].key, c.week) << c.at;
        EXPECT_EQ(periods[2].key, "all");
        EXPECT_GT(periods[0].expiresAt, *t);
        EXPECT_GT(periods[1].expiresAt, periods[0].expiresAt - 86400 * 8);
        // 0 stands for no expiry, as the all-time period never ends.
        EXPECT_EQ(periods[2].expiresAt, 0);
    }
}

TEST(PeriodsTest, ClockFileTimesInBothFormsAndNothingElse) {
    struct Case {
        const char* text;
        std::optional<int64_t> seconds;
    };
    // The accepted rows all mean the same second. A fraction is dropped, not rounded, and an
    // offset other than zero is refused, not converted.
    const Case cases[] = {
        {"1798502400", 1798502400},
        {" 1798502400\n", 1798502400},
        {"2026-12-29T00:00:00Z", 1798502400},
        {"2026-12-29T00:00:00", 1798502400},
        {"2026-12-29 00:00:00Z", 1798502400},
        {"2026-12-29T00:00:00.750Z", 1798502400},
        {"2026-12-29T00:00:00+00:00", 1798502400},
        {"2026-12-29T00:00:00+02:00", std::nullopt},
        {"2026-13-01T00:00:00Z", std::nullopt},
        {"2026-12-29", std::nullopt},
        {"yesterday", std::nullopt},
        {"", std::nullopt},
        {"-5", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"253402300800", std::nullopt},  // after the year 9999
    };
    for (const Case& c : cases) EXPECT_EQ(ParseUtcTime(c.text), c.seconds) << c.text;
}
