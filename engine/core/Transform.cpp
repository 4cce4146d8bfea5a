/*
 * Keeps the tree of parent and child links and derives world placement by walking up it. World
 * setters convert their value through the parent and store it as a local one. Changes to a
 * placement or to sibling order bump changeCounter; a new parent or a destroyed transform also
 * moves hierarchyCounter, which outdates the cached active states.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace eng {

unsigned long Transform::changeCounter = 0;
unsigned long Transform::hierarchyCounter = 1;

// Unlinks both ways, so that neither the parent nor the children keep a pointer to a dead
// transform. The children become roots with their local values unchanged.
Transform::~Transform() {
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    for (Transform* child : children_) child->parent_ = nullptr;
    ++hierarchyCounter;
}

void Transform::SetLocalPosition(Vector3 p) {
    localPosition_ = p;
    Touch();
}
void Transform::SetLocalEulerAngles(Vector3 e) {
    localEuler_ = e;
    Touch();
}
void Transform::SetLocalScale(Vector3 s) {
    localScale_ = s;
    Touch();
}

Matrix Transform::LocalMatrix() const {
    return Matrix::TRS(localPosition_, localEuler_, localScale_);
}

Matrix Transform::LocalToWorldMatrix() const {
    Matrix m = LocalMatrix();
    for (const Transform* p = parent_; p; p = p->parent_) m = p->LocalMatrix() * m;
    return m;
}

Vector3 Transform::position() const {
    // The local position is a point in the parent's space, so the parent's matrix is applied and
    // not this transform's own.
    if (!parent_) return localPosition_;
    return parent_->LocalToWorldMatrix().MultiplyPoint(localPosition_);
}

void Transform::SetPosition(Vector3 p) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    return LocalToWorldMatrix().Inverse().MultiplyPoint(world);
}

Vector3 Transform::eulerAngles() const {
    Vector3 e = localEuler_;
    for (const Transform* p = parent_; p; p = p->parent_) e += p->localEuler_;
    return e;
}

void Transform::SetEulerAngles(Vector3 e) {
    // Angles add up along the chain: for a target of 90 under a parent at 30, 60 is stored.
    SetLocalEulerAngles(parent_ ? e - parent_->eulerAngles() : e);
}

Vector3 Transform::lossyScale() const {
    Vector3 s = localScale_;
    for (const Transform* p = parent_; p; p = p->parent_) s = Scale(s, p->localScale_);
    return s;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_ || newParent == this) return;
    // A transform hung under its own descendant would close a loop, and the walks up the parents
    // would never end.
    if (newParent && newParent->IsChildOf(this)) return;
    // Read while the old parent is still linked, since these values depend on it.
    Vector3 worldPos = position();
    Vector3 worldEuler = eulerAngles();
    Vector3 worldScale = lossyScale();
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parent_ = newParent;
    ++hierarchyCounter;
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::One();
        // A world scale of 6 under a parent scale of 2 gives 3; under a parent scale of 0 the
        // world value is stored undivided.
        auto safeDiv = [](float a, float b) { return b == 0 ? a : a / b; };
        localScale_ = {safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y), safeDiv(worldScale.z, ps.z)};
        localEuler_ = parent_ ? worldEuler - parent_->eulerAngles() : worldEuler;
        localPosition_ = parent_ ? parent_->InverseTransformPoint(worldPos) : worldPos;
    }
    Touch();
}

Transform* Transform::Find(const std::string& path) const {
    auto slash = path.find('/');
    std::string head = path.substr(0, slash);
    for (Transform* child : children_) {
        if (child->gameObject_ && child->gameObject_->name == head) {
            if (slash == std::string::npos) return child;
            // Siblings may share a name, so a failed search below one match goes on to the next.
            if (Transform* found = child->Find(path.substr(slash + 1))) return found;
        }
    }
    return nullptr;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    // Clamped after the removal: with three children two remain, so 3 from SetAsLastSibling
    // becomes 2, the end.
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
    Touch();
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(static_cast<int>(parent_ ? parent_->children_.size() : 0));
}

bool Transform::IsChildOf(const Transform* other) const {
    // The walk starts at this, so a transform counts as its own child.
    for (const Transform* p = this; p; p = p->parent_)
        if (p == other) return true;
    return false;
}

}  // namespace eng
