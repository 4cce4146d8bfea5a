#pragma once

namespace eng {

// The frame clock. Only the host advances it; game code never reads a system clock.
class Time {
public:
    static float deltaTime;          // scaled duration of this frame
    static float unscaledDeltaTime;  // real duration of this frame
    static double time;              // scaled seconds since start
    static double unscaledTime;      // unscaled seconds since start
    static float timeScale;
    static long frameCount;

    static void Advance(float unscaledSeconds);
    static void Reset();
};

}  // namespace eng
