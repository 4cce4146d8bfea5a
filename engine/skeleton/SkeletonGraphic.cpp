/*
 * Lets the base skeleton read and write a bone's sprite and colour through UI components looked up
 * on the bone at each call, with nothing cached. A bone lacking the component reads as null or
 * white and ignores writes.
 */
#include "engine/skeleton/SkeletonGraphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"

namespace eng {

const Sprite* SkeletonGraphic::ReadSprite(GameObject* bone) const {
    auto* image = bone->GetComponent<Image>();
    return image ? image->sprite() : nullptr;
}

void SkeletonGraphic::WriteSprite(GameObject* bone, const Sprite* sprite) {
    if (auto* image = bone->GetComponent<Image>()) image->SetSprite(sprite);
}

Color SkeletonGraphic::ReadColor(GameObject* bone) const {
    auto* graphic = bone->GetComponent<Graphic>();
    return graphic ? graphic->color() : Color::White();
}

void SkeletonGraphic::WriteColor(GameObject* bone, Color color) {
    if (auto* graphic = bone->GetComponent<Graphic>()) graphic->SetColor(color);
}

}  // namespace eng
