#pragma once
#include <cstdint>
#include <functional>

// The wall clock the daily challenge reads, in UTC seconds. Never the machine's local time:
// the day is the UTC day wherever the player is. Tests put a clock of their own in; a run can
// be pinned to an instant with the setting "daily_now" (UTC seconds since 1970).
class DailyClock {
public:
    using Source = std::function<int64_t()>;

    static int64_t NowUtcSeconds();
    // Days since 1970-01-01 of the current UTC day.
    static int64_t Today();
    // An empty source puts the real clock back.
    static void SetSource(Source source);
};
