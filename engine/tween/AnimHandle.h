#pragma once
#include <functional>
#include <memory>

#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace eng {

class SequenceTween;

// A small copyable handle on one tween; every setter returns the handle so calls chain. A
// default handle, and a handle whose tween has finished, ignore every call. Set things up
// before the first frame step; a tween's timing (delay, loops) cannot change inside a sequence.
template <class Self>
class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(std::shared_ptr<Tween> tween) : tween_(std::move(tween)) {}

    Self SetEase(Ease ease) const {
        return Do([&](Tween& t) { t.SetEase(ease); });
    }
    // The wait before the start; start values are read when it ends.
    Self SetDelay(float seconds) const {
        return Do([&](Tween& t) { t.SetDelay(seconds); });
    }
    // count passes (-1 forever). Yoyo runs every second pass back, so 2 ends where it began.
    Self SetLoops(int count, LoopType type = LoopType::Restart) const {
        return Do([&](Tween& t) { t.SetLoops(count, type); });
    }
    // true: follows real time, untouched by Time::timeScale.
    Self SetUpdate(bool ignoreTimeScale) const {
        return Do([&](Tween& t) { t.SetIgnoreTimeScale(ignoreTimeScale); });
    }
    // The key Anim::Kill(target) and Anim::IsTweening(target) look for.
    Self SetTarget(const void* key) const {
        return Do([&](Tween& t) { t.SetTarget(key); });
    }
    // Once `life` has expired the tween is dropped without running anything more.
    Self SetOwner(std::weak_ptr<void> life) const {
        return Do([&](Tween& t) { t.SetOwner(std::move(life)); });
    }
    // After the last pass (once; never for a forever loop or a killed tween).
    Self OnComplete(std::function<void()> fn) const {
        return Do([&](Tween& t) { t.SetOnComplete(std::move(fn)); });
    }
    // After each pass.
    Self OnStepComplete(std::function<void()> fn) const {
        return Do([&](Tween& t) { t.SetOnStepComplete(std::move(fn)); });
    }
    // After each forward step that changed the value.
    Self OnUpdate(std::function<void()> fn) const {
        return Do([&](Tween& t) { t.SetOnUpdate(std::move(fn)); });
    }
    Self Pause() const {
        return Do([](Tween& t) { t.Pause(); });
    }
    Self Play() const {
        return Do([](Tween& t) { t.Play(); });
    }

    // Stops it where it is; with `complete` it first jumps to the end and runs its completion.
    void Kill(bool complete = false) const {
        if (tween_) tween_->Kill(complete);
    }
    // Jumps to the end now, firing what it crosses. A forever loop cannot complete: nothing happens.
    void Complete() const {
        if (tween_) tween_->Complete();
    }
    bool IsActive() const { return tween_ && tween_->IsActive(); }
    bool IsPlaying() const { return tween_ && tween_->IsPlaying(); }
    bool IsComplete() const { return tween_ && tween_->IsComplete(); }

    explicit operator bool() const { return tween_ != nullptr; }
    const std::shared_ptr<Tween>& tween() const { return tween_; }

protected:
    template <class Fn>
    Self Do(Fn&& fn) const {
        if (tween_) fn(*tween_);
        return static_cast<const Self&>(*this);
    }
    std::shared_ptr<Tween> tween_;
};

class AnimHandle : public TweenHandle<AnimHandle> {
public:
    using TweenHandle::TweenHandle;
};

// A handle on a sequence. Adding refuses (and logs) tweens that have started or already sit in a
// sequence, and anything once the sequence itself has started.
class SequenceHandle : public TweenHandle<SequenceHandle> {
public:
    SequenceHandle() = default;
    explicit SequenceHandle(std::shared_ptr<SequenceTween> sequence);
    operator AnimHandle() const { return AnimHandle(tween_); }

    // At the current end.
    SequenceHandle Append(const AnimHandle& tween) const;
    // At the start of the element added last.
    SequenceHandle Join(const AnimHandle& tween) const;
    // At `at` seconds from the sequence's start.
    SequenceHandle Insert(float at, const AnimHandle& tween) const;
    // At the start, moving everything already there later by its length.
    SequenceHandle Prepend(const AnimHandle& tween) const;
    SequenceHandle AppendInterval(float seconds) const;
    SequenceHandle PrependInterval(float seconds) const;
    SequenceHandle AppendCallback(std::function<void()> fn) const;
    SequenceHandle InsertCallback(float at, std::function<void()> fn) const;

private:
    SequenceTween* Sequence() const;
};

}  // namespace eng
