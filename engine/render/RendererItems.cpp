// Items of Renderer: sprites, texts and solids, through the compositor or SDL.
#include <SDL.h>

#include "engine/render/RendererImpl.h"

namespace eng {

namespace {

constexpr int kCompositeStep = 2;  // of the 8 size buckets per octave

}  // namespace

int Renderer::Impl::BucketOf(float raster) {
    int b = static_cast<int>(std::ceil(8.0 * std::log2(static_cast<double>(raster)) - 0.01));
    return std::clamp(b, -64, 40);
}

void Renderer::Impl::SetTarget(SDL_Texture* t) {
    SDL_SetRenderTarget(r, t);
    onOutput = t == nullptr;
    clipOn = false;
    SDL_RenderSetClipRect(r, nullptr);
}

void Renderer::Impl::ClipTo(const PixelRect& c) {
    if (clipOn && c == clip) return;
    SDL_Rect rect = Sdl(c);
    SDL_RenderSetClipRect(r, &rect);
    clip = c;
    clipOn = true;
}

// Clips to the dirty rectangle and the item's own clip; false when nothing is left.
bool Renderer::Impl::ApplyClip(const DrawItem& it) {
    PixelRect c = ClipIn(it, area);
    if (c.empty()) return false;
    ClipTo(c);
    return true;
}

void Renderer::Impl::Fill(const PixelRect& p, Uint8 cr, Uint8 cg, Uint8 cb, Uint8 ca) {
    ClipTo(p);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, cr, cg, cb, ca);
    SDL_Rect rect = Sdl(p);
    SDL_RenderFillRect(r, &rect);
}

// The compositor scales every draw from its texture exactly, so a size a little larger
// serves as well: sizes are made at four steps per octave, and a growing or shrinking
// effect rasterises a few sizes instead of a new one every other frame. The size follows
// from the draw alone, never from what happens to be made: a sprite drawn from whichever
// larger texture came first would look different after the cache let it go.
int Renderer::Impl::CompositeBucket(int bucket) {
    return bucket + ((kCompositeStep - bucket % kCompositeStep) % kCompositeStep);
}

bool Renderer::Impl::SpriteBucket(const DrawItem& it, int& bucket) const {
    const Sprite* s = it.sprite;
    if (!s || s->file.empty()) return false;
    bool png = !s->file.ends_with(".svg");
    if (!png && (s->pixelWidth <= 0 || s->pixelHeight <= 0)) return false;
    // A sprite scaled to nothing (a dialog popping in from 0) or beyond the float range draws nothing.
    if (!png && !(it.raster > 0 && std::isfinite(it.raster))) return false;
    bucket = png ? TextureCache::PNG_BUCKET : BucketOf(it.raster);
    if (!png && composite) bucket = CompositeBucket(bucket);
    return true;
}

TextureRef Renderer::Impl::SpriteTexture(const DrawItem& it) {
    const Sprite* s = it.sprite;
    int bucket = 0;
    if (!SpriteBucket(it, bucket)) return {};
    if (!cache->Has(s, bucket) && rasterBudget <= 0) {
        // Over budget this frame: the nearest size stands in and is replaced next frame.
        if (TextureRef near = cache->Nearest(s, bucket)) {
            standIns.Add(ItemBounds(it));
            ++standInsUsed;
            return near;
        }
    }
    if (!cache->Has(s, bucket)) --rasterBudget;
    return cache->ForSprite(s, bucket);
}

// A scaled copy on the software renderer goes through a copy stretched to its exact
// size: a clipped scaled copy samples the texture differently from an unclipped one.
void Renderer::Impl::CopyStretched(const TextureRef& t, const SDL_Rect& src, const SDL_FRect& dst,
                                   const DrawItem& it) {
    const int dw = static_cast<int>(dst.w), dh = static_cast<int>(dst.h);
    TextureRef s = cache->Stretched(t, src.x, src.y, src.w, src.h, dw, dh);
    if (!s) return;
    SDL_SetTextureColorMod(s.texture, Byte(it.color.r), Byte(it.color.g), Byte(it.color.b));
    SDL_SetTextureAlphaMod(s.texture, Byte(it.color.a));
    SDL_RenderCopyF(r, s.texture, nullptr, &dst);
}

