#pragma once
#include "engine/core/World.h"

namespace eng {

// The single-instance rule: the first live component of a kind becomes `instance`; a later
// copy destroys its own scene object. Returns whether `self` is the instance.
template <class T>
bool ClaimInstance(Weak<T>& instance, T* self) {
    if (instance && instance.Get() != self) {
        World::Destroy(self->gameObject());
        return false;
    }
    instance = self->template WeakSelf<T>();
    return true;
}

}  // namespace eng
