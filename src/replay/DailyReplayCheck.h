#pragma once
#include <string>

#include "replay/Replay.h"

// Whether a replay that names a day is that day's challenge: its first stretch dealt from the
// day's seed, on the day's board. Without it a game dealt from a seed of the player's choosing,
// labelled with a date, would enter that day's board. The checker asks before playing.
class DailyReplayCheck {
public:
    // "" for a free game or that day's game; else why it is not.
    static std::string Problem(const Replay& r);
    // The seed of the replay's day, 16 lowercase hex digits ("" for a free game).
    static std::string SeedText(const Replay& r);
};
