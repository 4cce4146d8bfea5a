#pragma once

namespace eng {

// How a host frame steps the world. Normally once, by the frame's length. Watching a replay
// asks for fixed steps instead: several a frame to play faster, many in one frame to jump
// ahead, or none to hold the game while its controls still answer (a held frame gives the
// canvases the frame's input and runs nothing else: no time passes, no frame is counted).
// Only the first step of a frame sees its input.
class FrameSteps {
public:
    static void Set(int steps, float stepSeconds);
    // Back to one step of the frame's length.
    static void Reset();
    static int Steps();
    static bool Held();
    // Called by every host in place of World::Step, with the frame's input already set.
    static void Run(float frameSeconds);
};

}  // namespace eng
