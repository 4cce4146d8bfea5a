#pragma once

// The clock of the timed game, as the controller starts, pauses and saves it (the clock itself
// is items/TimeCount). Without a clock in the scene nothing happens and no time is left.
class Countdown {
public:
    // Seconds on the clock of a new timed game.
    static constexpr float FULL_SECONDS = 120.0f;

    static void Start(float seconds);
    static void Pause();
    static float Left();
    // A stored clock as it may resume: out of range (or not a number) it is brought back in
    // range, with a warning.
    static float Restored(float seconds);
};
