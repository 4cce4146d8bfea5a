#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lbserver {

// One ranking period a score counts for.
struct Period {
    std::string key;        // "d:2026-12-25" (UTC day), "w:2026-12-21" (UTC week from its Monday), "all"
    int64_t expiresAt = 0;  // epoch seconds after which its ranks may be dropped; 0 = kept for ever
};

// Ranks of a finished day or week stay a little longer, so a late reader still sees them.
constexpr int64_t DAY_KEPT_AFTER_END = 2 * 86400;
constexpr int64_t WEEK_KEPT_AFTER_END = 7 * 86400;

// Today, this week and all time at `epochSeconds`, in the order of the tabs.
std::array<Period, 3> PeriodsAt(int64_t epochSeconds);

// "2026-12-25" for the UTC day holding `epochSeconds`.
std::string UtcDate(int64_t epochSeconds);

// "2026-12-25T04:05:06Z".
std::string UtcTimestamp(int64_t epochSeconds);

// Epoch seconds from "1798000000" or an ISO-8601 UTC time "2026-12-25T00:00:00Z" (fractions and
// a "+00:00" offset accepted, the "Z" optional). None for anything else.
std::optional<int64_t> ParseUtcTime(std::string_view text);

}  // namespace lbserver
