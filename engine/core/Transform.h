#pragma once
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

class GameObject;

// Position, rotation (Euler degrees) and scale relative to the parent. World values are
// derived through the parent chain on every read.
class Transform {
public:
    explicit Transform(GameObject* owner) : gameObject_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;
    ~Transform();

    GameObject* gameObject() const { return gameObject_; }

    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p);
    Vector3 localEulerAngles() const { return localEuler_; }
    void SetLocalEulerAngles(Vector3 e);
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 s);

    Vector3 position() const;
    void SetPosition(Vector3 p);
    Vector3 eulerAngles() const;
    void SetEulerAngles(Vector3 e);
    Vector3 lossyScale() const;

    Matrix LocalMatrix() const;
    Matrix LocalToWorldMatrix() const;
    Vector3 TransformPoint(Vector3 local) const { return LocalToWorldMatrix().MultiplyPoint(local); }
    Vector3 InverseTransformPoint(Vector3 world) const;

    Transform* parent() const { return parent_; }
    // worldPositionStays keeps the world placement; otherwise the local values are kept.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const { return children_.at(index); }
    const std::vector<Transform*>& children() const { return children_; }
    // A direct child by name, or a path of names separated by '/'.
    Transform* Find(const std::string& path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    bool IsChildOf(const Transform* other) const;

    // Bumped on every change of this transform; the renderer uses it to skip idle frames.
    static unsigned long changeCounter;
    // Bumped whenever an object's place in the hierarchy or its active switch changes: what
    // activeInHierarchy reads. Starts at 1, so that a stamp of 0 never matches.
    static unsigned long hierarchyCounter;

private:
    void Touch() { ++changeCounter; }

    GameObject* gameObject_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vector3 localPosition_{0, 0, 0};
    Vector3 localEuler_{0, 0, 0};
    Vector3 localScale_{1, 1, 1};
};

}  // namespace eng
