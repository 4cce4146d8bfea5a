/*
 * Recycles preview and overlay squares: GetObjectForType hands one out, and PoolObject either
 * deactivates it and lists it in pooledObjects or destroys it. Both lists hold weak references, so
 * a square that died elsewhere is skipped when its entry is read. Squares asked for with isSuggest
 * are listed a second time, which lets ResetSuggest pool them together.
 */
#include "board/PoolsCellShadown.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/World.h"
#include "engine/tween/Anim.h"

void PoolsCellShadown::Awake() {
    eng::ClaimInstance(instance, this);
}

CellShadown* PoolsCellShadown::GetObjectForType(const std::string& objectType, bool onlyPooled, bool isParent,
                                                bool isSuggest) {
    if (objectType != objectPrefab) return nullptr;
    CellShadown* obj = nullptr;
    // Each entry leaves the list whether usable or not, so dead ones are weeded out on the way:
    // from [dead, A, B] this returns A and leaves [B].
    while (!obj && !pooledObjects.empty()) {
        obj = pooledObjects.front().Get();
        pooledObjects.erase(pooledObjects.begin());
        if (obj && obj->gameObject()->IsDestroyed()) obj = nullptr;
    }
    if (obj) {
        // A pooled square hangs under the pool; it is detached so that only isParent decides
        // whether it stays there.
        obj->transform()->SetParent(nullptr, true);
        obj->gameObject()->SetActive(true);
    } else {
        if (onlyPooled) return nullptr;
        eng::GameObject* go = eng::World::Instantiate(objectPrefab);
        obj = go ? go->GetComponent<CellShadown>() : nullptr;
        if (!obj) return nullptr;
    }
    if (isParent) obj->transform()->SetParent(transform(), true);
    if (isSuggest) pooledObjectsSuggest.push_back(obj->WeakSelf<CellShadown>());
    return obj;
}

void PoolsCellShadown::PoolObject(CellShadown* obj, float time) {
    if (time == 0) {
        // The bool literal selects the other overload; a plain int 0 would be ambiguous between
        // float and bool.
        PoolObject(obj, false);
        return;
    }
    // Weak references, because the pool or the square may be gone by the time the call fires.
    eng::Weak<PoolsCellShadown> self = WeakSelf<PoolsCellShadown>();
    eng::Weak<CellShadown> target = obj ? obj->WeakSelf<CellShadown>() : eng::Weak<CellShadown>();
    eng::Anim::DelayedCall(time, [self, target] {
        if (self && target) self->PoolObject(target.Get(), true);
    }).SetOwner(Life());
}

void PoolsCellShadown::PoolObject(CellShadown* obj, bool isDestroy) {
    // The name is compared with the template's, so a renamed square is neither pooled nor
    // destroyed here.
    if (!obj || obj->gameObject()->name != objectPrefab || obj->gameObject()->IsDestroyed()) return;
    if (isDestroy) {
        eng::World::Destroy(obj->gameObject());
        return;
    }
    obj->gameObject()->SetActive(false);
    obj->transform()->SetParent(transform(), true);
    // A square pooled twice would be handed out twice.
    bool listed = std::any_of(pooledObjects.begin(), pooledObjects.end(),
                              [obj](const eng::Weak<CellShadown>& w) { return w.Get() == obj; });
    if (!listed) pooledObjects.push_back(obj->WeakSelf<CellShadown>());
}

void PoolsCellShadown::ResetSuggest() {
    // The list is emptied before any square is pooled; clear() is needed because a moved-from
    // vector has no guaranteed content.
    auto shown = std::move(pooledObjectsSuggest);
    pooledObjectsSuggest.clear();
    for (auto& w : shown)
        if (CellShadown* obj = w.Get()) PoolObject(obj, false);
}

void PoolsCellShadown::PoolObjectChild() {
    // Reaches children only: a square handed out without isParent is not under the pool and stays.
    for (eng::Transform* child : transform()->children()) eng::World::Destroy(child->gameObject());
    pooledObjects.clear();
    pooledObjectsSuggest.clear();
}

void PoolsCellShadown::PoolObject() {
    for (auto& w : pooledObjects)
        if (CellShadown* obj = w.Get()) eng::World::Destroy(obj->gameObject());
    pooledObjects.clear();
    pooledObjectsSuggest.clear();
}

namespace {

int CountAlive(const std::vector<eng::Weak<CellShadown>>& list) {
    // A reference may still resolve for an object already marked destroyed, hence both tests.
    return static_cast<int>(std::count_if(list.begin(), list.end(), [](const eng::Weak<CellShadown>& w) {
        return w && !w->gameObject()->IsDestroyed();
    }));
}

}  // namespace

int PoolsCellShadown::CountPooled() const {
    return CountAlive(pooledObjects);
}

int PoolsCellShadown::CountSuggest() const {
    return CountAlive(pooledObjectsSuggest);
}

// Pooled squares are children too, but PoolObject has deactivated them, so the active test leaves
// them out.
int PoolsCellShadown::CountLive() const {
    int n = 0;
    for (eng::Transform* child : transform()->children()) {
        eng::GameObject* go = child->gameObject();
        if (!go->IsDestroyed() && go->activeSelf() && go->GetComponent<CellShadown>()) ++n;
    }
    return n;
}
