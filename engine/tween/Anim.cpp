/*
 * Builds tweens, hands them to TweenRunner and acts on the runner's list in bulk. A shortcut wraps
 * a getter and a setter around the raw object pointer and passes through Add, which sets target
 * and owner before the runner gets the tween; Sequence alone goes to the runner directly. The
 * owner token matters because of those raw pointers: it tells the tween that the object behind
 * them is gone. No state is kept here.
 */
#include "engine/tween/Anim.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/CallbackTween.h"
#include "engine/tween/IntTween.h"
#include "engine/tween/SequenceTween.h"
#include "engine/tween/ShakeTween.h"
#include "engine/tween/TweenRunner.h"

namespace eng {

namespace {

// True only for a weak_ptr that never had an owner: owner_before compares control blocks, and an
// expired pointer still has one. expired() would not do, since it is true in both cases, and a
// tween whose object is already freed would then run as if it had no owner.
bool IsEmpty(const std::weak_ptr<void>& w) {
    const std::weak_ptr<void> none;
    return !w.owner_before(none) && !none.owner_before(w);
}

// Dereferences t, so callers must rule out null first, as the public shortcuts do.
const std::weak_ptr<void>& LifeOf(Transform* t) {
    return t->gameObject()->Life();
}

// Reads the whole position again at each step and replaces one coordinate, so tweens on different
// axes of one transform can run together. With the position at (1, 2, 3), an x step to 5 writes
// (5, 2, 3), and a y changed meanwhile by another tween is kept.
template <class Set>
AnimHandle MoveAxis(Transform* t, float to, float duration, float (*get)(Vector3), Set set) {
    return Anim::To<float>(
        t, LifeOf(t), [t, get] { return get(t->position()); },
        [t, set](float v) {
            Vector3 p = t->position();
            set(p, v);
            t->SetPosition(p);
        },
        to, duration);
}

// The same scheme on the local position, so the target value is relative to the parent.
template <class Set>
AnimHandle LocalMoveAxis(Transform* t, float to, float duration, float (*get)(Vector3), Set set) {
    return Anim::To<float>(
        t, LifeOf(t), [t, get] { return get(t->localPosition()); },
        [t, set](float v) {
            Vector3 p = t->localPosition();
            set(p, v);
            t->SetLocalPosition(p);
        },
        to, duration);
}

float GetX(Vector3 v) {
    return v.x;
}
float GetY(Vector3 v) {
    return v.y;
}
float GetZ(Vector3 v) {
    return v.z;
}
auto SetX = [](Vector3& v, float x) { v.x = x; };
auto SetY = [](Vector3& v, float y) { v.y = y; };
auto SetZ = [](Vector3& v, float z) { v.z = z; };

}  // namespace

AnimHandle Anim::Add(std::shared_ptr<Tween> tween, const void* target, const std::weak_ptr<void>& owner) {
    if (!tween) return {};
    // Replaces the target the tween had, even with null, so a key set on it earlier does not
    // survive a call that names none.
    tween->SetTarget(target);
    // An empty owner leaves alone one that was set on the tween beforehand; an expired owner is
    // still passed on.
    if (!IsEmpty(owner)) tween->SetOwner(owner);
    TweenRunner::Add(tween);
    return AnimHandle(std::move(tween));
}

AnimHandle Anim::Move(Transform* t, Vector3 to, float duration) {
    if (!t) return {};
    return To<Vector3>(
        t, LifeOf(t), [t] { return t->position(); }, [t](Vector3 v) { t->SetPosition(v); }, to, duration);
}

AnimHandle Anim::MoveX(Transform* t, float to, float duration) {
    return t ? MoveAxis(t, to, duration, GetX, SetX) : AnimHandle();
}
AnimHandle Anim::MoveY(Transform* t, float to, float duration) {
    return t ? MoveAxis(t, to, duration, GetY, SetY) : AnimHandle();
}
AnimHandle Anim::MoveZ(Transform* t, float to, float duration) {
    return t ? MoveAxis(t, to, duration, GetZ, SetZ) : AnimHandle();
}

AnimHandle Anim::LocalMove(Transform* t, Vector3 to, float duration) {
    if (!t) return {};
    return To<Vector3>(
        t, LifeOf(t), [t] { return t->localPosition(); }, [t](Vector3 v) { t->SetLocalPosition(v); }, to,
        duration);
}

AnimHandle Anim::LocalMoveX(Transform* t, float to, float duration) {
    return t ? LocalMoveAxis(t, to, duration, GetX, SetX) : AnimHandle();
}
AnimHandle Anim::LocalMoveY(Transform* t, float to, float duration) {
    return t ? LocalMoveAxis(t, to, duration, GetY, SetY) : AnimHandle();
}
AnimHandle Anim::LocalMoveZ(Transform* t, float to, float duration) {
    return t ? LocalMoveAxis(t, to, duration, GetZ, SetZ) : AnimHandle();
}

AnimHandle Anim::Scale(Transform* t, Vector3 to, float duration) {
    if (!t) return {};
    return To<Vector3>(
        t, LifeOf(t), [t] { return t->localScale(); }, [t](Vector3 v) { t->SetLocalScale(v); }, to, duration);
}

AnimHandle Anim::Scale(Transform* t, float to, float duration) {
    // Null needs no test here, as the vector overload returns an empty handle for it.
    return Scale(t, Vector3::Uniform(to), duration);
}

AnimHandle Anim::Rotate(Transform* t, Vector3 to, float duration, RotateMode mode) {
    if (!t) return {};
    // Goes through Add because To can only build a PropertyTween, which has no place for the
    // rotation mode.
    return Add(std::make_shared<RotateTween>([t] { return t->eulerAngles(); },
                                             [t](Vector3 v) { t->SetEulerAngles(v); }, to, duration, mode),
               t, LifeOf(t));
}

AnimHandle Anim::LocalRotate(Transform* t, Vector3 to, float duration, RotateMode mode) {
    if (!t) return {};
    return Add(
        std::make_shared<RotateTween>([t] { return t->localEulerAngles(); },
                                      [t](Vector3 v) { t->SetLocalEulerAngles(v); }, to, duration, mode),
        t, LifeOf(t));
}

AnimHandle Anim::ShakeRotation(Transform* t, float duration, Vector3 strength, int vibrato, float randomness,
                               bool fadeOut) {
    if (!t) return {};
    return Add(std::make_shared<ShakeTween>([t] { return t->localEulerAngles(); },
                                            [t](Vector3 v) { t->SetLocalEulerAngles(v); }, duration, strength,
                                            vibrato, randomness, fadeOut),
               t, LifeOf(t));
}

AnimHandle Anim::ShakePosition(Transform* t, float duration, Vector3 strength, int vibrato, float randomness,
                               bool fadeOut) {
    if (!t) return {};
    return Add(std::make_shared<ShakeTween>([t] { return t->localPosition(); },
                                            [t](Vector3 v) { t->SetLocalPosition(v); }, duration, strength,
                                            vibrato, randomness, fadeOut),
               t, LifeOf(t));
}

AnimHandle Anim::Color(SpriteRenderer* r, eng::Color to, float duration) {
    if (!r) return {};
    return To<eng::Color>(
        r, r->Life(), [r] { return r->color(); }, [r](eng::Color c) { r->SetColor(c); }, to, duration);
}

AnimHandle Anim::Fade(SpriteRenderer* r, float alpha, float duration) {
    if (!r) return {};
    return To<float>(
        r, r->Life(), [r] { return r->color().a; },
        [r](float a) {
            // Red, green and blue are read afresh at each step, so changes made to them while the
            // fade runs are kept.
            eng::Color c = r->color();
            c.a = a;
            r->SetColor(c);
        },
        alpha, duration);
}

AnimHandle Anim::Int(int from, int to, float duration, std::function<void(int)> onValue) {
    return Add(std::make_shared<IntTween>(from, to, duration, std::move(onValue)));
}

AnimHandle Anim::Float(float from, float to, float duration, std::function<void(float)> onValue) {
    // The getter returns the captured number, so the start value is fixed at the call rather than
    // read later. With no target and no owner, Kill(target) cannot find this tween, and whatever
    // onValue captures must outlive it unless the handle is given an owner.
    return To<float>(
        nullptr, {}, [from] { return from; }, std::move(onValue), to, duration);
}

AnimHandle Anim::DelayedCall(float delay, std::function<void()> fn, bool ignoreTimeScale) {
    // The tween itself has no length, so the delay is the entire wait: with a delay of 2 it starts
    // and ends at 2 seconds, and fn runs at that end. Delay and clock are set before Add so that
    // the runner receives it fully set up.
    auto call = std::make_shared<CallbackTween>(std::move(fn));
    call->SetDelay(delay);
    call->SetIgnoreTimeScale(ignoreTimeScale);
    return Add(std::move(call));
}

SequenceHandle Anim::Sequence() {
    auto sequence = std::make_shared<SequenceTween>();
    // The sequence is registered while still empty, so its elements have to be added before it
    // starts. It gets neither target nor owner here.
    TweenRunner::Add(sequence);
    return SequenceHandle(std::move(sequence));
}

int Anim::Kill(const void* target, bool complete) {
    int n = 0;
    for (auto& t : TweenRunner::ActiveTweens()) {
        // The null test keeps Kill(nullptr) from matching every tween that was made without a
        // target, such as delayed calls.
        if (t->target() != target || !target) continue;
        t->Kill(complete);
        ++n;
    }
    return n;
}

int Anim::KillAll(bool complete) {
    int n = 0;
    for (auto& t : TweenRunner::ActiveTweens()) {
        t->Kill(complete);
        ++n;
    }
    return n;
}

int Anim::CompleteAll() {
    int n = 0;
    for (auto& t : TweenRunner::ActiveTweens()) {
        // A forever loop has no end to jump to. Activity is tested as each tween's turn comes, so
        // one stopped by an earlier completion's callback is neither completed nor counted.
        if (t->Infinite() || !t->IsActive()) continue;
        t->Complete();
        ++n;
    }
    return n;
}

// Counts only the tweens that were still unpaused, not the whole list.
int Anim::PauseAll() {
    int n = 0;
    for (auto& t : TweenRunner::ActiveTweens())
        if (!t->IsPaused()) {
            t->Pause();
            ++n;
        }
    return n;
}

// Resumes every paused tween in the list, including those paused one by one through their handles
// before PauseAll.
int Anim::PlayAll() {
    int n = 0;
    for (auto& t : TweenRunner::ActiveTweens())
        if (t->IsPaused()) {
            t->Play();
            ++n;
        }
    return n;
}

int Anim::TotalPlaying() {
    int n = 0;
    for (auto& t : TweenRunner::ActiveTweens()) n += t->IsPlaying() ? 1 : 0;
    return n;
}

bool Anim::IsTweening(const void* target) {
    if (!target) return false;
    // A paused tween does not count, so false does not prove that nothing is left on the target.
    for (auto& t : TweenRunner::ActiveTweens())
        if (t->target() == target && t->IsPlaying()) return true;
    return false;
}

}  // namespace eng
