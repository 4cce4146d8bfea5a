#pragma once
#include <array>
#include <cstdint>

#include "engine/core/RandomStream.h"

namespace eng {

// The one random source of the game. Seedable so that a run can be replayed. What the rules
// draw comes from the main stream; cosmetic draws (shakes, jitter) come from Effects(), so
// that effects drawn or left out (calmer motion, a checker that shows nothing) never move
// the rules' stream.
class Random {
public:
    // Seeds both streams: the effects' one from the same seed, apart from the rules' one.
    static void InitState(uint64_t seed);
    // Whole number with min <= v < max (min when max <= min).
    static int Range(int min, int max);
    // Real number with min <= v <= max, both ends possible.
    static float Range(float min, float max);
    // Real number in [0, 1], both ends possible.
    static float Value();
    static uint32_t NextU32();
    // The rules' whole state, so that a replay can start the source where a game started it.
    static std::array<uint32_t, 4> GetState();
    // An all-zero state (which would stay zero) is refused: false, nothing changes. Otherwise
    // the effects' stream is seeded afresh from the state, so that it follows it too.
    static bool SetState(const std::array<uint32_t, 4>& s);
    static RandomStream& Effects();
};

}  // namespace eng
