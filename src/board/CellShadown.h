#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {
class SpriteRenderer;
class Transform;
}  // namespace eng

// A jewel square laid over a cell: the translucent landing preview, or the opaque overlay
// that hides a cleared cell until the clearing wave reaches it.
class CellShadown : public eng::Component {
public:
    eng::SpriteRenderer* spr = nullptr;
    eng::Transform* mTransform = nullptr;

    void SetSprite(int idSprite, eng::Color color);
    // Scale × scaleBlockTypeGame, placed 0.1 nearer the viewer than `position` (world).
    void SetTranform(float scale, eng::Vector3 position);
    // The same, then back to the pool |delta| × 0.1 s later (destroyed), or at once for 0.
    void SetTranform(float scale, eng::Vector3 position, int delta);
};
