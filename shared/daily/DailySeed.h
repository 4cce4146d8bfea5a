#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The daily challenge's board, from the UTC date alone. The game, the replay checker and the
// leaderboard server all include this one header, so the three can never disagree; it depends
// on nothing but the standard library. Changing any constant here changes every day's game and
// makes every stored daily replay invalid: don't.
//
//   day  = days since 1970-01-01 (proleptic Gregorian calendar, UTC)
//   seed = Mix64(day XOR SALT)   where Mix64 is the 64-bit finaliser below
//   type = TYPE_BY_WEEKDAY[weekday], Monday first
class DailySeed {
public:
    static constexpr uint64_t SALT = 0x4D574441494C5931ull;  // "MWDAILY1"
    static constexpr int64_t SECONDS_PER_DAY = 86400;
    static constexpr int MIN_YEAR = 1970;
    static constexpr int MAX_YEAR = 9999;
    // Game type ids by weekday, Monday first: each of the four types comes back within the
    // week, the 10 x 10 board on Saturday for the longer games of the weekend.
    static constexpr int TYPE_BY_WEEKDAY[7] = {8, 9, 10, 11, 8, 10, 9};

    struct Date {
        int year = MIN_YEAR;
        int month = 1;
        int day = 1;
        bool operator==(const Date&) const = default;
    };

    static constexpr uint64_t Mix64(uint64_t z) {
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    static constexpr uint64_t SeedOfDay(int64_t day) { return Mix64(static_cast<uint64_t>(day) ^ SALT); }
    // 0 = Monday; 1970-01-01 was a Thursday.
    static constexpr int WeekdayOfDay(int64_t day) { return static_cast<int>(((day % 7) + 7 + 3) % 7); }
    static constexpr int TypeOfDay(int64_t day) { return TYPE_BY_WEEKDAY[WeekdayOfDay(day)]; }

    static constexpr bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
    static constexpr int DaysInMonth(int y, int m) {
        constexpr int DAYS[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        return m == 2 && IsLeap(y) ? 29 : DAYS[m - 1];
    }

    // Days since 1970-01-01 of a valid date (the civil-from-days inverse, era by era).
    static constexpr int64_t DayOfDate(const Date& d) {
        const int64_t y = d.month <= 2 ? d.year - 1 : d.year;
        const int64_t era = y / 400;
        const int64_t yoe = y - era * 400;
        const int64_t mp = (d.month + 9) % 12;
        const int64_t doy = (153 * mp + 2) / 5 + d.day - 1;
        const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
        return era * 146097 + doe - 719468;
    }

    static constexpr Date DateOfDay(int64_t day) {
        const int64_t z = day + 719468;
        const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
        const int64_t doe = z - era * 146097;
        const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
        const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
        const int64_t mp = (5 * doy + 2) / 153;
        const int day0 = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
        const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
        const int year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
        return Date{year, month, day0};
    }

    // The UTC day that the instant falls in (floor division: an instant before 1970 is a day < 0).
    static constexpr int64_t DayOfUnixSeconds(int64_t seconds) {
        const int64_t q = seconds / SECONDS_PER_DAY;
        return (seconds % SECONDS_PER_DAY < 0) ? q - 1 : q;
    }

    // "YYYY-MM-DD" exactly (ten characters, a real calendar day, years MIN_YEAR..MAX_YEAR).
    static std::optional<int64_t> ParseDay(std::string_view text) {
        if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
        auto number = [&](size_t from, size_t count) -> int {
            int v = 0;
            for (size_t k = from; k < from + count; ++k) {
                if (text[k] < '0' || text[k] > '9') return -1;
                v = v * 10 + (text[k] - '0');
            }
            return v;
        };
        const Date d{number(0, 4), number(5, 2), number(8, 2)};
        if (d.year < MIN_YEAR || d.year > MAX_YEAR || d.month < 1 || d.month > 12 || d.day < 1 ||
            d.day > DaysInMonth(d.year, d.month))
            return std::nullopt;
        return DayOfDate(d);
    }

    static std::string FormatDay(int64_t day) {
        const Date d = DateOfDay(day);
        char text[16];
        const int y = d.year < 0 ? 0 : d.year % 10000;
        text[0] = static_cast<char>('0' + y / 1000);
        text[1] = static_cast<char>('0' + y / 100 % 10);
        text[2] = static_cast<char>('0' + y / 10 % 10);
        text[3] = static_cast<char>('0' + y % 10);
        text[4] = '-';
        text[5] = static_cast<char>('0' + d.month / 10);
        text[6] = static_cast<char>('0' + d.month % 10);
        text[7] = '-';
        text[8] = static_cast<char>('0' + d.day / 10);
        text[9] = static_cast<char>('0' + d.day % 10);
        return std::string(text, 10);
    }
};
