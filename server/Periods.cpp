/*
 * Converts between epoch seconds and UTC dates, and names the ranking periods a moment falls in.
 * Both directions pass through a count of whole days since 1970-01-01: FloorDiv splits off the
 * day, and CivilFromDays and DaysFromCivil turn day numbers into dates and back. The functions
 * keep no state and read neither the clock nor the local time zone, so equal input gives equal
 * output.
 */
#include "Periods.h"

#include <charconv>
#include <cstdio>

namespace lbserver {

namespace {

constexpr int64_t DAY = 86400;
constexpr int64_t LAST_SECOND = 253402300799;  // 9999-12-31T23:59:59Z: dates keep four digits

// Rounds towards minus infinity where C++ division rounds towards zero: FloorDiv(-1, 86400) is -1,
// so the second before 1970 falls on the day before it and not on day 0.
int64_t FloorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
int64_t DaysFromCivil(int64_t y, int m, int d) {
    // Years run from March here, which puts the leap day last. 1970-01-01 becomes year 1969, era
    // 4, yoe 369, doy 306, doe 135080, and 4 * 146097 + 135080 - 719468 is 0.
    y -= m <= 2;
    int64_t era = FloorDiv(y, 400);
    int64_t yoe = y - era * 400;
    int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, int64_t& y, int& m, int& d) {
    z += 719468;
    int64_t era = FloorDiv(z, 146097);
    int64_t doe = z - era * 146097;
    // Takes out the leap days passed so far, so dividing by 365 gives the right year even on a
    // cycle's last days.
    int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    // mp counts from March as 0, so 10 and 11 are January and February, whose year goes up by one
    // again below.
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = yoe + era * 400 + (m <= 2);
}

std::string DateOfDay(int64_t day) {
    int64_t y = 0;
    int m = 0;
    int d = 0;
    CivilFromDays(day, y, m, d);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04lld-%02d-%02d", static_cast<long long>(y), m, d);
    return buf;
}

bool ReadNumber(std::string_view text, size_t& pos, size_t digits, int64_t& out) {
    if (pos + digits > text.size()) return false;
    std::string_view part = text.substr(pos, digits);
    for (char c : part) {
        if (c < '0' || c > '9') return false;
    }
    std::from_chars(part.data(), part.data() + part.size(), out);
    pos += digits;
    return true;
}

// Leaves pos alone on a mismatch, so ParseIso can try 'T' and then ' ' at the same place.
bool Expect(std::string_view text, size_t& pos, char c) {
    if (pos >= text.size() || text[pos] != c) return false;
    ++pos;
    return true;
}

std::optional<int64_t> ParseIso(std::string_view t) {
    int64_t y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;  // NOLINT: one date, read in order
    size_t p = 0;
    bool ok = ReadNumber(t, p, 4, y) && Expect(t, p, '-') && ReadNumber(t, p, 2, mo) && Expect(t, p, '-') &&
              ReadNumber(t, p, 2, d) && (Expect(t, p, 'T') || Expect(t, p, ' ')) && ReadNumber(t, p, 2, h) &&
              Expect(t, p, ':') && ReadNumber(t, p, 2, mi) && Expect(t, p, ':') && ReadNumber(t, p, 2, s);
    if (!ok || y < 1970 || mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 60)
        return std::nullopt;
    // Fractions are skipped, not rounded: 05.9 counts as second 5.
    if (p < t.size() && t[p] == '.') {
        ++p;
        while (p < t.size() && t[p] >= '0' && t[p] <= '9') ++p;
    }
    std::string_view rest = t.substr(p);
    if (!rest.empty() && rest != "Z" && rest != "+00:00") return std::nullopt;
    return DaysFromCivil(y, static_cast<int>(mo), static_cast<int>(d)) * DAY + h * 3600 + mi * 60 + s;
}

std::string_view Trim(std::string_view t) {
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t' || t.front() == '\n' || t.front() == '\r')) {
        t.remove_prefix(1);
    }
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t' || t.back() == '\n' || t.back() == '\r')) {
        t.remove_suffix(1);
    }
    return t;
}

}  // namespace

std::array<Period, 3> PeriodsAt(int64_t epochSeconds) {
    int64_t day = FloorDiv(epochSeconds, DAY);
    // 1970-01-01 was a Thursday: day 4 of the week counted from Monday 0.
    int64_t weekday = (day + 3) - FloorDiv(day + 3, 7) * 7;
    int64_t monday = day - weekday;
    // The day 2026-12-25 expires at 2026-12-28T00:00:00Z; its week, begun on Monday 2026-12-21,
    // expires at 2027-01-04T00:00:00Z.
    return {Period{"d:" + DateOfDay(day), (day + 1) * DAY + DAY_KEPT_AFTER_END},
            Period{"w:" + DateOfDay(monday), (monday + 7) * DAY + WEEK_KEPT_AFTER_END}, Period{"all", 0}};
}

std::string UtcDate(int64_t epochSeconds) {
    return DateOfDay(FloorDiv(epochSeconds, DAY));
}

std::string UtcTimestamp(int64_t epochSeconds) {
    int64_t secs = epochSeconds - FloorDiv(epochSeconds, DAY) * DAY;
    char buf[32];
    std::snprintf(buf, sizeof buf, "T%02d:%02d:%02dZ", static_cast<int>(secs / 3600),
                  static_cast<int>(secs / 60 % 60), static_cast<int>(secs % 60));
    return UtcDate(epochSeconds) + buf;
}

std::optional<int64_t> ParseUtcTime(std::string_view text) {
    std::string_view t = Trim(text);
    if (t.empty() || t.size() > 40) return std::nullopt;
    bool digitsOnly = true;
    for (char c : t) digitsOnly = digitsOnly && c >= '0' && c <= '9';
    if (digitsOnly) {
        int64_t value = 0;
        auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
        // Digits that overflow int64_t are refused through ec, later times than year 9999 by the
        // bound.
        if (ec != std::errc() || ptr != t.data() + t.size() || value > LAST_SECOND) return std::nullopt;
        return value;
    }
    return ParseIso(t);
}

}  // namespace lbserver
