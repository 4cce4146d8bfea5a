#pragma once
#include <functional>
#include <limits>
#include <memory>

#include "engine/tween/Ease.h"

namespace eng {

enum class LoopType {
    Restart,  // every pass runs from the start to the end
    Yoyo,     // odd passes run back from the end to the start
};

// One animation in normalised time. It waits `delay` seconds, then plays `loops` passes of its
// body, each `duration` seconds long. A leaf maps the eased fraction t in [0, 1] of a pass to its
// value (Apply); a sequence maps the pass time to its children. Only the runner, or the sequence
// that holds the tween, moves it on.
//
// Events crossed by one large step all fire, in time order: start (start values are captured
// then, after the delay, once), pass ends (OnStepComplete), the end (OnComplete, after the last
// pass's OnStepComplete). Time left over after an event carries on into what follows.
class Tween {
public:
    static constexpr double INFINITE_TIME = std::numeric_limits<double>::infinity();
    // Times closer than this count as equal, so float frame sums reach double end times.
    static constexpr double TIME_EPSILON = 1e-6;

    explicit Tween(double duration, Ease ease = DEFAULT_EASE);
    virtual ~Tween();
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    void SetEase(Ease ease) { ease_ = ease; }
    void SetDelay(float seconds) { delay_ = seconds > 0 ? seconds : 0; }
    // count -1 loops forever; 0 counts as 1.
    void SetLoops(int count, LoopType type);
    void SetIgnoreTimeScale(bool ignore) { unscaled_ = ignore; }
    void SetTarget(const void* key) { target_ = key; }
    // The tween ends silently, running nothing, once `life` has expired.
    void SetOwner(std::weak_ptr<void> life);
    void SetOnComplete(std::function<void()> fn) { onComplete_ = std::move(fn); }
    void SetOnStepComplete(std::function<void()> fn) { onStepComplete_ = std::move(fn); }
    void SetOnUpdate(std::function<void()> fn) { onUpdate_ = std::move(fn); }

    Ease ease() const { return ease_; }
    float delay() const { return delay_; }
    double duration() const { return duration_; }
    int loops() const { return loops_; }
    LoopType loopType() const { return loopType_; }
    bool ignoresTimeScale() const { return unscaled_; }
    const void* target() const { return target_; }
    double elapsed() const { return elapsed_; }
    int completedLoops() const { return completedLoops_; }

    // Forever looping (a zero-length body counts as one pass, so it cannot loop forever).
    bool Infinite() const { return loops_ < 0 && duration_ > 0; }
    // Delay plus every pass; INFINITE_TIME when looping forever.
    double Length() const;
    // Delay plus one pass per loop, counting a forever loop as one (the slot inside a sequence).
    double FiniteLength() const;

    bool IsActive() const { return !killed_ && !complete_ && Alive(); }
    bool IsPlaying() const { return IsActive() && !paused_; }
    bool IsComplete() const { return complete_; }
    bool IsKilled() const { return killed_; }
    bool IsNested() const { return parent_ != nullptr || nested_; }
    bool IsPaused() const { return paused_; }
    bool HasStarted() const { return captured_; }
    // False once an owner has expired (a sequence without one of its own: once every owned child's
    // owner has expired).
    bool Alive() const { return OwnerState() != Owner::Dead; }

    // Runner only: moves on by `seconds`.
    void Advance(double seconds);
    // Jumps to the end, firing every event on the way. A forever loop cannot end, and a tween held
    // by a sequence ends with its sequence: both ignore this.
    void Complete();
    // Stops for good where it is; `complete` first completes it (when it can).
    void Kill(bool complete = false);
    void Pause() { paused_ = true; }
    void Play() { paused_ = false; }

    // Drops the callbacks of a finished tween so that captured handles do not keep it alive.
    virtual void Release();

protected:
    enum class Owner { None, Alive, Dead };
    virtual Owner OwnerState() const;

    // Leaves: read the start values (once, when the tween first starts).
    virtual void Capture() {}
    // Leaves: show the value at eased fraction t.
    virtual void Apply(float /*t*/) {}
    // Shows pass `loop` at `passTime` seconds into it; leaves apply direction and ease then Apply.
    virtual void RenderPass(int loop, double passTime);
    // A pass's end has been crossed going forwards (before OnStepComplete).
    virtual void OnPassEnd() {}
    // A Restart pass is about to begin again.
    virtual void OnPassRestart() {}
    // The next event strictly inside the current forward pass, in pass seconds.
    virtual double NextEventInPass() const { return INFINITE_TIME; }

    // Whether `loop` runs backwards.
    bool Backwards(int loop) const { return loopType_ == LoopType::Yoyo && (loop % 2) == 1; }
    int EffectiveLoops() const { return duration_ > 0 ? loops_ : 1; }
    bool Stopped() const;

    double duration_;
    Ease ease_;

private:
    friend class SequenceTween;

    // Moves forwards to local time `time` (delay included), firing the events crossed. A call made
    // while the tween is already running (from one of its callbacks) raises the goal of that run.
    void GotoForward(double time);
    // Moves backwards to `time` showing values only; no callback fires going backwards.
    void GotoBackward(double time);
    // Back to before the start, showing the start values if it has ever started.
    void Rewind();
    // Local time of the next event; the start time before it has started.
    double NextEventTime() const;
    void Run();

    float delay_ = 0;
    int loops_ = 1;
    LoopType loopType_ = LoopType::Restart;
    bool unscaled_ = false;
    const void* target_ = nullptr;
    std::weak_ptr<void> owner_;
    bool hasOwner_ = false;
    std::function<void()> onComplete_, onStepComplete_, onUpdate_;

    double elapsed_ = 0;
    double goal_ = 0;
    int completedLoops_ = 0;
    bool entered_ = false;
    bool captured_ = false;
    bool complete_ = false;
    bool killed_ = false;
    bool paused_ = false;
    bool busy_ = false;
    bool nested_ = false;
    Tween* parent_ = nullptr;  // the sequence holding it
};

}  // namespace eng
