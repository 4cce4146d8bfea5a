#pragma once
#include <array>
#include <cstdint>

namespace eng {

// The one random source of the game. Seedable so that a run can be replayed.
class Random {
public:
    static void InitState(uint64_t seed);
    // Whole number with min <= v < max (min when max <= min).
    static int Range(int min, int max);
    // Real number with min <= v <= max, both ends possible.
    static float Range(float min, float max);
    // Real number in [0, 1], both ends possible.
    static float Value();
    static uint32_t NextU32();
    // The whole state, so that a replay can start the source where a game started it.
    static std::array<uint32_t, 4> GetState();
    // An all-zero state (which would stay zero) is refused: false, nothing changes.
    static bool SetState(const std::array<uint32_t, 4>& s);
};

}  // namespace eng
