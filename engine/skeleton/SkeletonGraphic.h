#pragma once
#include "engine/skeleton/Skeleton.h"

namespace eng {

// A skeleton on a canvas: bones show sprites through their Image and colours through their
// Graphic.
class SkeletonGraphic : public Skeleton {
protected:
    const Sprite* ReadSprite(GameObject* bone) const override;
    void WriteSprite(GameObject* bone, const Sprite* sprite) override;
    Color ReadColor(GameObject* bone) const override;
    void WriteColor(GameObject* bone, Color color) override;
};

}  // namespace eng
