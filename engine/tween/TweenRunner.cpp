/*
 * Holds the list of tweens that the frame moves on. StepTweens advances the ones present when it
 * begins, then sweeps out the finished ones. A tween taken into a sequence after being added stays
 * listed until that sweep, but is skipped because its sequence drives it.
 */
#include "engine/tween/TweenRunner.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/tween/Tween.h"

namespace eng {

namespace {
std::vector<std::shared_ptr<Tween>>& List() {
    static std::vector<std::shared_ptr<Tween>> list;
    return list;
}
}  // namespace

void TweenRunner::Add(std::shared_ptr<Tween> tween) {
    if (tween) List().push_back(std::move(tween));
}

std::vector<std::shared_ptr<Tween>> TweenRunner::ActiveTweens() {
    std::vector<std::shared_ptr<Tween>> out;
    for (const auto& t : List())
        if (!t->IsNested() && t->IsActive()) out.push_back(t);
    return out;
}

size_t TweenRunner::Size() {
    return List().size();
}

void StepTweens() {
    auto& list = List();
    // Fixed before the loop, so additions from callbacks are left out; indexing keeps working when
    // the vector reallocates.
    const size_t count = list.size();
    for (size_t i = 0; i < count; ++i) {
        // Nothing leaves the list during the loop, so the tween outlives its step even when
        // a callback grows the list.
        Tween* t = list[i].get();
        if (t->IsNested() || t->IsPaused() || t->IsKilled() || t->IsComplete()) continue;
        t->Advance(t->ignoresTimeScale() ? Time::unscaledDeltaTime : Time::deltaTime);
    }
    auto finished = [](const std::shared_ptr<Tween>& t) {
        // Leaves the list without Kill or Release, since its sequence still needs it and its
        // callbacks.
        if (t->IsNested()) return true;
        if (!t->IsKilled() && !t->IsComplete() && t->Alive()) return false;
        t->Kill();
        t->Release();
        return true;
    };
    list.erase(std::remove_if(list.begin(), list.end(), finished), list.end());
}

void ResetTweens() {
    // Moved out first, so code that runs while the tweens are released finds an empty list.
    auto list = std::move(List());
    List().clear();
    for (auto& t : list) {
        t->Kill();
        t->Release();
    }
}

}  // namespace eng
