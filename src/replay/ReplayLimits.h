#pragma once
#include <cstdint>
#include <string>

#include "replay/Replay.h"

// What a replay must be before it is played again, and how long playing it may take: the
// checker, the headless runner and the window's watching share these bounds.
class ReplayLimits {
public:
    static constexpr uint64_t MAX_TICKS = 4ull * 3600 * Replay::TICKS_PER_SECOND;
    static constexpr uint32_t SETTLE_TICKS = 30 * Replay::TICKS_PER_SECOND;
    // Each stretch's opening (the board built, the tray dealt) before its first tick.
    static constexpr uint32_t OPENING_TICKS = 20 * Replay::TICKS_PER_SECOND;

    // Only what can be refused without playing; empty when nothing is wrong.
    static std::string RefusalBeforePlay(const Replay& replay);
    // The tick of the stretch's last event; 0 for a stretch without one.
    static uint32_t LastTick(const Replay::Segment& segment);
};
