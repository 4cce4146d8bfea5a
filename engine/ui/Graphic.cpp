/*
 * Turns images and texts into draw items. Emit gets a placement, builds quads or glyphs in the
 * object's own y-up space, maps them to target pixels through the placement's matrix, carries the
 * mask clip along and drops what lies off the target. Text sends both measuring and drawing
 * through EmitText with the same alignment and wrapping, so fitting and the caret follow the
 * layout that is drawn. Setters bump one counter shared by all graphics.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace eng {

// Public fields such as type, border or fontSize can be written without touching this, so code
// that changes them directly has to bump it itself if the change must be noticed.
unsigned long Graphic::changeCounter = 0;

void Graphic::SetColor(Color c) {
    if (color_ == c) return;
    color_ = c;
    ++changeCounter;
}

// Edges count as inside, and colour plays no part: a fully transparent graphic still passes this
// test.
bool Graphic::Raycast(Vector2 local, const LocalRect& r) const {
    return local.x >= r.x0 && local.x <= r.x1 && local.y >= r.y0 && local.y <= r.y1;
}

RectTransform* Graphic::rectTransform() const {
    return gameObject() ? gameObject()->GetComponent<RectTransform>() : nullptr;
}

// Compares the pointer only, so editing a sprite in place does not count as a change.
void Image::SetSprite(const Sprite* s) {
    if (sprite_ == s) return;
    sprite_ = s;
    ++changeCounter;
}

void Image::SetFillAmount(float f) {
    f = std::clamp(f, 0.0f, 1.0f);
    if (fillAmount_ == f) return;
    fillAmount_ = f;
    ++changeCounter;
}

// sizeDelta is measured beyond the anchors' span, so the anchors are first collapsed to a point;
// on a stretched object the sprite's size would otherwise be added to the parent's.
void Image::SetNativeSize() {
    if (!sprite_ || !gameObject()) return;
    RectTransform* rt = rectTransform();
    if (!rt) rt = gameObject()->AddComponent<RectTransform>();
    rt->anchorMax = rt->anchorMin;
    rt->sizeDelta = {sprite_->pixelWidth, sprite_->pixelHeight};
    ++changeCounter;
}

namespace {

// Starting from the placement's clip item is what carries the masks over to each quad.
DrawItem Base(const UIPlacement& p, Color c) {
    DrawItem it = p.clip;
    it.color = c;
    return it;
}

void Push(std::vector<DrawItem>& out, DrawItem&& it, const UIPlacement& p) {
    if (!OffTarget(it, p.targetW, p.targetH)) out.push_back(std::move(it));
}

}  // namespace

void Image::Emit(std::vector<DrawItem>& out, const UIPlacement& p) const {
    if (color_.a <= 0) return;
    LocalRect r = p.rect;
    if (r.width() <= 0 || r.height() <= 0) return;
    // A sprite with no file or no size is treated as no sprite: the item stays a plain rectangle,
    // and pw and ph become 1 so the divisions below hold.
    bool drawable = sprite_ && !sprite_->file.empty() && sprite_->pixelWidth > 0 && sprite_->pixelHeight > 0;
    DrawItem it = Base(p, color_);
    if (drawable) {
        it.kind = DrawKind::Sprite;
        it.sprite = sprite_;
    }
    const float pw = drawable ? sprite_->pixelWidth : 1, ph = drawable ? sprite_->pixelHeight : 1;

    if (drawable && type == Type::Sliced) {
        // UI sprites are measured in canvas units, so borders keep their canvas size.
        float l = border.left, b = border.bottom, rr = border.right, t = border.top;
        // Borders wider than the rectangle shrink together: 30 + 30 in a width of 40 gives fx =
        // 2/3, so each takes 20 and no middle is left. The texture cuts stay unscaled, so the
        // whole border art is squeezed, not cropped.
        float fx = l + rr > r.width() ? r.width() / (l + rr) : 1;
        float fy = b + t > r.height() ? r.height() / (b + t) : 1;
        float xs[4] = {r.x0, r.x0 + l * fx, r.x1 - rr * fx, r.x1};
        float ys[4] = {r.y0, r.y0 + b * fy, r.y1 - t * fy, r.y1};
        float us[4] = {0, l / pw, 1 - rr / pw, 1};
        // Row 0 is the bottom one: with b = 20 and ph = 100 it covers v 0.8 to 1, which is why v0
        // is read from vs[row + 1].
        float vs[4] = {1, 1 - b / ph, t / ph, 0};  // texture rows run downwards
        it.raster = std::max(p.m.ScaleX(), p.m.ScaleY());
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col) {
                if (row == 1 && col == 1 && !fillCenter) continue;
                if (xs[col + 1] - xs[col] <= 0 || ys[row + 1] - ys[row] <= 0) continue;
                DrawItem part = it;
                part.u0 = us[col];
                part.u1 = us[col + 1];
                part.v0 = vs[row + 1];
                part.v1 = vs[row];
                PlaceQuad(part, p.m, xs[col], ys[row], xs[col + 1], ys[row + 1]);
                Push(out, std::move(part), p);
            }
        return;
    }

    if (drawable && type == Type::Simple && preserveAspect) {
        float aspect = pw / ph;
        float w = r.width(), h = r.height();
        // For a square sprite in a 200 x 100 rectangle, fitting gives 100 x 100 and envelope gives
        // 200 x 200, both about the rectangle's centre.
        if ((w / h > aspect) != envelope)
            w = h * aspect;
        else
            h = w / aspect;
        float cx = (r.x0 + r.x1) / 2, cy = (r.y0 + r.y1) / 2;
        r = {cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2};
    }
    if (type == Type::Filled) {
        // The rectangle and its texture range are cut by the same share, so the picture is
        // revealed and not squeezed. A vertical fill of 0.25 from the bottom keeps the lower
        // quarter of the height and v 0.75 to 1.
        float f = fillAmount_;
        if (f <= 0) return;
        if (fillMethod == FillMethod::Horizontal) {
            if (fillOrigin == 0) {
                r.x1 = r.x0 + r.width() * f;
                it.u1 = f;
            } else {
                r.x0 = r.x1 - r.width() * f;
                it.u0 = 1 - f;
            }
        } else {
            if (fillOrigin == 0) {
                r.y1 = r.y0 + r.height() * f;
                it.v0 = 1 - f;
            } else {
                r.y0 = r.y1 - r.height() * f;
                it.v1 = f;
            }
        }
    }
    PlaceQuad(it, p.m, r.x0, r.y0, r.x1, r.y1);
    // Dividing by the visible share keeps raster steady while a bar fills: a 100-pixel sprite half
    // filled over 50 target pixels gives 50 / (100 * 0.5) = 1, as when full. The floor of 1e-3
    // avoids a division by zero.
    float fullW = (type == Type::Filled && fillMethod == FillMethod::Horizontal) ? (it.u1 - it.u0) : 1;
    float fullH = (type == Type::Filled && fillMethod == FillMethod::Vertical) ? (it.v1 - it.v0) : 1;
    it.raster = std::max(std::hypot(it.axisX.x, it.axisX.y) / (pw * std::max(fullW, 1e-3f)),
                         std::hypot(it.axisY.x, it.axisY.y) / (ph * std::max(fullH, 1e-3f)));
    if (it.raster < 1e-4f) return;
    Push(out, std::move(it), p);
}

// Relies on TextAnchor listing three columns per row: MiddleRight is 5, so 5 % 3 = 2 is right and
// 5 / 3 = 1 is middle. Reordering the enum breaks this and VerticalOf.
TextAlign HorizontalOf(TextAnchor a) {
    switch (static_cast<int>(a) % 3) {
        case 0:
            return TextAlign::Left;
        case 1:
            return TextAlign::Center;
        default:
            return TextAlign::Right;
    }
}

VAlign VerticalOf(TextAnchor a) {
    switch (static_cast<int>(a) / 3) {
        case 0:
            return VAlign::Top;
        case 1:
            return VAlign::Middle;
        default:
            return VAlign::Bottom;
    }
}

void Text::SetText(const std::string& t) {
    if (text_ == t) return;
    text_ = t;
    ++changeCounter;
}

float Text::interfaceScale = 1;

void Text::SetInterfaceScale(float scale) {
    if (scale == interfaceScale) return;
    interfaceScale = scale;
    ++changeCounter;
}

namespace {
// A grown text may pass its rectangle's height by this share (labels sit in tight boxes).
constexpr float HEIGHT_SLACK = 1.25f;
// Bounds the measuring passes, since wrapped lines can break differently at each size and one
// correction may not be enough.
constexpr int FIT_STEPS = 4;
}  // namespace

// Lays the text out into a list that is thrown away; only the block's measurements are kept.
TextPlacement Text::MeasureAt(const UIPlacement& p, float size) const {
    std::vector<DrawItem> scratch;
    TextParams tp;
    tp.text = text_;
    tp.fontSize = size;
    tp.bold = bold;
    tp.color.a = 0;
    tp.align = HorizontalOf(alignment);
    tp.valign = VerticalOf(alignment);
    tp.wrap = wrap;
    return EmitText(scratch, tp, p.m, p.rect.x0, p.rect.y0, p.rect.x1, p.rect.y1, &p.clip);
}

float Text::DrawnSize(const UIPlacement& p) const {
    const float w = p.rect.x1 - p.rect.x0, h = p.rect.y1 - p.rect.y0;
    if (interfaceScale <= 1 || keepsSize || w <= 0 || h <= 0 || text_.empty()) return fontSize;
    const TextPlacement designed = MeasureAt(p, fontSize);
    // The limits are at least what the designed size already takes, so a text that overflows by
    // design is not held to a tighter box.
    const float maxW = std::max(w, designed.width);
    const float maxH = std::max(h, designed.height) * HEIGHT_SLACK;
    float size = fontSize * interfaceScale;
    for (int step = 0; step < FIT_STEPS && size > fontSize; ++step) {
        const TextPlacement b = MeasureAt(p, size);
        const float f =
            std::min(b.width > maxW ? maxW / b.width : 1.0f, b.height > maxH ? maxH / b.height : 1.0f);
        if (f >= 1) break;
        // With fontSize 20 and a scale of 1.5 the first try is 30; if that is 150 wide where 120
        // is allowed, f is 0.8 and the next try is 30 * 0.8 * 0.99 = 23.76. The result never falls
        // below fontSize.
        size = std::max(fontSize, size * f * 0.99f);
    }
    return size;
}

TextParams Text::Params(const UIPlacement& p) const {
    TextParams tp;
    tp.text = text_;
    tp.fontSize = DrawnSize(p);
    // The outline thickens in step with the glyphs; shadowOffset is not scaled this way.
    const float grown = fontSize > 0 ? tp.fontSize / fontSize : 1;
    tp.bold = bold;
    tp.color = color_;
    tp.outlineWidth = outlineWidth * grown;
    tp.outlineColor = outlineColor;
    tp.align = HorizontalOf(alignment);
    tp.valign = VerticalOf(alignment);
    tp.wrap = wrap;
    return tp;
}

TextPlacement Text::Measure(const UIPlacement& p) const {
    std::vector<DrawItem> scratch;
    TextParams tp = Params(p);
    tp.color.a = 0;
    tp.outlineWidth = 0;
    return EmitText(scratch, tp, p.m, p.rect.x0, p.rect.y0, p.rect.x1, p.rect.y1, &p.clip);
}

void Text::Emit(std::vector<DrawItem>& out, const UIPlacement& p) const {
    if (text_.empty() || color_.a <= 0) return;
    // Items before this index belong to other graphics and must stay untouched by the compaction
    // below.
    const size_t first = out.size();
    TextParams tp = Params(p);
    if (shadow && shadowColor.a > 0) {
        TextParams sp = tp;
        sp.color = shadowColor;
        // The shadow fades with its text: 0.5 under a text at 0.5 is drawn at 0.25.
        sp.color.a *= color_.a;
        // EmitText scales the outline's alpha by the glyphs' alpha.
        sp.outlineColor = {shadowColor.r, shadowColor.g, shadowColor.b, 1};
        // The offset is applied inside the object's own space, so it turns and scales with the
        // object. The shadow is emitted first to lie under the text.
        Affine2D shifted = p.m * Affine2D::Translate(shadowOffset.x, shadowOffset.y);
        EmitText(out, sp, shifted, p.rect.x0, p.rect.y0, p.rect.x1, p.rect.y1, &p.clip);
    }
    EmitText(out, tp, p.m, p.rect.x0, p.rect.y0, p.rect.x1, p.rect.y1, &p.clip);
    // Closes the gaps in place and keeps the order, so the shadow stays below the glyphs.
    size_t kept = first;
    for (size_t i = first; i < out.size(); ++i)
        if (!OffTarget(out[i], p.targetW, p.targetH)) {
            if (kept != i) out[kept] = std::move(out[i]);
            ++kept;
        }
    out.resize(kept);
}

}  // namespace eng
