#include "daily/DailyClock.h"

#include <chrono>
#include <cstdlib>
#include <string>

#include "engine/core/Settings.h"
#include "shared/daily/DailySeed.h"

namespace {

DailyClock::Source& Override() {
    static DailyClock::Source source;
    return source;
}

int64_t SystemUtcSeconds() {
    // system_clock counts from the Unix epoch in UTC on every platform we build for.
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The setting pins the clock for a whole run (scripted runs across a restart).
bool PinnedSeconds(int64_t& out) {
    const std::string text = eng::Settings::Get("daily_now", "");
    if (text.empty()) return false;
    char* end = nullptr;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    if (end == text.c_str() || *end != '\0') return false;
    out = v;
    return true;
}

}  // namespace

int64_t DailyClock::NowUtcSeconds() {
    if (Override()) return Override()();
    int64_t pinned = 0;
    if (PinnedSeconds(pinned)) return pinned;
    return SystemUtcSeconds();
}

int64_t DailyClock::Today() {
    return DailySeed::DayOfUnixSeconds(NowUtcSeconds());
}

void DailyClock::SetSource(Source source) {
    Override() = std::move(source);
}
