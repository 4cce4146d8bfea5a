/*
 * Finds which box lies under a world point by testing every enabled collider and keeping the one
 * with the smallest z.
 */
#include "engine/input/BoxCollider2D.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace eng {

bool BoxCollider2D::ContainsWorldPoint(Vector2 p) const {
    // Test in local space so that scale and rotation of the object are honoured.
    Vector3 local = transform()->LocalToWorldMatrix().Inverse().MultiplyPoint({p.x, p.y, transform()->position().z});
    float hx = size.x / 2, hy = size.y / 2;
    return local.x >= offset.x - hx && local.x <= offset.x + hx && local.y >= offset.y - hy &&
           local.y <= offset.y + hy;
}

const std::string& RaycastHit2D::tag() const {
    // Static, because a reference is returned even when nothing was hit.
    static const std::string none;
    return transform ? transform->gameObject()->tag : none;
}

RaycastHit2D Physics2D::Raycast(Vector2 worldPoint) {
    RaycastHit2D best;
    float bestZ = 0;
    for (BoxCollider2D* c : World::FindObjectsOfType<BoxCollider2D>()) {
        if (!c->enabled || !c->ContainsWorldPoint(worldPoint)) continue;
        float z = c->transform()->position().z;
        // The first hit is taken whatever its z; on equal z the later one in the list replaces it.
        if (!best || z <= bestZ) {
            best.collider = c;
            best.transform = c->transform();
            bestZ = z;
        }
    }
    return best;
}

}  // namespace eng
