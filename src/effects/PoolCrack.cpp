/*
 * Lends out crack markers and takes them back by moving weak references between a list of idle
 * markers and a list of those in use. A request takes the oldest idle marker first and makes a new
 * one only when none is usable. The bulk release hides or destroys what is in use, and its
 * overload without an argument destroys what is idle. Start empties both lists, so markers should
 * be requested only after it.
 */
#include "effects/PoolCrack.h"

#include "effects/CrackController.h"
#include "effects/PoolLists.h"
#include "engine/core/GameObject.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/World.h"

void PoolCrack::Awake() {
    eng::ClaimInstance(instance, this);
}

void PoolCrack::Start() {
    pooledObjects.clear();
    currentObjects.clear();
}

CrackController* PoolCrack::TakeIdle() {
    // A marker destroyed behind the pool's back (with its parent cell, say) is skipped.
    while (!pooledObjects.empty()) {
        // Copied before the erase, which ends the life of the list's own element.
        eng::Weak<CrackController> first = pooledObjects.front();
        pooledObjects.erase(pooledObjects.begin());
        if (first && !first->gameObject()->IsDestroyed()) return first.Get();
    }
    return nullptr;
}

CrackController* PoolCrack::GetObjectForType(bool onlyPooled, bool isParent) {
    CrackController* crack = TakeIdle();
    if (crack) {
        crack->gameObject()->SetActive(true);
    } else if (onlyPooled) {
        return nullptr;
    } else if (eng::GameObject* go = eng::World::Instantiate(objectPrefab)) {
        crack = go->GetComponent<CrackController>();
    }
    // Null here when the template could not be made or its copy carries no CrackController.
    if (!crack) return nullptr;
    if (isParent) crack->transform()->SetParent(transform(), true);
    currentObjects.push_back(crack->WeakSelf<CrackController>());
    return crack;
}

void PoolCrack::PoolObject(bool isDestroy) {
    if (currentObjects.empty()) return;
    for (auto& w : currentObjects) {
        if (!w) continue;
        if (isDestroy) {
            eng::World::Destroy(w->gameObject());
        } else {
            w->gameObject()->SetActive(false);
            pooledObjects.push_back(w);
        }
    }
    currentObjects.clear();
}

void PoolCrack::PoolObject() {
    DestroyAll(pooledObjects);
}

int PoolCrack::CountCurrent() const {
    return CountLive(currentObjects);
}

int PoolCrack::CountPooled() const {
    return CountLive(pooledObjects);
}
