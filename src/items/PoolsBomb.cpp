/*
 * Creates bombs, keeps them in a weak list and removes them in two ways: one at a time when eaten,
 * with a sound, or all together in silence. An eaten bomb with a delay stays listed until its
 * timer fires, so searches by cell still find it until then.
 */
#include "items/PoolsBomb.h"

#include "audio/SoundManager.h"
#include "effects/PoolLists.h"
#include "engine/core/GameObject.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/World.h"
#include "engine/tween/Anim.h"
#include "items/Bomb.h"
#include "items/ItemLists.h"

void PoolsBomb::Awake() {
    eng::ClaimInstance(instance, this);
}

void PoolsBomb::Start() {
    listBomb.clear();
}

Bomb* PoolsBomb::GetObjectForType() {
    return MakeItem(objectPrefab, transform(), listBomb);
}

void PoolsBomb::PoolObject(Bomb* obj, float time) {
    if (!obj) return;
    // Zero eats the bomb within this call, so the caller must not use obj afterwards.
    if (time == 0) {
        Eat(obj);
        return;
    }
    eng::Weak<PoolsBomb> self = WeakSelf<PoolsBomb>();
    eng::Weak<Bomb> bomb = obj->WeakSelf<Bomb>();
    // A bomb that left the board in the meantime (an explosion, the end of the game) is not
    // eaten a second time.
    eng::Anim::DelayedCall(time, [self, bomb] {
        if (self && Standing(bomb)) self->Eat(bomb.Get());
    }).SetOwner(Life());
}

void PoolsBomb::Eat(Bomb* obj) {
    // Also clears out entries whose bombs are already gone.
    RemoveItem(listBomb, obj);
    SoundManager::PlaySound("boomEat", 1.0f);
    eng::World::Destroy(obj->gameObject());
}

void PoolsBomb::PoolObject() {
    DestroyAll(listBomb);
}

void PoolsBomb::Effect(int i, int j, bool isShake) {
    ShakeFirstAt(listBomb, i, j, isShake);
}

std::vector<Bomb*> PoolsBomb::Bombs() const {
    return LiveItems(listBomb);
}
