#pragma once
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/core/Weak.h"

namespace eng {

namespace detail {
// The class that declares the Update a class has (the one without arguments among overloads).
template <class C>
C* UpdateOwner(void (C::*)());
}  // namespace detail

// A scene object: a transform, a name, a tag and components. Created and destroyed only
// through World; the object belongs to the scene unless kept across scene loads.
class GameObject {
public:
    explicit GameObject(std::string name);
    ~GameObject();
    // Copying is barred because transform_ stores a pointer to this object and other transforms
    // hold its address.
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    std::string name;
    std::string tag = "Untagged";
    Transform* transform() { return &transform_; }
    const Transform* transform() const { return &transform_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        // T is the component's own class: it steps unless Update is still Component's empty one.
        constexpr bool steps = !std::is_same_v<decltype(detail::UpdateOwner(&T::Update)), Component*>;
        AttachComponent(std::move(component), steps);
        return raw;
    }

    template <class T>
    T* GetComponent() const {
        // Components are tried in the order they were attached, and T may be a base class because
        // the test is a dynamic_cast.
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }

    template <class T>
    T* GetComponentInChildren(bool includeInactive = true) const {
        if (auto* t = GetComponent<T>()) return t;
        for (Transform* child : transform_.children()) {
            GameObject* go = child->gameObject();
            // An inactive child hides its whole subtree. The starting object is not tested, so its
            // own components are found even when it is inactive.
            if (!includeInactive && !go->activeSelf()) continue;
            if (auto* t = go->GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }

    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = true) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    bool IsDestroyed() const { return destroyed_; }
    bool IsPersistent() const { return persistent_; }

    // The handle empties when the object is freed, not when Destroy marks it; until then
    // IsDestroyed tells the two states apart.
    Weak<GameObject> WeakSelf() { return Weak<GameObject>(this, life_); }
    const std::weak_ptr<void>& Life() const { return lifeWeak_; }

private:
    friend class World;
    friend class Component;
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (Transform* child : transform_.children()) {
            GameObject* go = child->gameObject();
            if (!includeInactive && !go->activeSelf()) continue;
            go->CollectInChildren<T>(out, includeInactive);
        }
    }
    void AttachComponent(std::unique_ptr<Component> component, bool steps);

    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    std::shared_ptr<void> life_;
    std::weak_ptr<void> lifeWeak_;
    bool activeSelf_ = true;
    bool destroyed_ = false;
    bool destroyNotified_ = false;
    bool persistent_ = false;
    long createdFrame_ = 0;
    // activeInHierarchy as of Transform::hierarchyCounter == activeStamp_: the world and the
    // renderer ask it of every object each frame, and it walks the parents.
    mutable unsigned long activeStamp_ = 0;
    mutable bool activeCached_ = false;
    // Creation order: the world's object list keeps it, and its walks follow it.
    unsigned long long serial_ = 0;
};

}  // namespace eng
