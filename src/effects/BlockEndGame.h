#pragma once
#include "engine/core/Component.h"

namespace eng {
class SpriteRenderer;
class Transform;
struct Sprite;
}  // namespace eng

// A stone block shown through a cell at game over.
class BlockEndGame : public eng::Component {
public:
    eng::SpriteRenderer* spriteRenderer = nullptr;

    // Just behind the cell's jewel, at the board's block scale, then parented to the cell
    // keeping its world placement.
    void SetTranform(eng::Transform* cell);
    void SetSprite(const eng::Sprite* sprite);
};
