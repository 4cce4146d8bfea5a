#include "engine/host/FrameSteps.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/UI.h"

namespace eng {

namespace {

struct Plan {
    bool fixed = false;
    int steps = 1;
    float seconds = 0;
};

Plan& P() {
    static Plan plan;
    return plan;
}

}  // namespace

void FrameSteps::Set(int steps, float stepSeconds) {
    P() = Plan{true, std::max(0, steps), stepSeconds};
}

void FrameSteps::Reset() {
    P() = Plan{};
}

int FrameSteps::Steps() {
    return P().steps;
}

bool FrameSteps::Held() {
    return P().fixed && P().steps == 0;
}

void FrameSteps::Run(float frameSeconds) {
    // A change made during the frame's steps holds from the next frame.
    const Plan plan = P();
    if (!plan.fixed) {
        World::Step(frameSeconds);
        return;
    }
    if (plan.steps == 0) {
        UI::ProcessFrame();
        return;
    }
    for (int k = 0; k < plan.steps; ++k) {
        if (k == 1) Input::SetFrameInput({}, {}, {});
        World::Step(plan.seconds);
    }
}

}  // namespace eng
