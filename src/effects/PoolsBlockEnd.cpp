/*
 * Creates a new end block for each request and remembers it weakly, so that one release can
 * destroy all those made since the last.
 */
#include "effects/PoolsBlockEnd.h"

#include "effects/BlockEndGame.h"
#include "effects/PoolLists.h"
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
    DestroyAll(pooledObjects);
}

int PoolsBlockEnd::CountLive() const {
    // The leading :: picks the template from PoolLists.h; without it the name would find this
    // member, which takes no argument.
    return ::CountLive(pooledObjects);
}
