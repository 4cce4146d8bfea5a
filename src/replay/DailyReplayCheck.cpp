/*
 * Ties a replay's date to that day's game type and seed: the first segment's recorded random state
 * must equal the state the day's seed gives, found by briefly seeding the engine's shared random
 * source and putting its old state back.
 */
#include "replay/DailyReplayCheck.h"

#include <array>
#include <cinttypes>
#include <cstdio>
#include <optional>

#include "engine/core/Random.h"
#include "shared/daily/DailySeed.h"

namespace {

// The random source's state right after it was seeded with `seed`; the source is left as it was.
std::array<uint32_t, 4> StateSeededWith(uint64_t seed) {
    const std::array<uint32_t, 4> before = eng::Random::GetState();
    eng::Random::InitState(seed);
    const std::array<uint32_t, 4> seeded = eng::Random::GetState();
    eng::Random::SetState(before);
    return seeded;
}

}  // namespace

std::string DailyReplayCheck::Problem(const Replay& r) {
    if (r.daily.empty()) return "";
    const std::optional<int64_t> day = DailySeed::ParseDay(r.daily);
    if (!day) return "the daily date " + r.daily + " is no day";
    if (r.gameType != DailySeed::TypeOfDay(*day)) return "the replay is not on the board of " + r.daily;
    // The empty test must come first, as front() on an empty vector is undefined.
    if (r.segments.empty() || r.segments.front().randomState != StateSeededWith(DailySeed::SeedOfDay(*day)))
        return "the replay was not dealt from the seed of " + r.daily;
    return "";
}

std::string DailyReplayCheck::SeedText(const Replay& r) {
    const std::optional<int64_t> day = DailySeed::ParseDay(r.daily);
    if (!day) return "";
    // 16 digits and the terminator need 17 of these bytes.
    char text[24];
    std::snprintf(text, sizeof text, "%016" PRIx64, DailySeed::SeedOfDay(*day));
    return text;
}
