/*
 * Builds the world part of a frame: the camera gives one affine projection, and each active object
 * with an enabled drawable is placed through it as draw items in target pixels. Sprites and texts
 * go into items_ with a small key each, while masks go into masks_ without one. The keys are then
 * thinned and sorted, and the items move into the frame in key order. Keys refer to items by
 * position, so items_ must keep its order until that move.
 */
#include "engine/render/WorldCollector.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Camera.h"
#include "engine/render/DirtyRegion.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"

namespace eng {

namespace {

// Places a sprite-sized quad; false when it is too small to show.
bool PlaceSprite(DrawItem& it, const Sprite& s, Vector2 size, const Affine2D& screen) {
    // Each axis falls back to the sprite's own size by itself, so a size of (2, 0) is 2 wide and
    // as high as the sprite.
    const float sw = size.x > 0 ? size.x : s.width();
    const float sh = size.y > 0 ? size.y : s.height();
    it.kind = DrawKind::Sprite;
    it.sprite = &s;
    PlaceQuad(it, screen, -sw / 2, -sh / 2, sw / 2, sh / 2);
    // Target pixels per image pixel on the more stretched axis: a 100 pixel wide image shown 200
    // pixels wide gives 2. The width needs no guard here because callers turn away pixelWidth <=
    // 0.
    it.raster = std::max(std::hypot(it.axisX.x, it.axisX.y) / s.pixelWidth,
                         std::hypot(it.axisY.x, it.axisY.y) / std::max(1.0f, s.pixelHeight));
    return it.raster >= 1e-4f;
}

// World to target pixels through the camera; false when it shows nothing.
bool Projection(const Camera* cam, int width, int height, Affine2D& proj) {
    // The size and height tests also keep the scale below finite and positive.
    if (!cam || !cam->IsActiveAndEnabled() || cam->orthographicSize <= 0 || height <= 0) return false;
    const Vector3 c = cam->transform()->position();
    const float W = static_cast<float>(width), H = static_cast<float>(height);
    // orthographicSize is half the visible height: 5 on a 960 pixel high target gives 960 / 10 =
    // 96 pixels per unit.
    const float ppu = H / (2 * cam->orthographicSize);
    // The camera's position lands on the target's centre, and y is negated because target rows run
    // downwards. At 96 pixels per unit on 540 x 960 with the camera at the origin, world (1, 1)
    // becomes (366, 384).
    proj = {ppu, 0, 0, -ppu, W / 2 - c.x * ppu, H / 2 + c.y * ppu};
    return true;
}

// Takes the x and y rows of the matrix, its first two columns as axes and the fourth as the
// offset. Depth is lost here, so Collect reads it from the matrix itself.
Affine2D ScreenOf(const Affine2D& proj, const Matrix& m) {
    return proj * Affine2D{m.m[0][0], m.m[1][0], m.m[0][1], m.m[1][1], m.m[0][3], m.m[1][3]};
}

// Any value other than the two masked ones counts as unmasked.
MaskMode ModeOf(MaskInteraction m) {
    return m == MaskInteraction::VisibleInsideMask    ? MaskMode::Inside
           : m == MaskInteraction::VisibleOutsideMask ? MaskMode::Outside
                                                      : MaskMode::None;
}

bool MeetsAny(const PixelRect& b, const std::vector<PixelRect>& boxes) {
    return std::any_of(boxes.begin(), boxes.end(), [&](const PixelRect& o) { return o.Intersects(b); });
}

}  // namespace

void WorldCollector::Collect(Frame& frame) {
    Camera* cam = Camera::main();
    // Set before the early return, so a frame without a usable camera still gets a background.
    frame.background = cam ? cam->backgroundColor : Color::Black();
    Affine2D proj;
    if (!Projection(cam, frame.width, frame.height, proj)) return;
    // The Add methods cull against these, so they are set before the walk.
    width_ = frame.width;
    height_ = frame.height;
    items_.clear();
    masks_.clear();
    keys_.clear();
    for (GameObject* go : World::AllObjects()) {
        if (go->IsDestroyed() || !go->activeInHierarchy()) continue;
        bool placed = false;
        Placement at;
        for (const auto& comp : go->components()) {
            const Component::Drawable kind = comp->drawable();
            if (!comp->enabled || kind == Component::Drawable::None) continue;
            // The matrix is worked out at most once per object, and not at all for one with
            // nothing enabled to draw.
            if (!placed) {
                const Matrix m = go->transform()->LocalToWorldMatrix();
                at.screen = ScreenOf(proj, m);
                // Depth is compared in thousandths, so tiny float differences do not override
                // sortingOrder: 1.0004 and 1.0 both become 1000 and tie.
                at.z = std::lround(static_cast<double>(m.m[2][3]) * 1000.0);
                placed = true;
            }
            switch (kind) {
                case Component::Drawable::Sprite:
                    AddSprite(static_cast<const SpriteRenderer&>(*comp), at);
                    break;
                case Component::Drawable::Text:
                    AddText(static_cast<const TextMesh&>(*comp), at);
                    break;
                case Component::Drawable::Mask:
                    AddMask(static_cast<const SpriteMask&>(*comp), at);
                    break;
                case Component::Drawable::None:
                    break;
            }
        }
    }
    // Has to come before the items are moved out below, as it reads them through the keys.
    DropHiddenMasking();
    // Farther (larger z) first; equal depth keeps sortingOrder, then creation order.
    std::sort(keys_.begin(), keys_.end(), [](const Key& a, const Key& b) {
        if (a.z != b.z) return a.z > b.z;
        if (a.order != b.order) return a.order < b.order;
        // The index is unique, so no two keys tie and the unstable std::sort still gives the same
        // order every frame.
        return a.index < b.index;
    });
    frame.world.reserve(keys_.size());
    // An index occurs in one key at most, so no item is moved twice. Items whose key was dropped
    // stay behind until the next Collect clears them.
    for (const Key& k : keys_) frame.world.push_back(std::move(items_[k.index]));
    frame.masks = masks_;
}

void WorldCollector::Push(DrawItem&& item, long z, int order) {
    // Read before the push, so the index is the place the item is about to take.
    keys_.push_back({z, order, static_cast<uint32_t>(items_.size())});
    items_.push_back(std::move(item));
}

void WorldCollector::AddSprite(const SpriteRenderer& sr, const Placement& at) {
    const Sprite* s = sr.sprite();
    if (!s || s->file.empty() || s->pixelWidth <= 0 || sr.color().a <= 0) return;
    DrawItem it;
    it.color = sr.color();
    it.mask = ModeOf(sr.maskInteraction);
    if (PlaceSprite(it, *s, sr.size, at.screen) && !OffTarget(it, width_, height_))
        Push(std::move(it), at.z, sr.sortingOrder);
}

// Uses the same placement as AddSprite but tests neither the colour's alpha nor the target's
// bounds, so a fully transparent sprite still yields an item. It touches no member buffers and can
// be called between frames.
bool WorldCollector::ItemOf(const SpriteRenderer& sr, int width, int height, DrawItem& out) {
    Affine2D proj;
    const Sprite* s = sr.sprite();
    if (!s || s->file.empty() || s->pixelWidth <= 0 || !Projection(Camera::main(), width, height, proj))
        return false;
    out = {};
    out.color = sr.color();
    out.mask = ModeOf(sr.maskInteraction);
    return PlaceSprite(out, *s, sr.size, ScreenOf(proj, sr.gameObject()->transform()->LocalToWorldMatrix()));
}

void WorldCollector::AddText(const TextMesh& tm, const Placement& at) {
    if (tm.text().empty() || tm.color().a <= 0) return;
    TextParams p;
    p.text = tm.text();
    p.fontSize = tm.fontSize;
    p.bold = tm.bold;
    p.color = tm.color();
    p.align = tm.alignment;
    p.outlineWidth = tm.outlineWidth;
    p.outlineColor = tm.outlineColor;
    scratch_.clear();
    EmitText(scratch_, p, at.screen, 0, 0, 0, 0);
    // One text may give several items. They share depth and order, so the order EmitText produced
    // them in decides which lies on top.
    for (auto& it : scratch_)
        if (!OffTarget(it, width_, height_)) Push(std::move(it), at.z, tm.sortingOrder);
}

// A mask gets no key, so its depth plays no part and masks stay in the order they were found.
void WorldCollector::AddMask(const SpriteMask& mask, const Placement& at) {
    const Sprite* s = mask.sprite;
    if (!s || s->file.empty() || s->pixelWidth <= 0) return;
    DrawItem it;
    if (PlaceSprite(it, *s, mask.size, at.screen) && !OffTarget(it, width_, height_))
        masks_.push_back(std::move(it));
}

// Leaves out what cannot show: an item visible only inside masks that meets none, and a
// mask that meets no masked item. Unseen changes then ask for no redraw.
void WorldCollector::DropHiddenMasking() {
    std::vector<PixelRect> maskBoxes, masked;
    maskBoxes.reserve(masks_.size());
    for (const DrawItem& m : masks_) maskBoxes.push_back(ItemBounds(m));
    std::erase_if(keys_, [&](const Key& k) {
        const DrawItem& it = items_[k.index];
        if (it.mask == MaskMode::None) return false;
        PixelRect b = ItemBounds(it);
        // An item dropped here is not added to `masked`, so it cannot keep a mask alive. One
        // visible outside masks stays even when it meets none.
        if (it.mask == MaskMode::Inside && !MeetsAny(b, maskBoxes)) return true;
        masked.push_back(b);
        return false;
    });
    std::vector<DrawItem> kept;
    // masks_ has not changed since maskBoxes was filled, so index i still names the same mask in
    // both.
    for (size_t i = 0; i < masks_.size(); ++i)
        if (MeetsAny(maskBoxes[i], masked)) kept.push_back(std::move(masks_[i]));
    masks_ = std::move(kept);
}

}  // namespace eng
