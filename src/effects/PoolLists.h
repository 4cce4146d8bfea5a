#pragma once
#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Weak.h"
#include "engine/core/World.h"

// Lists of pooled components, held weakly: their objects may be destroyed behind the pool's
// back (with a parent, or a scene change).

// Objects of the list still alive and not about to be destroyed.
template <class T>
int CountLive(const std::vector<eng::Weak<T>>& list) {
    return static_cast<int>(std::count_if(list.begin(), list.end(), [](const eng::Weak<T>& w) {
        return w && !w->gameObject()->IsDestroyed();
    }));
}

// Destroys the objects of the list and empties it.
template <class T>
void DestroyAll(std::vector<eng::Weak<T>>& list) {
    for (auto& w : list)
        if (w) eng::World::Destroy(w->gameObject());
    list.clear();
}
