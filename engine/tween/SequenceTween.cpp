/*
 * Plays a list of children on one timeline by moving each to the sequence time minus its start.
 * CanEdit and Adopt check additions, then Place records the child and stretches end_ and duration_
 * together. During play, Tween's loop calls RenderPass, which turns pass time into a position and
 * compares it with position_ to choose between stepping forwards event by event and sweeping
 * backwards.
 */
#include "engine/tween/SequenceTween.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/tween/CallbackTween.h"

namespace eng {

SequenceTween::SequenceTween() : Tween(0, Ease::Linear) {}

SequenceTween::~SequenceTween() {
    // Children are shared, so one held elsewhere can outlive the sequence and must not keep a
    // dangling parent_; nested_ stays true, so it still counts as nested.
    for (Child& c : children_) c.tween->parent_ = nullptr;
}

bool SequenceTween::CanEdit() const {
    // elapsed() also closes editing during the sequence's own delay, before anything has been
    // captured.
    if (!HasStarted() && elapsed() <= 0 && !IsComplete() && !IsKilled()) return true;
    Log::Warning("tween: a sequence cannot change once it has started");
    return false;
}

bool SequenceTween::Adopt(const std::shared_ptr<Tween>& tween) {
    if (!CanEdit()) return false;
    if (!tween || tween.get() == this || tween->IsNested() || tween->HasStarted() || tween->IsKilled() ||
        tween->IsComplete()) {
        Log::Warning("tween: only a fresh tween can join a sequence");
        return false;
    }
    return true;
}

void SequenceTween::Place(double at, std::shared_ptr<Tween> tween) {
    tween->nested_ = true;
    tween->parent_ = this;
    if (tween->loops() < 0) tween->SetLoops(1, tween->loopType());
    const double length = tween->FiniteLength();
    children_.push_back({at, length, std::move(tween)});
    lastStart_ = at;
    end_ = std::max(end_, at + length);
    duration_ = end_;
}

bool SequenceTween::Append(std::shared_ptr<Tween> tween) {
    if (!Adopt(tween)) return false;
    Place(end_, std::move(tween));
    return true;
}

bool SequenceTween::Join(std::shared_ptr<Tween> tween) {
    if (!Adopt(tween)) return false;
    Place(lastStart_, std::move(tween));
    return true;
}

bool SequenceTween::Insert(double at, std::shared_ptr<Tween> tween) {
    if (!Adopt(tween)) return false;
    Place(std::max(at, 0.0), std::move(tween));
    return true;
}

bool SequenceTween::Prepend(std::shared_ptr<Tween> tween) {
    if (!Adopt(tween)) return false;
    const double length = tween->FiniteLength();
    // Shifting comes before Place, so the old timeline begins where the new child ends. Place then
    // sets lastStart_ to 0, and a following Join runs beside the prepended child.
    for (Child& c : children_) c.at += length;
    end_ += length;
    Place(0, std::move(tween));
    return true;
}

bool SequenceTween::AppendInterval(double seconds) {
    if (!CanEdit()) return false;
    // The gap counts as the last element: after a single 2 s child, an interval of 1 leaves
    // lastStart_ at 2 and end_ at 3.
    lastStart_ = end_;
    end_ += std::max(seconds, 0.0);
    duration_ = end_;
    return true;
}

bool SequenceTween::PrependInterval(double seconds) {
    if (!CanEdit()) return false;
    seconds = std::max(seconds, 0.0);
    for (Child& c : children_) c.at += seconds;
    // Moves with the children, so Join still lines up with the element added last.
    lastStart_ += seconds;
    end_ += seconds;
    duration_ = end_;
    return true;
}

bool SequenceTween::AppendCallback(std::function<void()> fn) {
    return Append(std::make_shared<CallbackTween>(std::move(fn)));
}

bool SequenceTween::InsertCallback(double at, std::function<void()> fn) {
    return Insert(at, std::make_shared<CallbackTween>(std::move(fn)));
}

void SequenceTween::Release() {
    Tween::Release();
    for (Child& c : children_) c.tween->Release();
}

Tween::Owner SequenceTween::OwnerState() const {
    const Owner own = Tween::OwnerState();
    if (own != Owner::None) return own;
    // Without an owner of its own, the sequence lives while any owned child does.
    bool anyDead = false;
    for (const Child& c : children_) {
        const Owner o = c.tween->OwnerState();
        if (o == Owner::Alive) return Owner::Alive;
        anyDead = anyDead || o == Owner::Dead;
    }
    return anyDead ? Owner::Dead : Owner::None;
}

void SequenceTween::RenderPass(int loop, double passTime) {
    const double length = duration_;
    double p = 0;
    if (length > 0) {
        if (ease_ == Ease::Linear) {
            p = Backwards(loop) ? length - passTime : passTime;
        } else {
            double u = std::clamp(passTime / length, 0.0, 1.0);
            if (Backwards(loop)) u = 1 - u;
            p = length * EaseValue(ease_, static_cast<float>(u));
        }
    }
    if (p < position_)
        RenderBackward(p);
    else
        RenderForward(p);
}

void SequenceTween::RenderForward(double to) {
    // Each round stops at the nearest child event. With a 2 s child at 0 and another at 1, a step
    // from 0 to 3 stops at 1 (second starts), 2 (first ends) and 3. The epsilon skips events at
    // the current position, so each round moves on.
    for (;;) {
        double next = to;
        for (const Child& c : children_) {
            const double event = c.at + c.tween->NextEventTime();
            if (event > position_ + TIME_EPSILON && event < next) next = event;
        }
        for (const Child& c : children_) {
            if (next < c.at - TIME_EPSILON) continue;
            c.tween->GotoForward(std::min(next - c.at, c.length));
            if (Stopped()) return;
        }
        position_ = next;
        if (next >= to) return;
    }
}

void SequenceTween::RenderBackward(double to) {
    // A child whose local time falls to 0 or below is rewound, which clears its completion so that
    // it can play again.
    for (auto it = children_.rbegin(); it != children_.rend(); ++it)
        it->tween->GotoBackward(std::min(to - it->at, it->length));
    position_ = to;
}

void SequenceTween::OnPassRestart() {
    // position_ returns to 0 with the children, so the next pass is rendered as a forward move and
    // its events fire again.
    RenderBackward(0);
}

// Lets an outer sequence stop at the events inside this one.
double SequenceTween::NextEventInPass() const {
    double next = INFINITE_TIME;
    for (const Child& c : children_) {
        const double event = c.at + c.tween->NextEventTime();
        if (event > position_ + TIME_EPSILON) next = std::min(next, event);
    }
    return next;
}

}  // namespace eng
