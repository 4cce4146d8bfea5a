#pragma once
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"

namespace eng {

// A 2-D affine map: x' = a x + c y + tx, y' = b x + d y + ty.
struct Affine2D {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Vector2 ApplyVector(Vector2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    Affine2D operator*(const Affine2D& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    Affine2D Inverse() const;
    float ScaleX() const { return std::sqrt(a * a + b * b); }
    float ScaleY() const { return std::sqrt(c * c + d * d); }
    static Affine2D Translate(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static Affine2D Scale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    // Rotation by `degrees` counter-clockwise in a y-up space.
    static Affine2D Rotate(float degrees);
};

// Places `item` on the local rectangle [x0, x1] x [y0, y1] of a y-up space mapped to target
// pixels by `m` (the texture's top edge lies at y1).
void PlaceQuad(DrawItem& item, const Affine2D& m, float x0, float y0, float x1, float y1);

// True when no part of the item can land on a w x h target.
bool OffTarget(const DrawItem& item, int w, int h);

enum class VAlign : unsigned char { Top, Middle, Bottom };

struct TextParams {
    std::string text;
    float fontSize = 0;  // local units
    bool bold = true;
    Color color = Color::White();
    float outlineWidth = 0;  // local units; 0 for none
    Color outlineColor = Color::Black();
    TextAlign align = TextAlign::Left;
    VAlign valign = VAlign::Middle;
    bool wrap = false;  // wrap at the rectangle's width
};

// Where a text block landed, in local units (y up): its left edge, top edge and size.
struct TextPlacement {
    float x = 0, top = 0, width = 0, height = 0;
    float unitsPerPixel = 0;  // local units per texture pixel; 0 when nothing was drawn
};

// Appends the items of a text block laid out in the local rectangle [x0, x1] x [y0, y1]
// (a zero-size rectangle anchors the block at a point). Outline items come first.
TextPlacement EmitText(std::vector<DrawItem>& out, const TextParams& p, const Affine2D& m, float x0, float y0,
                       float x1, float y1, const DrawItem* clipFrom = nullptr);

}  // namespace eng
