#pragma once
#include <memory>
#include <vector>

namespace eng {

class Tween;

// Called by the world once per frame, after routines and repeating calls.
void StepTweens();
// Drops every animation and delayed call without running anything (world reset).
void ResetTweens();

// The tweens the frame steps, in the order they were made. A tween made while the runner is
// stepping (from a callback) is first stepped in the next frame; one made earlier in a frame
// (in an Update) is stepped in that frame. Finished tweens leave the list at the end of a step.
class TweenRunner {
public:
    static void Add(std::shared_ptr<Tween> tween);
    // The runner's own tweens that are still active (not those held by sequences).
    static std::vector<std::shared_ptr<Tween>> ActiveTweens();
    // Every tween in the list, finished ones included until the next step.
    static size_t Size();
};

}  // namespace eng
