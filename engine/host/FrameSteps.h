#pragma once
#include <functional>

namespace eng {

// How a host frame steps the world. Normally once, by the frame's length. Watching a replay
// asks for fixed steps instead, as many as the frame's length times the speed covers (2x: two
// steps in a 60 Hz frame), or a jump: many steps in one frame until the hook says it has
// arrived. Speed 0 holds the game while its controls still answer: a held frame gives the
// canvases the frame's input and runs nothing else (no time passes, no frame is counted).
// Only the first step of a frame sees its presses, releases and keys; the later ones see the
// fingers still down.
class FrameSteps {
public:
    // A frame far longer than a step (a stall) plays at most this many frames' worth.
    static constexpr int MAX_CATCH_UP_FRAMES = 4;

    static void SetFixed(float stepSeconds, float speed);
    // The next frame runs up to `maxSteps` fixed steps, stopping where the hook says so.
    static void Jump(long maxSteps);
    // Asked before each fixed step; false ends the frame's steps there.
    static void SetBeforeStep(std::function<bool()> hook);
    // Back to one step of the frame's length.
    static void Reset();
    static bool Fixed();
    static bool Held();
    // Called by every host in place of World::Step, with the frame's input already set.
    static void Run(float frameSeconds);

    // The rules' tick (0: none). With one, a normal frame steps the world in whole ticks of
    // this length, as many as the time since the last step holds: several in a slow frame,
    // none in a frame that came early, so that what the world does never depends on the
    // display's frame rate. A frame with a press, a release or a key that holds no tick yet
    // steps one early rather than lose them; the next frames give the time back.
    static void SetTick(float seconds);
};

}  // namespace eng
