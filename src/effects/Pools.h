#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Weak.h"

namespace eng {
class GameObject;
}

// The shared effect pool: bursts "0"–"5", "Explosive", "Suggest". Every request makes a fresh
// copy of the template and every release destroys it; nothing is kept for reuse.
class Pools : public eng::Component {
public:
    static inline eng::Weak<Pools> instance;
    // Registered template names; a template's name is its kind name.
    std::vector<std::string> objectPrefabs;
    // One empty list per template, made on the first frame; nothing uses them.
    std::vector<std::vector<eng::Weak<eng::GameObject>>> pooledObjects;

    void Awake() override;
    void Start() override;

    // A copy of the template named `objectType`, child of the pool; null for an unknown kind
    // and while effects are off.
    eng::GameObject* GetObjectForType(const std::string& objectType);
    // time 0 releases now; otherwise after `time` seconds of real time.
    void PoolObject(eng::GameObject* obj, float time);
    // Destroys `obj` when it carries the name of one of the templates; anything else stays.
    void PoolObject(eng::GameObject* obj);

    // Live objects handed out for `kind` (the headless dump).
    int CountLive(const std::string& kind) const;

private:
    bool IsKind(const std::string& name) const;
    mutable std::vector<eng::Weak<eng::GameObject>> handedOut_;
};
