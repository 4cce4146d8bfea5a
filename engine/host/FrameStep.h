#pragma once
#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/Input.h"

namespace eng {

// What a host gathered for one frame.
struct FrameInput {
    std::vector<Touch> touches;
    std::vector<KeyCode> keys;
    std::vector<char32_t> typed;
    Vector2 pointer;
    float wheel = 0;
    std::vector<PadButton> buttons;
    int padCount = 0;
};

// The one frame step of every host (window, browser, headless): the frame's input handed to
// the engine, the network's replies handled, the world stepped as FrameSteps plans it, then
// `draw` (a window host renders there; headless draws nothing), and the input cleared so that
// none of it reaches the next frame. Main thread only.
void StepFrame(FrameInput input, float seconds, const std::function<void()>& draw = {});

}  // namespace eng
