/*
 * Reads and writes a bone's sprite and colour through its SpriteRenderer, looked up on each call;
 * writes to a bone without one do nothing.
 */
#include "engine/skeleton/SkeletonAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"

namespace eng {

const Sprite* SkeletonAnimation::ReadSprite(GameObject* bone) const {
    auto* r = bone->GetComponent<SpriteRenderer>();
    return r ? r->sprite() : nullptr;
}

void SkeletonAnimation::WriteSprite(GameObject* bone, const Sprite* sprite) {
    if (auto* r = bone->GetComponent<SpriteRenderer>()) r->SetSprite(sprite);
}

Color SkeletonAnimation::ReadColor(GameObject* bone) const {
    auto* r = bone->GetComponent<SpriteRenderer>();
    // White stands in as the set-up colour of a bone that has no renderer.
    return r ? r->color() : Color::White();
}

void SkeletonAnimation::WriteColor(GameObject* bone, Color color) {
    if (auto* r = bone->GetComponent<SpriteRenderer>()) r->SetColor(color);
}

}  // namespace eng
