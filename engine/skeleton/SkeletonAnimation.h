#pragma once
#include "engine/skeleton/Skeleton.h"

namespace eng {

// A skeleton in the world: bones show sprites and colours through their SpriteRenderer.
class SkeletonAnimation : public Skeleton {
protected:
    const Sprite* ReadSprite(GameObject* bone) const override;
    void WriteSprite(GameObject* bone, const Sprite* sprite) override;
    Color ReadColor(GameObject* bone) const override;
    void WriteColor(GameObject* bone, Color color) override;
};

}  // namespace eng
