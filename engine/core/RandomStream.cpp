/*
 * Expands a 64-bit seed into four 32-bit words and steps them to yield numbers. Value and both
 * Range overloads draw through NextU32, so equal states and equal calls give equal results.
 */
#include "engine/core/RandomStream.h"

namespace eng {

namespace {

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

void RandomStream::Seed(uint64_t seed) {
    uint64_t x = seed;
    const uint64_t a = SplitMix(x), b = SplitMix(x);
    state_ = {static_cast<uint32_t>(a), static_cast<uint32_t>(a >> 32), static_cast<uint32_t>(b),
              static_cast<uint32_t>(b >> 32)};
    if ((state_[0] | state_[1] | state_[2] | state_[3]) == 0) state_[0] = 1;
}

std::array<uint32_t, 4> RandomStream::GetState() const {
    return state_;
}

bool RandomStream::SetState(const std::array<uint32_t, 4>& s) {
    if ((s[0] | s[1] | s[2] | s[3]) == 0) return false;
    state_ = s;
    return true;
}

uint32_t RandomStream::NextU32() {
    const uint32_t result = Rotl(state_[1] * 5, 7) * 9;
    const uint32_t t = state_[1] << 9;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = Rotl(state_[3], 11);
    return result;
}

int RandomStream::Range(int min, int max) {
    if (max <= min) return min;
    // Subtracted in 64 bits because the distance can overflow int: INT_MIN to INT_MAX gives
    // 4294967295, which still fits uint32_t.
    const uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(max) - min);
    // Rejection keeps every value equally likely.
    const uint32_t limit = UINT32_MAX - (UINT32_MAX % span);
    // limit is a multiple of span: for a span of 10 it is 4294967290, and a draw from there up is
    // repeated.
    uint32_t r;
    do r = NextU32();
    while (r >= limit);
    return static_cast<int>(min + static_cast<int64_t>(r % span));
}

float RandomStream::Value() {
    // The divisor is the largest draw, so that draw gives exactly 1.
    return static_cast<float>(NextU32() / 4294967295.0);
}

float RandomStream::Range(float min, float max) {
    return min + (max - min) * Value();
}

}  // namespace eng