// A turned or flipped copy on the software renderer comes from a copy turned once:
// turning a sprite costs far more than copying it, and a sweep draws the same turn
// frame after frame.
bool Renderer::Impl::CopyTurned(const TextureRef& t, const SDL_Rect& src, const SDL_FRect& dst, double angle,
                                int flip, const DrawItem& it) {
    CopyRef c = cache->Turned(t, src.x, src.y, src.w, src.h, dst.w, dst.h, angle, flip);
    if (!c.tex) return false;
    SDL_SetTextureColorMod(c.tex.texture, Byte(it.color.r), Byte(it.color.g), Byte(it.color.b));
    SDL_SetTextureAlphaMod(c.tex.texture, Byte(it.color.a));
    // Where SDL puts a turned draw follows its truncated position.
    const SDL_Rect at{static_cast<int>(dst.x) - c.x, static_cast<int>(dst.y) - c.y, c.tex.w, c.tex.h};
    SDL_RenderCopy(r, c.tex.texture, nullptr, &at);
    return true;
}

// A draw onto the output through the compositor; false when it does not take it.
bool Renderer::Impl::Composite(const TextureRef& tex, const DrawItem& it) {
    if (!composite || !onOutput || !tex.image) return false;
    const PixelRect c = ClipIn(it, area);
    if (c.empty()) return true;
    SDL_RenderFlush(r);  // what SDL has queued lies under this draw
    if (!compositor.Draw(tex.image, tex.w, tex.h, it, c)) return false;
    ++stats.drawCalls;
    return true;
}

void Renderer::Impl::DrawTexture(const TextureRef& in, const DrawItem& it) {
    if (Composite(in, it)) return;
    TextureRef tex = in;
    tex.texture = cache->SdlTexture(in);
    if (!tex.texture) return;
    SDL_Texture* t = tex.texture;
    const int tw = tex.w, th = tex.h;
    float lenX = std::hypot(it.axisX.x, it.axisX.y), lenY = std::hypot(it.axisY.x, it.axisY.y);
    if (lenX < 1e-3f || lenY < 1e-3f) return;
    if (!ApplyClip(it)) return;
    SDL_Rect src{static_cast<int>(std::lround(it.u0 * tw)), static_cast<int>(std::lround(it.v0 * th)), 0, 0};
    src.w = std::max(1, static_cast<int>(std::lround(it.u1 * tw)) - src.x);
    src.h = std::max(1, static_cast<int>(std::lround(it.v1 * th)) - src.y);
    ++stats.drawCalls;
    float dot = it.axisX.x * it.axisY.x + it.axisX.y * it.axisY.y;
    if (std::fabs(dot) <= 1e-3f * lenX * lenY) {
        double angle = std::atan2(it.axisX.y, it.axisX.x) / DEG2RAD;
        double rad = angle * DEG2RAD;
        bool flipV = (-std::sin(rad) * it.axisY.x + std::cos(rad) * it.axisY.y) < 0;
        int flip = flipV ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE;
        if (std::fabs(std::fabs(angle) - 180.0) < 1e-3) {
            angle = 0;
            flip = flipV ? SDL_FLIP_HORIZONTAL : (SDL_FLIP_HORIZONTAL | SDL_FLIP_VERTICAL);
        } else if (std::fabs(angle) < 1e-3) {
            angle = 0;
        }
        float cx = it.origin.x + (it.axisX.x + it.axisY.x) / 2;
        float cy = it.origin.y + (it.axisX.y + it.axisY.y) / 2;
        SDL_FRect dst{cx - lenX / 2, cy - lenY / 2, lenX, lenY};
        if (software && angle == 0) {
            // The software renderer truncates; snapping both edges keeps slices seamless.
            float x0 = std::round(dst.x), y0 = std::round(dst.y);
            dst = {x0, y0, std::max(1.0f, std::round(dst.x + dst.w) - x0),
                   std::max(1.0f, std::round(dst.y + dst.h) - y0)};
        }
        if (software && angle == 0 && flip == SDL_FLIP_NONE &&
            (static_cast<float>(src.w) != dst.w || static_cast<float>(src.h) != dst.h)) {
            CopyStretched(tex, src, dst, it);
            return;
        }
        if (software && (angle != 0 || flip != SDL_FLIP_NONE) && CopyTurned(tex, src, dst, angle, flip, it))
            return;
        SDL_SetTextureColorMod(t, Byte(it.color.r), Byte(it.color.g), Byte(it.color.b));
        SDL_SetTextureAlphaMod(t, Byte(it.color.a));
        if (angle == 0 && flip == SDL_FLIP_NONE)
            SDL_RenderCopyF(r, t, &src, &dst);
        else
            SDL_RenderCopyExF(r, t, &src, &dst, angle, nullptr, static_cast<SDL_RendererFlip>(flip));
        return;
    }
    // Sheared (non-uniform scale under a rotation): two textured triangles.
    SDL_SetTextureColorMod(t, 255, 255, 255);
    SDL_SetTextureAlphaMod(t, 255);
    SDL_Color c{Byte(it.color.r), Byte(it.color.g), Byte(it.color.b), Byte(it.color.a)};
    float u0 = static_cast<float>(src.x) / tw, v0 = static_cast<float>(src.y) / th;
    float u1 = static_cast<float>(src.x + src.w) / tw, v1 = static_cast<float>(src.y + src.h) / th;
    Vector2 o = it.origin, x = it.axisX, y = it.axisY;
    SDL_Vertex v[4] = {{{o.x, o.y}, c, {u0, v0}},
                       {{o.x + x.x, o.y + x.y}, c, {u1, v0}},
                       {{o.x + y.x, o.y + y.y}, c, {u0, v1}},
                       {{o.x + x.x + y.x, o.y + x.y + y.y}, c, {u1, v1}}};
    const int idx[6] = {0, 1, 2, 1, 3, 2};
    SDL_RenderGeometry(r, t, v, 4, idx, 6);
}

