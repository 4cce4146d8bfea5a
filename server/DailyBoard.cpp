/*
 * Maps dates to the daily board's ranking keys and expiry times, and decides whether a replay may
 * enter. Dates become whole UTC day numbers first, so neighbouring days and lateness are plain
 * integer arithmetic. The checks return a reason, or an empty string when they find nothing wrong,
 * and keep no state.
 */
#include "DailyBoard.h"

#include <cinttypes>
#include <cstdio>

#include "daily/DailySeed.h"

namespace lbserver {

namespace {

constexpr const char* KEY_PREFIX = "daily:";

// Zero-padded to 16 lower-case digits, because ProblemWith compares seeds as text: seed 255 gives
// 00000000000000ff.
std::string SeedText(uint64_t seed) {
    char text[24];
    std::snprintf(text, sizeof text, "%016" PRIx64, seed);
    return text;
}

}  // namespace

bool DailyBoard::Is(const std::string& board) {
    return board == BOARD;
}

std::string DailyBoard::KeyOfDay(int64_t day) {
    return KEY_PREFIX + DailySeed::FormatDay(day);
}

// The second member is the expiry, counted from the day's end: day 100 with keepDays 30 ends as
// day 101 starts and expires as day 131 starts.
Period DailyBoard::PeriodOfDay(int64_t day, int keepDays) {
    const int64_t end = (day + 1) * DailySeed::SECONDS_PER_DAY;
    return {KeyOfDay(day), end + int64_t{keepDays} * DailySeed::SECONDS_PER_DAY};
}

std::array<std::string, 3> DailyBoard::TabKeysAt(int64_t nowSeconds) {
    const int64_t today = DailySeed::DayOfUnixSeconds(nowSeconds);
    return {KeyOfDay(today), KeyOfDay(today - 1), KeyOfDay(today - 2)};
}

std::array<std::string, 3> DailyBoard::TabKeysUpTo(const std::string& date, int64_t nowSeconds) {
    const std::optional<int64_t> day = DayOf(date);
    // Any date that does not parse falls back to today's tabs rather than failing.
    if (!day) return TabKeysAt(nowSeconds);
    return {KeyOfDay(*day), KeyOfDay(*day - 1), KeyOfDay(*day - 2)};
}

int64_t DailyBoard::DayAt(int64_t nowSeconds) {
    return DailySeed::DayOfUnixSeconds(nowSeconds);
}

std::optional<int64_t> DailyBoard::DayOf(const std::string& date) {
    return DailySeed::ParseDay(date);
}

std::string DailyBoard::ProblemWith(const CheckerVerdict& verdict) {
    // The date comes first because the expected seed and type are both derived from it.
    const std::optional<int64_t> day = DayOf(verdict.daily);
    if (!day) return "the replay is not a daily challenge";
    if (verdict.seed != SeedText(DailySeed::SeedOfDay(*day)))
        return "the replay was not dealt from the seed of " + verdict.daily;
    if (verdict.type != DailySeed::TypeOfDay(*day))
        return "the replay is not on the board of " + verdict.daily;
    return "";
}

std::string DailyBoard::LateProblem(const std::string& date, int64_t nowSeconds) {
    const std::optional<int64_t> day = DayOf(date);
    const int64_t today = DailySeed::DayOfUnixSeconds(nowSeconds);
    if (!day) return "the replay is not a daily challenge";
    if (*day > today) return "the daily challenge of " + date + " has not begun";
    // With today as day 100, days 99 and 100 pass, 98 is over and 101 has not begun.
    if (*day < today - DAYS_LATE_ACCEPTED) return "the daily challenge of " + date + " is over";
    return "";
}

std::string DailyBoard::PracticeProblem(const std::string& date) {
    return "the daily challenge of " + date +
           " already has this player's score: only the first game handed in counts, this one was practice";
}

}  // namespace lbserver
