/*
 * Setters that store a value and raise one shared counter on a real change, so setting the same
 * value again leaves it alone.
 */
#include "engine/render/SpriteRenderer.h"

namespace eng {

unsigned long SpriteRenderer::changeCounter = 0;

void SpriteRenderer::SetSprite(const Sprite* s) {
    if (sprite_ == s) return;
    sprite_ = s;
    ++changeCounter;
}

void SpriteRenderer::SetColor(Color c) {
    if (color_ == c) return;
    color_ = c;
    ++changeCounter;
}

void SpriteMask::SetEnabled(bool on) {
    if (enabled == on) return;
    enabled = on;
    ++SpriteRenderer::changeCounter;
}

}  // namespace eng