// An upright solid on the software renderer: unscaled tiles of white, which give the
// pixels a stretched white pixel gives, also under a clip.
bool Renderer::Impl::TileSolid(const DrawItem& it) {
    if (!software || it.axisX.y != 0 || it.axisY.x != 0 || it.axisX.x <= 0 || it.axisY.y <= 0) return false;
    if (!ApplyClip(it)) return true;
    const float x0 = std::round(it.origin.x), y0 = std::round(it.origin.y);
    const float x1 = std::max(x0 + 1, std::round(it.origin.x + it.axisX.x));
    const float y1 = std::max(y0 + 1, std::round(it.origin.y + it.axisY.y));
    SDL_SetTextureColorMod(white, Byte(it.color.r), Byte(it.color.g), Byte(it.color.b));
    SDL_SetTextureAlphaMod(white, Byte(it.color.a));
    ++stats.drawCalls;
    const float side = static_cast<float>(kWhiteSide);
    for (float y = y0; y < y1; y += side) {
        for (float x = x0; x < x1; x += side) {
            SDL_FRect dst{x, y, std::min(side, x1 - x), std::min(side, y1 - y)};
            SDL_Rect src{0, 0, static_cast<int>(dst.w), static_cast<int>(dst.h)};
            SDL_RenderCopyF(r, white, &src, &dst);
        }
    }
    return true;
}

void Renderer::Impl::DrawOne(const DrawItem& it) {
    switch (it.kind) {
        case DrawKind::Solid: {
            if (TileSolid(it)) break;
            DrawItem whole = it;
            whole.u0 = whole.v0 = 0;
            whole.u1 = whole.v1 = 1;
            DrawTexture({white, 1, 1}, whole);
            break;
        }
        case DrawKind::Sprite:
            if (TextureRef t = SpriteTexture(it)) DrawTexture(t, it);
            break;
        case DrawKind::Text:
            if (TextureRef t = cache->ForText(it.text)) DrawTexture(t, it);
            break;
    }
}

// Items [from, to) of a list, each where it meets the dirty region.
void Renderer::Impl::DrawItems(const std::vector<DrawItem>& items, const std::vector<PixelRect>& bounds,
                               size_t from, size_t to, const DirtyRegion& region) {
    for (const PixelRect& d : region.rects()) {
        area = d;
        for (size_t i = from; i < to; ++i)
            if (bounds[i].Intersects(d)) DrawOne(items[i]);
    }
}

}  // namespace eng
