/*
 * Places a game-over block behind a board cell and sets its sprite.
 */
#include "effects/BlockEndGame.h"

#include "config/Data.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"

void BlockEndGame::SetTranform(eng::Transform* cell) {
    if (!cell) return;
    transform()->SetPosition(cell->position() + eng::Vector3(0, 0, 0.1f));
    transform()->SetLocalScale(eng::Vector3::One() * Data::scaleBlockTypeGame);
    // Parented last, so the scale set above is kept in world terms rather than multiplied by the
    // cell's.
    transform()->SetParent(cell, true);
}

void BlockEndGame::SetSprite(const eng::Sprite* sprite) {
    if (spriteRenderer) spriteRenderer->SetSprite(sprite);
}
