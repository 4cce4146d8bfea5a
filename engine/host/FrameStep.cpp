/*
 * Moves one frame's input into the engine's static input state, then polls, steps and draws, so
 * that draw can still read the input before the final clear.
 */
#include "engine/host/FrameStep.h"

#include <utility>

#include "engine/host/FrameSteps.h"
#include "engine/net/Http.h"

namespace eng {

void StepFrame(FrameInput input, float seconds, const std::function<void()>& draw) {
    Input::SetFrameInput(std::move(input.touches), std::move(input.keys), std::move(input.typed));
    Input::SetFrameButtons(std::move(input.buttons), input.padCount);
    Input::SetPointer(input.pointer, input.wheel);
    Http::Poll();
    FrameSteps::Run(seconds);
    if (draw) draw();
    Input::Clear();
}

}  // namespace eng
