#include "engine/core/Random.h"

namespace eng {

namespace {
// xoshiro128** seeded through splitmix64: small, fast and identical on every platform.
uint32_t state[4] = {0x9E3779B9u, 0x243F6A88u, 0xB7E15162u, 0x3C6EF372u};

uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
uint32_t Rotl(uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}
}  // namespace

void Random::InitState(uint64_t seed) {
    uint64_t x = seed;
    uint64_t a = SplitMix(x), b = SplitMix(x);
    state[0] = static_cast<uint32_t>(a);
    state[1] = static_cast<uint32_t>(a >> 32);
    state[2] = static_cast<uint32_t>(b);
    state[3] = static_cast<uint32_t>(b >> 32);
    if ((state[0] | state[1] | state[2] | state[3]) == 0) state[0] = 1;
}

std::array<uint32_t, 4> Random::GetState() {
    return {state[0], state[1], state[2], state[3]};
}

bool Random::SetState(const std::array<uint32_t, 4>& s) {
    if ((s[0] | s[1] | s[2] | s[3]) == 0) return false;
    for (int k = 0; k < 4; ++k) state[k] = s[k];
    return true;
}

uint32_t Random::NextU32() {
    uint32_t result = Rotl(state[1] * 5, 7) * 9;
    uint32_t t = state[1] << 9;
    state[2] ^= state[0];
    state[3] ^= state[1];
    state[1] ^= state[2];
    state[0] ^= state[3];
    state[2] ^= t;
    state[3] = Rotl(state[3], 11);
    return result;
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(max) - min);
    // Rejection keeps every value equally likely.
    uint32_t limit = UINT32_MAX - (UINT32_MAX % span);
    uint32_t r;
    do r = NextU32();
    while (r >= limit);
    return static_cast<int>(min + static_cast<int64_t>(r % span));
}

float Random::Value() {
    return static_cast<float>(NextU32() / 4294967295.0);
}

float Random::Range(float min, float max) {
    return min + (max - min) * Value();
}

}  // namespace eng
