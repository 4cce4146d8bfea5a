#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

// An axis-aligned box in the object's local space, hit by Physics2D::Raycast.
class BoxCollider2D : public Component {
public:
    BoxCollider2D() = default;
    BoxCollider2D(Vector2 s, Vector2 o = {0, 0}) : size(s), offset(o) {}
    Vector2 size{1, 1};
    Vector2 offset{0, 0};
    bool ContainsWorldPoint(Vector2 p) const;
};

struct RaycastHit2D {
    BoxCollider2D* collider = nullptr;
    Transform* transform = nullptr;
    explicit operator bool() const { return collider != nullptr; }
    const std::string& tag() const;
};

class Physics2D {
public:
    // The collider under a world point; the nearest to the viewer (smallest z) wins, then
    // the most recently created.
    static RaycastHit2D Raycast(Vector2 worldPoint);
};

}  // namespace eng
