/*
 * Moves one tween through its delay and loops and fires its callbacks. Advance, Complete and a
 * parent sequence go forwards through GotoForward, which sets goal_ and lets Run cross one event
 * at a time until the goal is reached. Going backwards resets entered_, completedLoops_ and
 * complete_ to match the earlier time and shows the value there. captured_ stays set, so a replay
 * uses the start values read the first time.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>

namespace eng {

Tween::Tween(double duration, Ease ease) : duration_(duration > 0 ? duration : 0), ease_(ease) {}

Tween::~Tween() = default;

void Tween::SetLoops(int count, LoopType type) {
    loops_ = count < 0 ? -1 : std::max(count, 1);
    loopType_ = type;
}

void Tween::SetOwner(std::weak_ptr<void> life) {
    owner_ = std::move(life);
    hasOwner_ = true;
}

double Tween::Length() const {
    if (Infinite()) return INFINITE_TIME;
    return delay_ + static_cast<double>(EffectiveLoops()) * duration_;
}

double Tween::FiniteLength() const {
    // EffectiveLoops is -1 for a forever loop, and the max turns that into one pass: delay 0.5 and
    // duration 2 give 2.5.
    return delay_ + static_cast<double>(std::max(EffectiveLoops(), 1)) * duration_;
}

Tween::Owner Tween::OwnerState() const {
    if (!hasOwner_) return Owner::None;
    return owner_.expired() ? Owner::Dead : Owner::Alive;
}

bool Tween::Stopped() const {
    // Asks up the chain of parents, so a callback that kills the sequence also halts the child
    // that is running at its next check.
    return killed_ || (parent_ && parent_->Stopped());
}

void Tween::Advance(double seconds) {
    if (killed_ || complete_) return;
    if (!Alive()) {
        killed_ = true;
        return;
    }
    GotoForward(elapsed_ + seconds);
}

void Tween::Complete() {
    if (IsNested() || killed_ || complete_ || Infinite()) return;
    if (!Alive()) {
        killed_ = true;
        return;
    }
    GotoForward(Length());
}

void Tween::Kill(bool complete) {
    if (complete) Complete();
    killed_ = true;
}

void Tween::Release() {
    onComplete_ = nullptr;
    onStepComplete_ = nullptr;
    onUpdate_ = nullptr;
}

void Tween::GotoForward(double time) {
    // A second Run would work on half-updated progress, so a call from a callback leaves only a
    // new goal_, which the running loop reads again each round.
    if (busy_) {
        goal_ = std::max(goal_, time);
        return;
    }
    if (killed_ || complete_) return;
    if (!Alive()) {
        killed_ = true;
        return;
    }
    busy_ = true;
    goal_ = time;
    Run();
    busy_ = false;
}

void Tween::Run() {
    for (;;) {
        if (Stopped() || complete_) return;
        const double goal = std::min(goal_, Length());
        if (!entered_) {
            if (goal < delay_ - TIME_EPSILON) {
                elapsed_ = std::max(elapsed_, goal);
                return;
            }
            entered_ = true;
            elapsed_ = delay_;
            if (!captured_) {
                captured_ = true;
                Capture();
                if (Stopped()) return;
            }
        }
        const int k = completedLoops_;
        const double passStart = delay_ + static_cast<double>(k) * duration_;
        const double passEnd = delay_ + static_cast<double>(k + 1) * duration_;
        // With delay 1, duration 2 and 2 loops, a step to 4 passes the first end at 3, shows that
        // pass at its full 2 s, then comes round and shows the second pass at 1 s.
        if (goal >= passEnd - TIME_EPSILON) {
            RenderPass(k, duration_);
            if (Stopped()) return;
            elapsed_ = passEnd;
            OnPassEnd();
            if (Stopped()) return;
            ++completedLoops_;
            const int loops = EffectiveLoops();
            const bool last = loops >= 0 && completedLoops_ >= loops;
            // Set before the callbacks, so on the last pass they already see IsComplete(), and a
            // Kill(true) from one of them does not run the ending twice.
            if (last) complete_ = true;
            if (onUpdate_) onUpdate_();
            if (Stopped()) return;
            if (onStepComplete_) onStepComplete_();
            if (Stopped()) return;
            if (last) {
                if (onComplete_) onComplete_();
                return;
            }
            if (loopType_ == LoopType::Restart) OnPassRestart();
            continue;
        }
        // Also the way out when a pass ended exactly on the goal: the next pass is not shown until
        // time moves into it.
        if (goal <= elapsed_) return;
        elapsed_ = goal;
        RenderPass(k, goal - passStart);
        if (Stopped()) return;
        if (onUpdate_) onUpdate_();
        // Loops again only when a callback raised the goal.
    }
}

void Tween::RenderPass(int loop, double passTime) {
    double t = duration_ > 0 ? passTime / duration_ : 1.0;
    t = std::clamp(t, 0.0, 1.0);
    if (Backwards(loop)) t = 1 - t;
    Apply(EaseValue(ease_, static_cast<float>(t)));
}

void Tween::GotoBackward(double time) {
    if (time <= 0) {
        Rewind();
        return;
    }
    if (time >= elapsed_) return;
    complete_ = false;
    elapsed_ = time;
    if (time < delay_) {
        // Back inside the delay: a later forward move enters the body again, but captured_ keeps
        // it from reading new start values.
        entered_ = false;
        completedLoops_ = 0;
        if (captured_) RenderPass(0, 0);
        return;
    }
    entered_ = true;
    // With delay 1 and duration 2, time 4 gives k = 1, shown 1 s into the second pass.
    int k = duration_ > 0 ? static_cast<int>(std::floor((time - delay_) / duration_)) : 0;
    if (EffectiveLoops() > 0) k = std::min(k, EffectiveLoops() - 1);
    k = std::max(k, 0);
    completedLoops_ = k;
    if (captured_) RenderPass(k, time - delay_ - static_cast<double>(k) * duration_);
}

void Tween::Rewind() {
    if (elapsed_ <= 0 && !entered_ && !complete_) return;
    if (captured_) RenderPass(0, 0);
    elapsed_ = 0;
    entered_ = false;
    complete_ = false;
    completedLoops_ = 0;
}

double Tween::NextEventTime() const {
    if (complete_ || killed_) return INFINITE_TIME;
    if (!entered_) return delay_;
    const int k = completedLoops_;
    const double passEnd = delay_ + static_cast<double>(k + 1) * duration_;
    // Only in a linear forward pass does pass time equal the inner position, so otherwise just the
    // pass end is reported.
    if (ease_ == Ease::Linear && !Backwards(k)) {
        const double inner = NextEventInPass();
        if (inner < INFINITE_TIME)
            return std::min(passEnd, delay_ + static_cast<double>(k) * duration_ + inner);
    }
    return passEnd;
}

}  // namespace eng
