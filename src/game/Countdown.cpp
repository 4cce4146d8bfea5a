/*
 * Passes the timed game's start, pause and time queries to the scene's TimeCount, and brings a
 * stored clock back into range before play resumes.
 */
#include "game/Countdown.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "items/TimeCount.h"

void Countdown::Start(float seconds) {
    if (TimeCount* clock = TimeCount::instance.Get()) clock->SetActive(true, seconds);
}

void Countdown::Pause() {
    if (TimeCount* clock = TimeCount::instance.Get()) clock->PauseTime(true);
}

float Countdown::Left() {
    TimeCount* clock = TimeCount::instance.Get();
    return clock ? clock->countTimeLeft : 0.0f;
}

float Countdown::Restored(float seconds) {
    if (std::isfinite(seconds) && seconds >= 0 && seconds <= FULL_SECONDS) return seconds;
    // Clamping needs a finite number, so NaN or infinity resumes at the full 120 s, while -5
    // becomes 0 and 500 becomes 120.
    const float kept = std::isfinite(seconds) ? std::clamp(seconds, 0.0f, FULL_SECONDS) : FULL_SECONDS;
    eng::Log::Warning("saved clock of " + std::to_string(seconds) + " s is out of range; it resumes at " +
                      std::to_string(kept) + " s");
    return kept;
}
