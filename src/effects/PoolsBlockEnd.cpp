#include "effects/PoolsBlockEnd.h"

#include <algorithm>

#include "effects/BlockEndGame.h"
#include "engine/core/GameObject.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/World.h"

void PoolsBlockEnd::Awake() {
    eng::ClaimInstance(instance, this);
}

void PoolsBlockEnd::Start() {
    pooledObjects.clear();
}

BlockEndGame* PoolsBlockEnd::GetObjectForType() {
    eng::GameObject* go = eng::World::Instantiate(objectPrefab, transform(), true);
    BlockEndGame* block = go ? go->GetComponent<BlockEndGame>() : nullptr;
    if (block) pooledObjects.push_back(block->WeakSelf<BlockEndGame>());
    return block;
}

void PoolsBlockEnd::PoolObject() {
    for (auto& w : pooledObjects)
        if (w) eng::World::Destroy(w->gameObject());
    pooledObjects.clear();
}

int PoolsBlockEnd::CountLive() const {
    return static_cast<int>(std::count_if(pooledObjects.begin(), pooledObjects.end(), [](const auto& w) {
        return w && !w->gameObject()->IsDestroyed();
    }));
}
