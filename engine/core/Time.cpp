/*
 * Keeps the frame clock: Advance moves it on by one frame and Reset returns it to the start.
 */
#include "engine/core/Time.h"

namespace eng {

float Time::deltaTime = 0;
float Time::unscaledDeltaTime = 0;
double Time::time = 0;
double Time::unscaledTime = 0;
float Time::timeScale = 1;
long Time::frameCount = 0;

void Time::Advance(float unscaledSeconds) {
    unscaledDeltaTime = unscaledSeconds;
    // A timeScale of 0 freezes scaled time while unscaled time runs on.
    deltaTime = unscaledSeconds * timeScale;
    unscaledTime += unscaledSeconds;
    time += deltaTime;
    ++frameCount;
}

void Time::Reset() {
    deltaTime = unscaledDeltaTime = 0;
    time = unscaledTime = 0;
    timeScale = 1;
    frameCount = 0;
}

}  // namespace eng
