#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

namespace eng {

enum class MaskInteraction { None, VisibleInsideMask, VisibleOutsideMask };

// Draws a sprite at its object's transform, tinted by `color`. Depth order: a smaller world
// z is nearer the viewer and drawn later; equal z falls back to sortingOrder, then creation.
class SpriteRenderer : public Component {
public:
    SpriteRenderer() : Component(Drawable::Sprite) {}
    explicit SpriteRenderer(const Sprite* s) : Component(Drawable::Sprite), sprite_(s) {}

    const Sprite* sprite() const { return sprite_; }
    void SetSprite(const Sprite* s);
    Color color() const { return color_; }
    void SetColor(Color c);
    int sortingOrder = 0;
    MaskInteraction maskInteraction = MaskInteraction::None;
    // Draw size in world units; zero means the sprite's own size.
    Vector2 size{0, 0};

    static unsigned long changeCounter;

private:
    const Sprite* sprite_ = nullptr;
    Color color_ = Color::White();
};

// A sprite whose shape lets masked renderers (VisibleInsideMask) show through.
class SpriteMask : public Component {
public:
    SpriteMask() : Component(Drawable::Mask) {}
    explicit SpriteMask(const Sprite* s) : Component(Drawable::Mask), sprite(s) {}
    const Sprite* sprite = nullptr;
    Vector2 size{0, 0};
    void SetEnabled(bool on);
};

}  // namespace eng
