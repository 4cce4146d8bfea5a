#pragma once
#include <functional>
#include <memory>
#include <type_traits>

#include "engine/core/Math.h"
#include "engine/tween/AnimHandle.h"
#include "engine/tween/Ease.h"
#include "engine/tween/PropertyTween.h"
#include "engine/tween/RotateTween.h"
#include "engine/tween/Tween.h"

namespace eng {

class Transform;
class SpriteRenderer;

// Value animations and delayed calls, stepped once per frame by the world (StepTweens).
//
// Every shortcut on a transform or renderer uses that object as the tween's target (for Kill and
// IsTweening) and its scene object as owner: once the object is freed the tween is dropped
// silently. Start values are read when the tween starts, after its delay. Tweens follow scaled
// time and ease with DEFAULT_EASE unless told otherwise; delayed calls follow real time.
// A null transform or renderer gives an empty handle. A tween made from a callback of another
// tween first moves in the next frame; killing or completing anything from a callback is safe.
class Anim {
public:
    static AnimHandle Move(Transform* t, Vector3 to, float duration);
    static AnimHandle MoveX(Transform* t, float to, float duration);
    static AnimHandle MoveY(Transform* t, float to, float duration);
    static AnimHandle MoveZ(Transform* t, float to, float duration);
    static AnimHandle LocalMove(Transform* t, Vector3 to, float duration);
    static AnimHandle LocalMoveX(Transform* t, float to, float duration);
    static AnimHandle LocalMoveY(Transform* t, float to, float duration);
    static AnimHandle LocalMoveZ(Transform* t, float to, float duration);
    // Local scale.
    static AnimHandle Scale(Transform* t, Vector3 to, float duration);
    static AnimHandle Scale(Transform* t, float to, float duration);
    // Euler angles in degrees (world or local).
    static AnimHandle Rotate(Transform* t, Vector3 to, float duration, RotateMode mode = RotateMode::Fast);
    static AnimHandle LocalRotate(Transform* t, Vector3 to, float duration,
                                  RotateMode mode = RotateMode::Fast);
    // Local rotation / local position shaken around where it is at the start; ends there.
    static AnimHandle ShakeRotation(Transform* t, float duration, Vector3 strength, int vibrato = 10,
                                    float randomness = 90, bool fadeOut = true);
    static AnimHandle ShakePosition(Transform* t, float duration, Vector3 strength, int vibrato = 10,
                                    float randomness = 90, bool fadeOut = true);
    static AnimHandle Color(SpriteRenderer* r, eng::Color to, float duration);
    // Alpha only.
    static AnimHandle Fade(SpriteRenderer* r, float alpha, float duration);
    // Calls onValue with each new whole number on the way; the last call is `to`.
    static AnimHandle Int(int from, int to, float duration, std::function<void(int)> onValue);
    static AnimHandle Float(float from, float to, float duration, std::function<void(float)> onValue);

    // Any value with a TweenLerp overload: reads the start through `get` when the tween starts and
    // writes every step through `set`. `target` is the key for Kill; an empty `owner` means none.
    template <class T>
    static AnimHandle To(const void* target, const std::weak_ptr<void>& owner,
                         std::type_identity_t<std::function<T()>> get,
                         std::type_identity_t<std::function<void(T)>> set, T end, float duration) {
        return Add(std::make_shared<PropertyTween<T>>(std::move(get), std::move(set), end, duration), target,
                   owner);
    }

    // Calls fn after `delay` seconds. It is a tween: pausing, completing (which makes the call) and
    // killing apply to it. No owner unless given one with SetOwner.
    static AnimHandle DelayedCall(float delay, std::function<void()> fn, bool ignoreTimeScale = true);
    // An empty sequence, eased Linear unless told otherwise.
    static SequenceHandle Sequence();
    // Hands a tween made elsewhere (a custom leaf) to the runner.
    static AnimHandle Add(std::shared_ptr<Tween> tween, const void* target = nullptr,
                          const std::weak_ptr<void>& owner = {});

    // The calls below act on the runner's own tweens, in the order they were made; a tween inside
    // a sequence is reached through its sequence only. Each returns how many tweens it acted on.
    //
    // Kills the tweens whose target is `target`; `complete` first completes the finite ones.
    static int Kill(const void* target, bool complete = false);
    // With `complete`: completes the finite ones, then stops every one, forever loops included.
    // Tweens started by those completions are left running.
    static int KillAll(bool complete = false);
    // Completes every finite tween and delayed call: values jump to their ends and completions run.
    // Tweens started by those completions are left running. Forever loops keep running. Called
    // from a tween's own callback, that tween completes as soon as the callback returns.
    static int CompleteAll();
    static int PauseAll();
    static int PlayAll();
    // Active and not paused.
    static int TotalPlaying();
    static bool IsTweening(const void* target);
};

}  // namespace eng
