#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "CheckerVerdict.h"
#include "ScoreStore.h"

namespace lbserver {

// The daily challenge's board ("Daily"): one ranking per UTC day, of verified scores only. A
// replay enters it when the checker played it to the end as the challenge of its date: the
// checker names the date and the seed it found the game dealt from, and here both are held
// against what the date alone gives (the same header the game computes them with). A day's
// ranking is kept for `keepDays` days after it ends.
class DailyBoard {
public:
    static constexpr const char* BOARD = "Daily";
    static constexpr int DEFAULT_KEEP_DAYS = 30;
    // A game begun before midnight is handed in after it: the day before today still takes one.
    static constexpr int64_t DAYS_LATE_ACCEPTED = 1;

    static bool Is(const std::string& board);
    // "daily:2027-01-02"
    static std::string KeyOfDay(int64_t day);
    static Period PeriodOfDay(int64_t day, int keepDays);
    // Today, yesterday and the day before at `nowSeconds`: the three tabs a read answers.
    static std::array<std::string, 3> TabKeysAt(int64_t nowSeconds);
    // The same for `date` (YYYY-MM-DD) and the two days before it; empty: today's.
    static std::array<std::string, 3> TabKeysUpTo(const std::string& date, int64_t nowSeconds);

    // Why the checked game is not that day's challenge ("" when it is): its date, its seed and
    // its board type must be those of the date.
    static std::string ProblemWith(const CheckerVerdict& verdict);
    // Why the day is too old (or still to come) for a hand-in at `nowSeconds`; "" when it is not.
    static std::string LateProblem(const std::string& date, int64_t nowSeconds);
    // Why a hand-in for a day that already has the player's verified score is not taken: the
    // first game handed in counts, the later ones were practice.
    static std::string PracticeProblem(const std::string& date);
    static std::optional<int64_t> DayOf(const std::string& date);
    // The UTC day (since 1970-01-01) holding `nowSeconds`.
    static int64_t DayAt(int64_t nowSeconds);
};

}  // namespace lbserver
