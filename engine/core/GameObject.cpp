/*
 * Builds scene objects, passes their new components and activations on to World, and answers
 * whether an object is active in the hierarchy. That answer is cached per object under a stamp of
 * Transform::hierarchyCounter, so one bump of the counter makes the cached answers stale.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace eng {

namespace {
unsigned long long lastSerial = 0;
}  // namespace

GameObject::GameObject(std::string n)
    : name(std::move(n)),
      transform_(this),
      life_(std::make_shared<char>(0)),
      lifeWeak_(life_),
      createdFrame_(Time::frameCount),
      serial_(++lastSerial) {}

GameObject::~GameObject() {
    // Children are separate objects; they are freed by the world in the same flush.
    components_.clear();
}

bool GameObject::activeInHierarchy() const {
    if (activeStamp_ == Transform::hierarchyCounter) return activeCached_;
    activeCached_ = true;
    // One inactive ancestor settles it and ends the walk.
    for (const Transform* t = &transform_; t && activeCached_; t = t->parent())
        activeCached_ = t->gameObject()->activeSelf_;
    activeStamp_ = Transform::hierarchyCounter;
    return activeCached_;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    ++Transform::changeCounter;
    ++Transform::hierarchyCounter;
    // Told on the object's own switch, even while a parent is inactive.
    if (active) World::OnActivated(this);
}

void GameObject::AttachComponent(std::unique_ptr<Component> component, bool steps) {
    Component* raw = component.get();
    raw->gameObject_ = this;
    raw->createdFrame_ = Time::frameCount;
    raw->steps_ = steps;
    raw->index_ = components_.size();
    components_.push_back(std::move(component));
    World::OnComponentAttached(raw);
}

}  // namespace eng
