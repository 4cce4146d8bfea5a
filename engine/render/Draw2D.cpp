/*
 * Maps local y-up rectangles and text blocks to the target-pixel parallelograms of the draw list.
 * An Affine2D carries local units to pixels, and PlaceQuad turns a mapped rectangle into an item's
 * origin and two edge vectors. EmitText takes block sizes from Fonts at the pixel size shown,
 * scales them back to local units to align them, then appends whole blocks or one item per glyph.
 * OffTarget works on the finished items.
 */
#include "engine/render/Draw2D.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Fonts.h"

namespace eng {

Affine2D Affine2D::Inverse() const {
    float det = a * d - b * c;
    // A map that flattens the plane has no inverse; the all-zero result sends every point to (0,
    // 0) instead of dividing by almost zero.
    if (std::fabs(det) < 1e-12f) return {0, 0, 0, 0, 0, 0};
    float inv = 1.0f / det;
    Affine2D r{d * inv, -b * inv, -c * inv, a * inv, 0, 0};
    // The translation is undone through the inverted linear part, so r.a to r.d must be set first.
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    return r;
}

Affine2D Affine2D::Rotate(float degrees) {
    float r = degrees * DEG2RAD;
    float cs = std::cos(r), sn = std::sin(r);
    return {cs, sn, -sn, cs, 0, 0};
}

void PlaceQuad(DrawItem& item, const Affine2D& m, float x0, float y0, float x1, float y1) {
    // With m = {1, 0, 0, -1, 0, 100}, the rectangle [10, 30] x [20, 60] gets origin (10, 40),
    // axisX (20, 0) and axisY (0, 40).
    item.origin = m.Apply({x0, y1});
    item.axisX = m.ApplyVector({x1 - x0, 0});
    item.axisY = m.ApplyVector({0, y0 - y1});
}

// Tests the bounding box of the four corners, so a turned item near a corner may be kept although
// it misses the target; touching an edge also counts as on target.
bool OffTarget(const DrawItem& it, int w, int h) {
    float xs[4] = {it.origin.x, it.origin.x + it.axisX.x, it.origin.x + it.axisY.x,
                   it.origin.x + it.axisX.x + it.axisY.x};
    float ys[4] = {it.origin.y, it.origin.y + it.axisX.y, it.origin.y + it.axisY.y,
                   it.origin.y + it.axisX.y + it.axisY.y};
    float minX = *std::min_element(xs, xs + 4), maxX = *std::max_element(xs, xs + 4);
    float minY = *std::min_element(ys, ys + 4), maxY = *std::max_element(ys, ys + 4);
    if (maxX < 0 || maxY < 0 || minX > static_cast<float>(w) || minY > static_cast<float>(h)) return true;
    if (it.clipped) {
        if (it.clipW <= 0 || it.clipH <= 0) return true;
        if (maxX < static_cast<float>(it.clipX) || minX > static_cast<float>(it.clipX + it.clipW) ||
            maxY < static_cast<float>(it.clipY) || minY > static_cast<float>(it.clipY + it.clipH))
            return true;
    }
    return false;
}

TextPlacement EmitText(std::vector<DrawItem>& out, const TextParams& p, const Affine2D& m, float x0, float y0,
                       float x1, float y1, const DrawItem* clipFrom) {
    TextPlacement place;
    float screenPerUnit = m.ScaleY();
    if (p.fontSize <= 0 || screenPerUnit <= 0) return place;
    // Glyphs are rasterised at the size they are shown (capped; larger text is scaled up).
    int px = static_cast<int>(std::lround(p.fontSize * screenPerUnit));
    if (px < 2) return place;
    px = std::min(px, 400);
    // Local units per texture pixel: size 20 at scale 3 gives px 60 and k 1/3; at scale 30 the cap
    // gives px 400 and k 0.05.
    float k = p.fontSize / static_cast<float>(px);

    TextKey key;
    key.text = p.text;
    key.px = px;
    key.bold = p.bold;
    key.align = p.align;
    // At least 1, because a wrap of 0 would turn width wrapping off.
    if (p.wrap) key.wrap = std::max(1, static_cast<int>(std::floor((x1 - x0) / k)));
    // Upright texts only: a turned one is drawn from a turned copy of each texture, which
    // lands glyph by glyph on whole pixels, so its glyphs would not keep their spacing.
    GlyphRun run;
    const bool glyphs = Fonts::glyphRuns && m.b == 0 && m.c == 0 && Fonts::Layout(key, run);
    Vector2 size = glyphs ? run.size : Fonts::Measure(key);
    float w = size.x * k, h = size.y * k;

    float bx = p.align == TextAlign::Left ? x0 : p.align == TextAlign::Right ? x1 - w : (x0 + x1) / 2 - w / 2;
    float top = p.valign == VAlign::Top ? y1 : p.valign == VAlign::Bottom ? y0 + h : (y0 + y1) / 2 + h / 2;
    place = {bx, top, w, h, k};
    // An empty text still reports its position and line height, but adds no items.
    if (p.text.empty()) return place;

    auto item = [&](const TextKey& tk, Color c) {
        DrawItem it;
        it.kind = DrawKind::Text;
        it.text = tk;
        it.color = c;
        if (clipFrom && clipFrom->clipped)
            it.SetClip(clipFrom->clipX, clipFrom->clipY, clipFrom->clipW, clipFrom->clipH);
        return it;
    };
    // The text's block, or its glyphs' blocks where they land in it: placed from the block's
    // corner and axes, so that glyphs keep whole-pixel steps where the block is not scaled.
    auto make = [&](const TextKey& tk, const GlyphRun* parts, Vector2 sz, float pad, Color c) {
        DrawItem block = item(tk, c);
        PlaceQuad(block, m, bx - pad, top + pad - sz.y * k, bx - pad + sz.x * k, top + pad);
        if (!parts || sz.x <= 0 || sz.y <= 0) return out.push_back(std::move(block));
        const Vector2 ux = block.axisX * (1 / sz.x), uy = block.axisY * (1 / sz.y);  // per texture pixel
        // Rounding px can leave a slight scale: 30.4 shown pixels give px 30 and steps of about
        // 1.013, so glyph offsets must then follow the scaled axes.
        const bool unscaled = std::fabs(ux.x - 1) < 1e-4f && std::fabs(uy.y - 1) < 1e-4f;
        TextKey gk = tk;
        for (const GlyphRun::Glyph& g : parts->glyphs) {
            gk.text = g.text;
            const Vector2 gsz = Fonts::Measure(gk);
            if (gsz.x <= 0) continue;
            DrawItem it = item(gk, c);
            const float gx = static_cast<float>(g.x), gy = static_cast<float>(g.y);
            it.origin = unscaled ? block.origin + Vector2{gx, gy} : block.origin + ux * gx + uy * gy;
            it.axisX = ux * gsz.x;
            it.axisY = uy * gsz.y;
            out.push_back(std::move(it));
        }
    };
    if (p.outlineWidth > 0 && p.outlineColor.a > 0) {
        TextKey ok = key;
        ok.outline = std::max(1, static_cast<int>(std::lround(p.outlineWidth / k)));
        GlyphRun outlined;
        const bool split = glyphs && Fonts::Layout(ok, outlined);
        Vector2 osz = split ? outlined.size : Fonts::Measure(ok);
        Color oc = p.outlineColor;
        oc.a *= p.color.a;
        // The outlined block is larger on each side, so the pad shifts it left and up to keep its
        // glyphs centred on the plain ones.
        make(ok, split ? &outlined : nullptr, osz, static_cast<float>(ok.outline) * k, oc);
    }
    if (p.color.a > 0) make(key, glyphs ? &run : nullptr, size, 0, p.color);
    return place;
}

}  // namespace eng
