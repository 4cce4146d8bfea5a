#pragma once
#include "engine/core/Math.h"
#include "engine/tween/AnimHandle.h"

namespace eng {
class Graphic;
class RectTransform;
}  // namespace eng

// Value animations of UI properties: anchored positions and the colours of images and texts. Each uses its
// object as the tween's target and owner, like the transform shortcuts.
class UITween {
public:
    static eng::AnimHandle AnchorPos(eng::RectTransform* rt, eng::Vector2 to, float duration);
    static eng::AnimHandle AnchorPosX(eng::RectTransform* rt, float to, float duration);
    static eng::AnimHandle AnchorPosY(eng::RectTransform* rt, float to, float duration);
    static eng::AnimHandle Color(eng::Graphic* graphic, eng::Color to, float duration);
};
