/*
 * Makes a new copy of a template for each request and destroys it on release. Weak handles to the
 * copies are kept only so that CountLive can count them; they don't keep an object alive. A
 * delayed release ends in the same name check as an immediate one.
 */
#include "effects/Pools.h"

#include <algorithm>

#include "effects/Effects.h"

#include "engine/core/GameObject.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/World.h"
#include "engine/tween/Anim.h"

void Pools::Awake() {
    eng::ClaimInstance(instance, this);
}

void Pools::Start() {
    pooledObjects.assign(objectPrefabs.size(), {});
}

bool Pools::IsKind(const std::string& name) const {
    return std::find(objectPrefabs.begin(), objectPrefabs.end(), name) != objectPrefabs.end();
}

eng::GameObject* Pools::GetObjectForType(const std::string& objectType) {
    if (!IsKind(objectType) || !Effects::Shown()) return nullptr;
    eng::GameObject* obj = eng::World::Instantiate(objectType, transform(), true);
    if (!obj) return nullptr;
    // Dropping dead handles at each request keeps the list from growing with every effect played.
    std::erase_if(handedOut_, [](const auto& w) { return !w || w->IsDestroyed(); });
    handedOut_.push_back(obj->WeakSelf());
    return obj;
}

void Pools::PoolObject(eng::GameObject* obj, float time) {
    if (time == 0) {
        PoolObject(obj);
        return;
    }
    if (!obj) return;
    // The pool or the object may be gone before the delay ends, so both are held weakly and tested
    // when the call runs.
    eng::Weak<Pools> self = WeakSelf<Pools>();
    eng::Weak<eng::GameObject> target = obj->WeakSelf();
    eng::Anim::DelayedCall(
        time,
        [self, target] {
            if (self && target) self->PoolObject(target.Get());
        },
        true)
        .SetOwner(Life());
}

void Pools::PoolObject(eng::GameObject* obj) {
    // The name decides, so a copy that was renamed would not be released here.
    if (obj && IsKind(obj->name)) eng::World::Destroy(obj);
}

int Pools::CountLive(const std::string& kind) const {
    // After this sweep each handle left is live, so the count below can read its name untested.
    // The list is mutable to allow this in a const method.
    std::erase_if(handedOut_, [](const auto& w) { return !w || w->IsDestroyed(); });
    return static_cast<int>(
        std::count_if(handedOut_.begin(), handedOut_.end(), [&](const auto& w) { return w->name == kind; }));
}
