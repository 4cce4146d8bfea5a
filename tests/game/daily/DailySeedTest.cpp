#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <set>
#include <string>

#include "config/GameType.h"
#include "daily/DailyClock.h"
#include "shared/daily/DailySeed.h"

namespace {

constexpr int64_t DAY = DailySeed::SECONDS_PER_DAY;

int64_t Day(const char* text) {
    const std::optional<int64_t> d = DailySeed::ParseDay(text);
    EXPECT_TRUE(d.has_value()) << text;
    return d.value_or(0);
}

// The standard library's own calendar, to check ours against.
int64_t ChronoDay(int y, unsigned m, unsigned d) {
    using namespace std::chrono;
    return sys_days(year_month_day(year(y), month(m), day(d))).time_since_epoch().count();
}

TEST(DailySeed, DaysAgreeWithTheStandardCalendarOverFourCenturies) {
    for (int64_t day = 0; day < 146097 + 366; day += 1) {
        const DailySeed::Date d = DailySeed::DateOfDay(day);
        ASSERT_EQ(ChronoDay(d.year, static_cast<unsigned>(d.month), static_cast<unsigned>(d.day)), day);
        ASSERT_EQ(DailySeed::DayOfDate(d), day);
        ASSERT_EQ(DailySeed::ParseDay(DailySeed::FormatDay(day)), day) << DailySeed::FormatDay(day);
    }
}

TEST(DailySeed, TheUtcDayOfAnInstantChangesExactlyAtMidnight) {
    struct Case {
        const char* at;
        int64_t secondsIntoDay;
        const char* expected;
    };
    const Case cases[] = {
        {"2027-01-02", 0, "2027-01-02"},
        {"2027-01-02", DAY - 1, "2027-01-02"},
        {"2027-01-02", DAY, "2027-01-03"},
        {"2026-12-31", DAY - 10, "2026-12-31"},  // the year's end
        {"2026-12-31", DAY, "2027-01-01"},
        {"2028-02-28", DAY, "2028-02-29"},  // a leap day
        {"2100-02-28", DAY, "2100-03-01"},  // a century without one
        {"9999-12-31", DAY - 1, "9999-12-31"},
        {"1970-01-01", -1, "1969-12-31"},  // floor, not truncation, before the epoch
    };
    for (const Case& c : cases) {
        const int64_t seconds = Day(c.at) * DAY + c.secondsIntoDay;
        EXPECT_EQ(DailySeed::FormatDay(DailySeed::DayOfUnixSeconds(seconds)), c.expected)
            << c.at << " + " << c.secondsIntoDay << " s";
    }
}

TEST(DailySeed, WeekdaysPickTheTypesInTurnAndEveryTypeComesBackEachWeek) {
    // 2027-01-04 is a Monday.
    const int64_t monday = Day("2027-01-04");
    EXPECT_EQ(DailySeed::WeekdayOfDay(monday), 0);
    EXPECT_EQ(DailySeed::WeekdayOfDay(Day("1970-01-01")), 3);  // a Thursday
    EXPECT_EQ(DailySeed::WeekdayOfDay(Day("9999-12-31")), 4);  // a Friday
    std::set<int> week;
    for (int k = 0; k < 7; ++k) {
        const int type = DailySeed::TypeOfDay(monday + k);
        EXPECT_NE(GameType::Find(type), nullptr) << type;
        EXPECT_EQ(type, DailySeed::TypeOfDay(monday + k + 7 * 5200));
        EXPECT_NE(type, DailySeed::TypeOfDay(monday + k - 1)) << "two days running";
        week.insert(type);
    }
    EXPECT_EQ(week.size(), GameType::All().size());
}

// Every stored daily replay and every server checks against these numbers: a change to the
// function is a change to every day's game. (The figure was computed apart from this code, from the
// formula in the header.)
TEST(DailySeed, SeedsAreStableAndDifferFromDayToDay) {
    EXPECT_EQ(DailySeed::SeedOfDay(Day("2027-01-02")), 0xde5ef02fd4012c97ull);
    EXPECT_EQ(DailySeed::SeedOfDay(Day("1970-01-01")), DailySeed::Mix64(DailySeed::SALT));
    std::set<uint64_t> seeds;
    const int64_t from = Day("2026-12-25");
    for (int64_t d = from; d < from + 3660; ++d) seeds.insert(DailySeed::SeedOfDay(d));
    EXPECT_EQ(seeds.size(), 3660u);
}

TEST(DailySeed, OnlyRealDatesInTheExactFormatAreRead) {
    for (const char* bad : {"", "2027-1-02", "2027-01-2", "2027/01/02", "2027-02-29", "2027-13-01",
                            "2027-00-10", "2027-04-31", "1969-12-31", "10000-01-01", " 2027-01-02",
                            "2027-01-02 ", "2O27-01-02", "+027-01-02", "2027-01-0\xff"})
        EXPECT_FALSE(DailySeed::ParseDay(bad).has_value()) << bad;
    for (const char* good : {"2028-02-29", "2000-02-29", "1970-01-01", "9999-12-31"})
        EXPECT_EQ(DailySeed::FormatDay(Day(good)), good);
}

// The clock of a player far east or far west of Greenwich: the day is the UTC day.
class TimeZoneScope {
public:
    explicit TimeZoneScope(const char* tz) {
        if (const char* old = std::getenv("TZ")) saved = old, had = true;
        ::setenv("TZ", tz, 1);
        ::tzset();
    }
    ~TimeZoneScope() {
        if (had)
            ::setenv("TZ", saved.c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
        DailyClock::SetSource({});
    }

private:
    std::string saved;
    bool had = false;
};

TEST(DailyClock, TheDayIsTheUtcDayInTimeZonesFarFromUtc) {
    const int64_t lateInTheDay = Day("2027-01-02") * DAY + 23 * 3600 + 30 * 60;  // 23:30 UTC
    const int64_t earlyInTheDay = Day("2027-01-02") * DAY + 30 * 60;             // 00:30 UTC
    for (const char* tz :
         {"Pacific/Kiritimati", "Etc/GMT-14", "Pacific/Pago_Pago", "Etc/GMT+12", "<+14>-14", "UTC"}) {
        TimeZoneScope zone(tz);
        for (int64_t at : {lateInTheDay, earlyInTheDay}) {
            DailyClock::SetSource([at] { return at; });
            EXPECT_EQ(DailySeed::FormatDay(DailyClock::Today()), "2027-01-02") << tz;
        }
    }
}

TEST(DailyClock, TheRealClockIsReadInUtc) {
    // At any hour the local date differs from the UTC date in one of these two zones.
    for (const char* tz : {"Etc/GMT-14", "Etc/GMT+12"}) {
        TimeZoneScope zone(tz);
        auto utcDay = [](std::time_t t) {
            std::tm utc{};
            ::gmtime_r(&t, &utc);
            return DailySeed::DayOfDate({utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday});
        };
        const std::time_t before = std::time(nullptr);
        const int64_t today = DailyClock::Today();
        const std::time_t after = std::time(nullptr);
        // The readings may straddle a midnight: the day of either side is right.
        EXPECT_TRUE(today == utcDay(before) || today == utcDay(after))
            << tz << ": " << DailySeed::FormatDay(today);
    }
}

}  // namespace
