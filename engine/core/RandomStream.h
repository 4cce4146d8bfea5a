#pragma once
#include <array>
#include <cstdint>

namespace eng {

// One stream of random numbers: xoshiro128** seeded through splitmix64, small, fast and
// identical on every platform.
class RandomStream {
public:
    void Seed(uint64_t seed);
    // Whole number with min <= v < max (min when max <= min).
    int Range(int min, int max);
    // Real number with min <= v <= max, both ends possible.
    float Range(float min, float max);
    // Real number in [0, 1], both ends possible.
    float Value();
    uint32_t NextU32();
    std::array<uint32_t, 4> GetState() const;
    // An all-zero state (which would stay zero) is refused: false, nothing changes.
    bool SetState(const std::array<uint32_t, 4>& s);

private:
    std::array<uint32_t, 4> state_ = {0x9E3779B9u, 0x243F6A88u, 0xB7E15162u, 0x3C6EF372u};
};

}  // namespace eng
