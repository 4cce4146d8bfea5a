#pragma once
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

namespace eng {

enum class DrawKind : unsigned char { Solid, Sprite, Text };
enum class MaskMode : unsigned char { None, Inside, Outside };
enum class TextAlign : unsigned char { Left, Center, Right };

// What a text texture is made of; equal keys share one cached texture.
struct TextKey {
    std::string text;
    int px = 0;  // font size in texture pixels
    bool bold = true;
    int outline = 0;                    // outline width in texture pixels; 0 for the plain glyphs
    int wrap = 0;                       // wrap width in texture pixels; 0 wraps only at '\n'
    TextAlign align = TextAlign::Left;  // line alignment inside a multi-line block
    bool operator==(const TextKey&) const = default;
};

// One textured or solid parallelogram in target pixels (origin top-left, y down).
// `origin` is where the top-left of the (sub-)texture lands, `axisX` and `axisY` are its top
// and left edges. Items are compared member by member to find frames that changed nothing.
struct DrawItem {
    DrawKind kind = DrawKind::Solid;
    MaskMode mask = MaskMode::None;
    const Sprite* sprite = nullptr;
    // Texture pixels per sprite pixel at which an SVG is rasterised (bucketed by the cache).
    float raster = 1;
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;  // sub-rectangle of the texture, normalised
    TextKey text;
    Vector2 origin, axisX, axisY;
    Color color;
    bool clipped = false;
    int clipX = 0, clipY = 0, clipW = 0, clipH = 0;
    bool operator==(const DrawItem&) const = default;

    // Axis-aligned rectangle at (x, y) of size w x h.
    void SetRect(float x, float y, float w, float h) {
        origin = {x, y};
        axisX = {w, 0};
        axisY = {0, h};
    }
    void SetClip(int x, int y, int w, int h) {
        clipped = true;
        clipX = x, clipY = y, clipW = w, clipH = h;
    }
};

// Everything one frame draws, back to front: world items (masked ones carry their mask
// mode), then the overlay (canvases, then the immediate-mode pass).
struct Frame {
    int width = 0, height = 0;
    Color background = Color::Black();
    std::vector<DrawItem> world;
    std::vector<DrawItem> masks;  // shapes of the enabled sprite masks
    std::vector<DrawItem> overlay;
    bool operator==(const Frame&) const = default;
};

}  // namespace eng
