#pragma once
#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Weak.h"
#include "engine/core/World.h"

// The item pools keep their items weakly: a scene change or a parent's destruction may take
// an item away behind the pool's back. These helpers skip such items.

// The item, unless it is gone or about to be freed at the end of this frame.
template <class T>
T* Standing(const eng::Weak<T>& w) {
    T* item = w.Get();
    return item && !item->gameObject()->IsDestroyed() ? item : nullptr;
}

// The items of `list` standing on cell (i, j), in list order.
template <class T>
std::vector<T*> ItemsAt(const std::vector<eng::Weak<T>>& list, int i, int j) {
    std::vector<T*> out;
    for (const eng::Weak<T>& w : list)
        if (T* item = Standing(w); item && item->CheckVisible(i, j)) out.push_back(item);
    return out;
}

// The first item of `list` on cell (i, j), or null.
template <class T>
T* FirstItemAt(const std::vector<eng::Weak<T>>& list, int i, int j) {
    for (const eng::Weak<T>& w : list)
        if (T* item = Standing(w); item && item->CheckVisible(i, j)) return item;
    return nullptr;
}

// The preview look of the pools: the first item on the cell shakes or rests.
template <class T>
void ShakeFirstAt(const std::vector<eng::Weak<T>>& list, int i, int j, bool isShake) {
    T* item = FirstItemAt(list, i, j);
    if (!item) return;
    if (isShake)
        item->Shake();
    else
        item->Idle();
}

template <class T>
void RemoveItem(std::vector<eng::Weak<T>>& list, const T* item) {
    list.erase(std::remove_if(list.begin(), list.end(),
                              [item](const eng::Weak<T>& w) { return !w || w.Get() == item; }),
               list.end());
}

// Live items of the list, in order.
template <class T>
std::vector<T*> LiveItems(const std::vector<eng::Weak<T>>& list) {
    std::vector<T*> out;
    for (const eng::Weak<T>& w : list)
        if (T* item = Standing(w)) out.push_back(item);
    return out;
}

// A fresh copy of the template `prefab`, child of `parent`, appended to `list`; null (and
// nothing left behind) when the template does not carry a T.
template <class T>
T* MakeItem(const std::string& prefab, eng::Transform* parent, std::vector<eng::Weak<T>>& list) {
    eng::GameObject* go = eng::World::Instantiate(prefab, parent, true);
    T* item = go ? go->GetComponent<T>() : nullptr;
    if (!item) {
        eng::World::Destroy(go);
        return nullptr;
    }
    list.push_back(item->template WeakSelf<T>());
    return item;
}
