/*
 * Serves the board's shared sprites, answering null for unknown jewel ids and falling back to the
 * normal empty cell when no contrast sprite is set.
 */
#include "board/MyResources.h"

#include "config/PlayerOptions.h"
#include "engine/core/SingleInstance.h"

void MyResources::Awake() {
    eng::ClaimInstance(instance, this);
}

const eng::Sprite* MyResources::Jewel(int idSprite) const {
    if (idSprite < 0 || idSprite >= static_cast<int>(spriteCellFront.size())) return nullptr;
    return spriteCellFront[idSprite];
}

const eng::Sprite* MyResources::EmptyCell() const {
    return PlayerOptions::Current().highContrast && spriteNetContrast ? spriteNetContrast : spriteNet;
}
