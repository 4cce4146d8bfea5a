#pragma once
#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Weak.h"
#include "engine/render/Sprite.h"

// The board scene's shared sprites, set by the scene builder.
class MyResources : public eng::Component {
public:
    static inline eng::Weak<MyResources> instance;

    const eng::Sprite* spriteCellBomb = nullptr;
    const eng::Sprite* spriteNet = nullptr;
    const eng::Sprite* spriteNetContrast = nullptr;  // the empty cell with the high-contrast option
    const eng::Sprite* spriteCellTime = nullptr;
    std::vector<const eng::Sprite*> spriteCellFront;
    std::array<const eng::Sprite*, 3> endsName{};

    void Awake() override;

    // Jewel sprite by id; null for an id without sprite, so stored data cannot index past the table.
    const eng::Sprite* Jewel(int idSprite) const;
    // The empty cell's face for the contrast the player chose.
    const eng::Sprite* EmptyCell() const;
};
