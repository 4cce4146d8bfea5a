#include "items/PoolsRocket.h"

#include "audio/SoundManager.h"
#include "config/Data.h"
#include "engine/core/GameObject.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/Anim.h"
#include "items/ItemLists.h"
#include "items/Rocket.h"
#include "items/RocketFly.h"

namespace {

void Remove(eng::Transform* t) {
    eng::Anim::Kill(t);
    eng::World::Destroy(t->gameObject());
}

}  // namespace

void PoolsRocket::Awake() {
    eng::ClaimInstance(instance, this);
}

void PoolsRocket::Start() {
    pooledObjects.clear();
    rocketFlyObjects.clear();
    // A new board scene has no flights: a flag left by flights of a scene that was left
    // mid-chain would hold back every game-over test and bomb countdown of this one.
    Data::isHaveRocketFly = false;
}

Rocket* PoolsRocket::GetRocket() {
    return MakeItem(objectPrefab, transform(), pooledObjects);
}

RocketFly* PoolsRocket::GetRocketFly() {
    return MakeItem(rocketFlyPrefabs, transform(), rocketFlyObjects);
}

void PoolsRocket::PoolObject(Rocket* obj, float time) {
    if (!obj) return;
    if (time == 0) {
        DestroyRocket(obj);
        return;
    }
    eng::Weak<PoolsRocket> self = WeakSelf<PoolsRocket>();
    eng::Weak<Rocket> rocket = obj->WeakSelf<Rocket>();
    eng::Anim::DelayedCall(time, [self, rocket] {
        if (self) self->DestroyRocket(rocket.Get());
    }).SetOwner(Life());
}

void PoolsRocket::DestroyRocket(Rocket* obj) {
    // Gone in the meantime (the end of the game, or launched already): nothing flies.
    if (!obj || obj->gameObject()->IsDestroyed()) return;
    SoundManager::PlaySound("RocketsFlight", 0.6f);
    const eng::Vector3 from = obj->transform()->position() - eng::Vector3(0, 0, FLIGHT_Z);
    for (int z = 0; z < 4; ++z) {
        if (RocketFly* fly = GetRocketFly()) {
            fly->SetTranform(from, obj->IRocket(), obj->JRocket(), z);
            fly->isFly = true;
        }
    }
    RemoveItem(pooledObjects, obj);
    Remove(obj->transform());
}

void PoolsRocket::PoolObject(RocketFly* obj) {
    RemoveItem(rocketFlyObjects, obj);
    eng::World::Destroy(obj->gameObject());
    if (!Flights().empty()) return;
    Data::isHaveRocketFly = false;
    // A game that ended meanwhile must not end a second time.
    if (Data::isGameOver) return;
    if (onLanded) onLanded();
}

void PoolsRocket::PoolObject() {
    for (Rocket* rocket : Rockets()) Remove(rocket->transform());
    pooledObjects.clear();
}

void PoolsRocket::Effect(int i, int j, bool isShake) {
    ShakeFirstAt(pooledObjects, i, j, isShake);
}

std::vector<Rocket*> PoolsRocket::Rockets() const {
    return LiveItems(pooledObjects);
}

std::vector<RocketFly*> PoolsRocket::Flights() const {
    return LiveItems(rocketFlyObjects);
}
