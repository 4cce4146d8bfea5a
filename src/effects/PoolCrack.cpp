#include "effects/PoolCrack.h"

#include <algorithm>

#include "effects/CrackController.h"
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
    for (auto& w : pooledObjects)
        if (w) eng::World::Destroy(w->gameObject());
    pooledObjects.clear();
}

int PoolCrack::CountCurrent() const {
    return static_cast<int>(std::count_if(currentObjects.begin(), currentObjects.end(), [](const auto& w) {
        return w && !w->gameObject()->IsDestroyed();
    }));
}

int PoolCrack::CountPooled() const {
    return static_cast<int>(std::count_if(pooledObjects.begin(), pooledObjects.end(), [](const auto& w) {
        return w && !w->gameObject()->IsDestroyed();
    }));
}
