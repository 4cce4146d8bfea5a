/*
 * Creates add-time jewels, keeps them in a weak list and sends them off. A jewel sent with a delay
 * is marked as leaving at once but stays listed, so saving can still count its seconds.
 */
#include "items/PoolAddTime.h"

#include "audio/SoundManager.h"
#include "effects/PoolLists.h"
#include "engine/core/GameObject.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/World.h"
#include "engine/tween/Anim.h"
#include "items/ItemLists.h"
#include "items/TimeAdd.h"

void PoolAddTime::Awake() {
    eng::ClaimInstance(instance, this);
}

void PoolAddTime::Start() {
    listAddTime.clear();
}

TimeAdd* PoolAddTime::GetObjectForType() {
    return MakeItem(objectPrefab, transform(), listAddTime);
}

void PoolAddTime::PoolObject(TimeAdd* obj, float time) {
    if (!obj) return;
    if (time == 0) {
        // Taken off the list before it is destroyed, so no search finds it during the rest of the
        // frame.
        RemoveItem(listAddTime, obj);
        SoundManager::PlaySound("appear", 1.0f);
        eng::Anim::Kill(obj->transform());
        eng::World::Destroy(obj->gameObject());
        return;
    }
    // A second request for the same jewel is ignored; otherwise it would fly twice.
    if (obj->IsLeaving()) return;
    obj->SetLeaving();
    eng::Weak<TimeAdd> jewel = obj->WeakSelf<TimeAdd>();
    eng::Anim::DelayedCall(time, [jewel] {
        // The jewel may have been removed during the delay, so it is looked up again before it
        // flies.
        if (TimeAdd* j = Standing(jewel)) j->Fly();
    }).SetOwner(Life());
}

void PoolAddTime::PoolObject() {
    DestroyAll(listAddTime);
}

void PoolAddTime::Effect(int i, int j, bool isShake) {
    ShakeFirstAt(listAddTime, i, j, isShake);
}

std::vector<TimeAdd*> PoolAddTime::Jewels() const {
    return LiveItems(listAddTime);
}
