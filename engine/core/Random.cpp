/*
 * Routes the static calls to two streams, one for the rules and one for effects. Seeding or
 * restoring the rules' stream reseeds the effects' one, while draws from either leave the other
 * where it was.
 */
#include "engine/core/Random.h"

namespace eng {

namespace {

// Keeps the effects' stream apart from the rules' one seeded with the same number.
constexpr uint64_t EFFECTS_SALT = 0xE7FEC75C05E71C5Dull;

RandomStream& Rules() {
    static RandomStream stream;
    return stream;
}

RandomStream& EffectsStream() {
    static RandomStream stream = [] {
        RandomStream s;
        s.Seed(EFFECTS_SALT);
        return s;
    }();
    return stream;
}

// Folds 128 bits into 64: {1, 2, 0, 0} gives 0x100000002.
uint64_t SeedOfState(const std::array<uint32_t, 4>& s) {
    return (static_cast<uint64_t>(s[0]) << 32 | s[1]) ^ (static_cast<uint64_t>(s[2]) << 32 | s[3]);
}

}  // namespace

void Random::InitState(uint64_t seed) {
    Rules().Seed(seed);
    EffectsStream().Seed(seed ^ EFFECTS_SALT);
}

int Random::Range(int min, int max) {
    return Rules().Range(min, max);
}

float Random::Range(float min, float max) {
    return Rules().Range(min, max);
}

float Random::Value() {
    return Rules().Value();
}

uint32_t Random::NextU32() {
    return Rules().NextU32();
}

std::array<uint32_t, 4> Random::GetState() {
    return Rules().GetState();
}

bool Random::SetState(const std::array<uint32_t, 4>& s) {
    // Refused before the effects' stream is touched, so that a false return leaves both unchanged.
    if (!Rules().SetState(s)) return false;
    EffectsStream().Seed(SeedOfState(s) ^ EFFECTS_SALT);
    return true;
}

RandomStream& Random::Effects() {
    return EffectsStream();
}

}  // namespace eng
