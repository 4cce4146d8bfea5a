/*
 * Hands coroutines and repeating calls to World under this component's pointer, by which they are
 * later stopped, while a handle watches its call through a weak pointer.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace eng {

void InvokeHandle::Cancel() {
    if (auto c = call_.lock()) c->cancelled = true;
}

bool InvokeHandle::IsActive() const {
    auto c = call_.lock();
    // A call whose owner has expired counts as inactive even if it was never cancelled.
    return c && !c->cancelled && !c->owner.expired();
}

Transform* Component::transform() const { return gameObject_->transform(); }

bool Component::IsActiveAndEnabled() const { return enabled && gameObject_ && gameObject_->activeInHierarchy(); }

const std::weak_ptr<void>& Component::Life() const {
    // Returned by reference, so it must be static; an unattached component's life thus reads as
    // expired.
    static const std::weak_ptr<void> none;
    return gameObject_ ? gameObject_->lifeWeak_ : none;
}

void Component::StartCoroutine(Routine routine) { World::AddRoutine(this, routine.Release()); }

void Component::StopAllCoroutines() { World::StopRoutines(this); }

InvokeHandle Component::InvokeRepeating(std::function<void()> fn, float first, float period) {
    return InvokeHandle(World::AddRepeating(Life(), this, std::move(fn), first, period, false));
}

void Component::CancelInvoke() { World::CancelRepeating(this); }

}  // namespace eng
