#include "engine/render/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Camera.h"
#include "engine/input/Screen.h"
#include "engine/render/DirtyRegion.h"
#include "engine/render/RendererChoice.h"
#include "engine/render/SoftCompositor.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextureCache.h"
#include "engine/render/WorldCollector.h"
#include "engine/ui/GUI.h"
#include "engine/ui/UI.h"

namespace eng {

void SurfaceDeleter::operator()(SDL_Surface* s) const {
    SDL_FreeSurface(s);
}

Pixel ReadPixel(const SDL_Surface* s, int x, int y) {
    if (!s || x < 0 || y < 0 || x >= s->w || y >= s->h) return {};
    const Uint8* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
    Uint32 v = 0;
    std::memcpy(&v, row + x * s->format->BytesPerPixel, std::min<int>(4, s->format->BytesPerPixel));
    Pixel p;
    SDL_GetRGBA(v, s->format, &p.r, &p.g, &p.b, &p.a);
    return p;
}

namespace {

// Texture pixels per sprite pixel are quantised to 8 steps per octave, so a sprite drawn
// at a steady size is rasterised once and a resized window gets crisp new textures.
constexpr int kWindowRasterBudget = 8;  // SVG rasterisations per window frame
constexpr int kWhiteSide = 256;         // the software renderer tiles solids with it
constexpr int kCompositeStep = 2;       // of the 8 size buckets per octave

// Only for a positive, finite raster: the logarithm of anything else has no int.
int BucketOf(float raster) {
    int b = static_cast<int>(std::ceil(8.0 * std::log2(static_cast<double>(raster)) - 0.01));
    return std::clamp(b, -64, 40);
}

Uint8 Byte(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

SDL_Rect Sdl(const PixelRect& p) {
    return {p.x, p.y, p.w, p.h};
}

Renderer* g_current = nullptr;

struct PrepareRequest {
    Weak<GameObject> owner;
    const Sprite* sprite = nullptr;
    float worldWidth = 0;
    bool keepTurn = false;
};
std::vector<PrepareRequest>& PrepareRequests() {
    static auto* requests = new std::vector<PrepareRequest>();
    return *requests;
}
unsigned long g_requestsChanged = 1;

}  // namespace

struct Renderer::Impl {
    SDL_Window* window = nullptr;
    SDL_Renderer* r = nullptr;
    SDL_Surface* surface = nullptr;  // headless target
    int w = 0, h = 0;
    bool gpuMasks = false;
    bool software = false;
    bool fastCompositing = true;
    SDL_BlendMode inside{}, outside{}, premultiplied{};
    SDL_Texture* white = nullptr;
    // The last image of an accelerated renderer, whose back buffer is lost at each present;
    // the software renderer's target keeps its pixels and needs none.
    SDL_Texture* canvas = nullptr;
    SDL_Texture* layer = nullptr;
    SDL_Texture* mask = nullptr;
    SDL_Texture* stream = nullptr;
    int targetsW = 0, targetsH = 0, canvasW = 0, canvasH = 0;
    bool maskValid = false;
    std::vector<DrawItem> maskDrawn;
    std::unique_ptr<TextureCache> cache;
    Frame pending, drawn;
    bool hasDrawn = false, force = true;
    // Items drawn with a stand-in texture are drawn again once theirs is made.
    DirtyRegion standIns{0, 0};
    long standInsUsed = 0;
    int rasterBudget = INT_MAX;
    Stats stats;
    PixelRect area;  // the dirty rectangle being drawn
    bool clipOn = false;
    PixelRect clip;
    std::vector<PixelRect> worldBounds, maskBounds, overlayBounds;
    PixelRect maskBox;
    std::vector<Uint32> bufL, bufM;
    // Software only: draws onto the output go through the compositor where it can.
    SoftCompositor compositor;
    bool composite = false, onOutput = false;
    bool softMaskValid = false;
    std::vector<DrawItem> softMaskDrawn;
    // The requests and the camera scale the cache's prepared sprites were made for.
    unsigned long preparedFor = 0, preparingFor = 0;
    float preparedPpu = 0, preparingPpu = 0;

    ~Impl() { Release(); }

    void ReleaseTextures() {
        if (cache) cache->Clear();
        for (SDL_Texture** t : {&white, &canvas, &layer, &mask, &stream})
            if (*t) SDL_DestroyTexture(*t), *t = nullptr;
        targetsW = targetsH = canvasW = canvasH = 0;
    }

    void Release() {
        ReleaseTextures();
        cache.reset();
        if (r) SDL_DestroyRenderer(r), r = nullptr;
        if (surface) SDL_FreeSurface(surface), surface = nullptr;
    }

    bool MakeHeadless(int width, int height) {
        Release();
        w = std::max(1, width);
        h = std::max(1, height);
        surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!surface) return false;
        r = SDL_CreateSoftwareRenderer(surface);
        if (!r) {
            Log::Error(std::string("renderer: ") + SDL_GetError());
            return false;
        }
        return Setup();
    }

    SDL_Texture* MakeWhite(int side) {
        SDL_Surface* px = SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!px) return nullptr;
        SDL_FillRect(px, nullptr, 0xFFFFFFFFu);
        SDL_Texture* t = SDL_CreateTextureFromSurface(r, px);
        SDL_FreeSurface(px);
        if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        return t;
    }

    bool Setup() {
        SDL_RendererInfo info{};
        software = SDL_GetRendererInfo(r, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE) != 0;
        inside = SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_SRC_ALPHA,
                                            SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ZERO,
                                            SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
        outside = SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                             SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ZERO,
                                             SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
        premultiplied = SDL_ComposeCustomBlendMode(
            SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
            SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
        cache = std::make_unique<TextureCache>(r, software && fastCompositing && SoftCompositor::Available());
        white = MakeWhite(software ? kWhiteSide : 1);
        if (!white) return false;
        softMaskValid = false;
        preparedFor = preparingFor = 0;
        force = true;
        hasDrawn = false;
        return true;
    }

    // Returns false when the canvas was (re)made, so nothing of the last image is on it.
    bool EnsureCanvas() {
        if (software) return true;
        if (canvas && canvasW == w && canvasH == h) return true;
        if (canvas) SDL_DestroyTexture(canvas);
        canvas = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
        canvasW = w;
        canvasH = h;
        if (!canvas) return false;
        // Copied 1:1 each frame: nearest sampling gives the same pixels for less work.
        SDL_SetTextureBlendMode(canvas, SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(canvas, SDL_ScaleModeNearest);
        return false;
    }

    void EnsureTargets() {
        if (layer && targetsW == w && targetsH == h) return;
        for (SDL_Texture** t : {&layer, &mask, &stream})
            if (*t) SDL_DestroyTexture(*t), *t = nullptr;
        layer = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
        mask = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
        targetsW = w;
        targetsH = h;
        maskValid = false;
        if (!layer || !mask) return;
        gpuMasks = SDL_SetTextureBlendMode(layer, premultiplied) == 0 &&
                   SDL_SetTextureBlendMode(mask, inside) == 0 && SDL_SetTextureBlendMode(mask, outside) == 0;
        SDL_SetTextureBlendMode(layer, SDL_BLENDMODE_BLEND);
        SDL_SetTextureBlendMode(mask, SDL_BLENDMODE_BLEND);
        if (!gpuMasks) {
            stream = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
            if (stream) SDL_SetTextureBlendMode(stream, SDL_BLENDMODE_BLEND);
        }
    }

    // The frame's picture: the canvas when there is one, else the output.
    SDL_Texture* Picture() const { return canvas; }

    void SetTarget(SDL_Texture* t) {
        SDL_SetRenderTarget(r, t);
        onOutput = t == nullptr;
        clipOn = false;
        SDL_RenderSetClipRect(r, nullptr);
    }

    void ClipTo(const PixelRect& c) {
        if (clipOn && c == clip) return;
        SDL_Rect rect = Sdl(c);
        SDL_RenderSetClipRect(r, &rect);
        clip = c;
        clipOn = true;
    }

    // Clips to the dirty rectangle and the item's own clip; false when nothing is left.
    bool ApplyClip(const DrawItem& it) {
        PixelRect c = it.clipped ? area.Intersect({it.clipX, it.clipY, it.clipW, it.clipH}) : area;
        if (c.empty()) return false;
        ClipTo(c);
        return true;
    }

    void Fill(const PixelRect& p, Uint8 cr, Uint8 cg, Uint8 cb, Uint8 ca) {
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
    static int CompositeBucket(int bucket) {
        return bucket + ((kCompositeStep - bucket % kCompositeStep) % kCompositeStep);
    }

    TextureRef SpriteTexture(const DrawItem& it) {
        const Sprite* s = it.sprite;
        if (!s || s->file.empty()) return {};
        bool png = !s->file.ends_with(".svg");
        if (!png && (s->pixelWidth <= 0 || s->pixelHeight <= 0)) return {};
        // A sprite scaled to nothing (a dialog popping in from 0) or beyond the float range draws nothing.
        if (!png && !(it.raster > 0 && std::isfinite(it.raster))) return {};
        int bucket = png ? TextureCache::PNG_BUCKET : BucketOf(it.raster);
        if (!png && composite) bucket = CompositeBucket(bucket);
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
    void CopyStretched(const TextureRef& t, const SDL_Rect& src, const SDL_FRect& dst, const DrawItem& it) {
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
    bool CopyTurned(const TextureRef& t, const SDL_Rect& src, const SDL_FRect& dst, double angle, int flip,
                    const DrawItem& it) {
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
    bool Composite(const TextureRef& tex, const DrawItem& it) {
        if (!composite || !onOutput || !tex.image) return false;
        const PixelRect c = it.clipped ? area.Intersect({it.clipX, it.clipY, it.clipW, it.clipH}) : area;
        if (c.empty()) return true;
        SDL_RenderFlush(r);  // what SDL has queued lies under this draw
        if (!compositor.Draw(tex.image, tex.w, tex.h, it, c)) return false;
        ++stats.drawCalls;
        return true;
    }

    void DrawTexture(const TextureRef& in, const DrawItem& it) {
        if (Composite(in, it)) return;
        TextureRef tex = in;
        tex.texture = cache->SdlTexture(in);
        if (!tex.texture) return;
        SDL_Texture* t = tex.texture;
        const int tw = tex.w, th = tex.h;
        float lenX = std::hypot(it.axisX.x, it.axisX.y), lenY = std::hypot(it.axisY.x, it.axisY.y);
        if (lenX < 1e-3f || lenY < 1e-3f) return;
        if (!ApplyClip(it)) return;
        SDL_Rect src{static_cast<int>(std::lround(it.u0 * tw)), static_cast<int>(std::lround(it.v0 * th)), 0,
                     0};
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
            if (software && (angle != 0 || flip != SDL_FLIP_NONE) &&
                CopyTurned(tex, src, dst, angle, flip, it))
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
    bool TileSolid(const DrawItem& it) {
        if (!software || it.axisX.y != 0 || it.axisY.x != 0 || it.axisX.x <= 0 || it.axisY.y <= 0)
            return false;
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

    void DrawOne(const DrawItem& it) {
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
    void DrawItems(const std::vector<DrawItem>& items, const std::vector<PixelRect>& bounds, size_t from,
                   size_t to, const DirtyRegion& region) {
        for (const PixelRect& d : region.rects()) {
            area = d;
            for (size_t i = from; i < to; ++i)
                if (bounds[i].Intersects(d)) DrawOne(items[i]);
        }
    }

    // The mask texture holds every mask over the whole target and is kept while the masks
    // stay the same (they rarely move: a sweep over still cells draws the same mask).
    void BuildMask(const Frame& f) {
        if (maskValid && f.masks == maskDrawn) return;
        SetTarget(mask);
        area = {0, 0, w, h};
        Fill(area, 0, 0, 0, 0);
        const long before = standInsUsed;
        for (const DrawItem& m : f.masks) DrawOne(m);
        maskDrawn = f.masks;
        maskValid = standInsUsed == before;
    }

    // The layer, cut by the mask on the GPU (custom blend modes), onto the picture.
    void CompositeOnGpu(const std::vector<PixelRect>& parts, bool inMask) {
        SDL_SetTextureBlendMode(mask, inMask ? inside : outside);
        SDL_SetTextureColorMod(mask, 255, 255, 255);
        SDL_SetTextureAlphaMod(mask, 255);
        for (const PixelRect& p : parts) {
            ClipTo(p);
            SDL_Rect rect = Sdl(p);
            SDL_RenderCopy(r, mask, &rect, &rect);
        }
        SDL_SetTextureBlendMode(mask, SDL_BLENDMODE_BLEND);
        SetTarget(Picture());
        SDL_SetTextureBlendMode(layer, premultiplied);
        for (const PixelRect& p : parts) {
            ClipTo(p);
            SDL_Rect rect = Sdl(p);
            SDL_RenderCopy(r, layer, &rect, &rect);
            ++stats.drawCalls;
        }
        SDL_SetTextureBlendMode(layer, SDL_BLENDMODE_BLEND);
    }

    void ReadParts(const std::vector<PixelRect>& parts, std::vector<Uint32>& buf) {
        size_t at = 0;
        for (const PixelRect& p : parts) {
            SDL_Rect rect = Sdl(p);
            SDL_RenderReadPixels(r, &rect, SDL_PIXELFORMAT_ARGB8888, buf.data() + at, p.w * 4);
            at += static_cast<size_t>(p.area());
        }
    }

    // The software renderer has no custom blend modes: the alphas are combined on the CPU.
    void CompositeOnCpu(const std::vector<PixelRect>& parts, bool inMask) {
        size_t n = 0;
        for (const PixelRect& p : parts) n += static_cast<size_t>(p.area());
        bufL.resize(n);
        bufM.resize(n);
        ReadParts(parts, bufL);
        SetTarget(mask);
        ReadParts(parts, bufM);
        for (size_t i = 0; i < n; ++i) {
            Uint32 l = bufL[i];
            Uint32 la = l >> 24;
            if (la == 0) {
                bufL[i] = 0;
                continue;
            }
            Uint32 ma = bufM[i] >> 24;
            Uint32 a = inMask ? la * ma / 255 : la * (255 - ma) / 255;
            // The layer holds premultiplied colour (drawn over transparent black).
            auto un = [la](Uint32 c) { return std::min<Uint32>(255, (c * 255 + la / 2) / la); };
            bufL[i] = (a << 24) | (un((l >> 16) & 255) << 16) | (un((l >> 8) & 255) << 8) | un(l & 255);
        }
        SetTarget(Picture());
        size_t at = 0;
        for (const PixelRect& p : parts) {
            SDL_Rect rect = Sdl(p);
            SDL_UpdateTexture(stream, &rect, bufL.data() + at, p.w * 4);
            ClipTo(p);
            SDL_RenderCopy(r, stream, &rect, &rect);
            at += static_cast<size_t>(p.area());
            ++stats.drawCalls;
        }
    }

    // An item drawn by the compositor wherever its draws go now, inside `c`; false when the
    // compositor does not take it.
    bool CompositeItem(const DrawItem& it, const PixelRect& c) {
        if (it.kind == DrawKind::Solid) return false;
        const TextureRef tex = it.kind == DrawKind::Sprite ? SpriteTexture(it) : cache->ForText(it.text);
        if (!tex) return true;  // nothing to draw
        const PixelRect clip = it.clipped ? c.Intersect({it.clipX, it.clipY, it.clipW, it.clipH}) : c;
        if (clip.empty()) return true;
        if (!tex.image || !compositor.Draw(tex.image, tex.w, tex.h, it, clip)) return false;
        ++stats.drawCalls;
        return true;
    }

    // The compositor's mask, kept while the masks stay the same.
    bool BuildSoftMask(const Frame& f) {
        if (softMaskValid && compositor.hasMask() && f.masks == softMaskDrawn) return true;
        softMaskValid = false;
        if (!compositor.BeginMask()) return false;
        const long before = standInsUsed;
        bool ok = true;
        for (const DrawItem& m : f.masks) ok = ok && CompositeItem(m, {0, 0, w, h});
        compositor.EndLayer();
        softMaskDrawn = f.masks;
        softMaskValid = ok && standInsUsed == before;
        return ok;
    }

    // A masked run through the compositor; false when it does not take every item (the run
    // then goes through SDL).
    bool CompositeMaskedRun(const Frame& f, size_t from, size_t to, const std::vector<PixelRect>& parts,
                            bool inMask) {
        if (!composite || !BuildSoftMask(f)) return false;
        PixelRect box;
        for (const PixelRect& p : parts) box = box.Union(p);
        if (!compositor.BeginLayer(box)) return false;
        bool ok = true;
        for (size_t i = from; i < to && ok; ++i)
            if (worldBounds[i].Intersects(box)) ok = CompositeItem(f.world[i], box);
        compositor.EndLayer();
        if (!ok) return false;
        SDL_RenderFlush(r);  // what SDL has queued lies under the layer
        for (const PixelRect& p : parts) compositor.CompositeLayer(p, inMask);
        return true;
    }

    // Items [from, to) share a mask mode: drawn into the layer, cut by the mask, composited.
    void DrawMaskedRun(const Frame& f, size_t from, size_t to, const DirtyRegion& region) {
        const bool inMask = f.world[from].mask == MaskMode::Inside;
        PixelRect box;
        for (size_t i = from; i < to; ++i) box = box.Union(worldBounds[i]);
        if (inMask) box = box.Intersect(maskBox);  // nothing shows outside every mask
        std::vector<PixelRect> parts;
        for (const PixelRect& d : region.rects())
            if (PixelRect p = d.Intersect(box); !p.empty()) parts.push_back(p);
        if (parts.empty()) return;
        if (CompositeMaskedRun(f, from, to, parts, inMask)) return;
        EnsureTargets();
        if (!layer || !mask || (!gpuMasks && !stream)) return;
        BuildMask(f);
        SetTarget(layer);
        // Drawn once over the box holding every part: the software renderer turns a rotated
        // sprite whole for each draw, and only the parts are composited anyway.
        area = {};
        for (const PixelRect& p : parts) area = area.Union(p);
        Fill(area, 0, 0, 0, 0);
        for (size_t i = from; i < to; ++i)
            if (worldBounds[i].Intersects(area)) DrawOne(f.world[i]);
        if (gpuMasks)
            CompositeOnGpu(parts, inMask);
        else
            CompositeOnCpu(parts, inMask);
    }

    void MeasureBounds(const Frame& f) {
        auto fill = [](const std::vector<DrawItem>& items, std::vector<PixelRect>& out) {
            out.resize(items.size());
            for (size_t i = 0; i < items.size(); ++i) out[i] = ItemBounds(items[i]);
        };
        fill(f.world, worldBounds);
        fill(f.masks, maskBounds);
        fill(f.overlay, overlayBounds);
        maskBox = {};
        for (const PixelRect& m : maskBounds) maskBox = maskBox.Union(m);
    }

    // Makes the sprites asked for by Renderer::Prepare when they or the camera's scale changed,
    // one rasterisation a frame: the first frames of a scene stay short.
    void MakePrepared() {
        auto& requests = PrepareRequests();
        if (std::erase_if(requests, [](const PrepareRequest& q) { return !q.owner; }) > 0)
            ++g_requestsChanged;
        const Camera* cam = Camera::main();
        if (!cache->keepsImages() || !cam || cam->orthographicSize <= 0) return;
        const float ppu = static_cast<float>(h) / (2 * cam->orthographicSize);
        if (preparedFor == g_requestsChanged && preparedPpu == ppu) return;
        if (preparingFor != g_requestsChanged || preparingPpu != ppu) {
            cache->ForgetPrepared();
            compositor.BeginKeeping();
            preparingFor = g_requestsChanged;
            preparingPpu = ppu;
        }
        for (const PrepareRequest& q : requests) {
            const Sprite* s = q.sprite;
            if (!s || !s->file.ends_with(".svg") || s->pixelWidth <= 0) continue;
            const float raster = q.worldWidth * ppu / s->pixelWidth;
            if (!(raster > 0 && std::isfinite(raster))) continue;
            const int bucket = CompositeBucket(BucketOf(raster));
            if (!cache->IsPrepared(s, bucket)) {
                const bool made = !cache->Has(s, bucket);
                cache->Prepare(s, bucket);
                if (made) return;
            }
            if (q.keepTurn && KeepTurn(q)) return;
        }
        preparedFor = g_requestsChanged;
        preparedPpu = ppu;
        compositor.EndKeeping();
    }

    // The turned copy the owner's sprite is drawn from as it is placed now, kept while the
    // owner lives; true when it was made now.
    bool KeepTurn(const PrepareRequest& q) {
        const SpriteRenderer* sr = q.owner->GetComponent<SpriteRenderer>();
        DrawItem it;
        if (!sr || sr->sprite() != q.sprite || !WorldCollector::ItemOf(*sr, w, h, it) ||
            !(it.raster > 0 && std::isfinite(it.raster)))
            return false;
        const int bucket = CompositeBucket(BucketOf(it.raster));
        if (!cache->Has(q.sprite, bucket)) return false;  // not a size made from the prepared one
        const TextureRef tex = cache->ForSprite(q.sprite, bucket);
        return tex.image && compositor.KeepTurned(tex.image, tex.w, tex.h, it);
    }

    void BeginFrame() {
        ++stats.frames;
        cache->SetOutputSize(w, h);
        stats.drawCalls = 0;
        rasterBudget = surface ? INT_MAX : kWindowRasterBudget;
        standIns = DirtyRegion(w, h);
        cache->BeginFrame();
        MakePrepared();
    }

    void EndFrame() {
        cache->EndFrame();
        compositor.EndFrame();
        stats.rasterised = cache->rasterised();
        stats.textTextures = cache->textTextures();
        stats.textureBytes = static_cast<long>(cache->bytes());
        stats.textures = static_cast<int>(cache->count());
        stats.turnedCopies = compositor.turned();
        stats.keptTurns = compositor.kept();
    }

    void DrawFrame(const Frame& f, DirtyRegion region) {
        BeginFrame();
        composite =
            cache->keepsImages() && compositor.Target(surface ? surface : SDL_GetWindowSurface(window));
        if (!EnsureCanvas()) region = DirtyRegion::Whole(w, h);
        stats.dirtyPixels = region.Area();
        MeasureBounds(f);
        SetTarget(Picture());
        for (const PixelRect& d : region.rects())
            Fill(d, Byte(f.background.r), Byte(f.background.g), Byte(f.background.b), 255);
        for (size_t i = 0; i < f.world.size();) {
            size_t j = i + 1;
            while (j < f.world.size() && f.world[j].mask == f.world[i].mask) ++j;
            if (f.world[i].mask == MaskMode::None)
                DrawItems(f.world, worldBounds, i, j, region);
            else
                DrawMaskedRun(f, i, j, region);
            i = j;
        }
        DrawItems(f.overlay, overlayBounds, 0, f.overlay.size(), region);
        if (canvas) {
            SetTarget(nullptr);
            SDL_RenderCopy(r, canvas, nullptr, nullptr);
        }
        SetTarget(nullptr);
        EndFrame();
    }
};

Renderer::Renderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

Renderer::~Renderer() {
    if (g_current == this) g_current = nullptr;
}

std::unique_ptr<Renderer> Renderer::ForWindow(SDL_Window* window, bool vsync, RendererMode mode) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    auto impl = std::make_unique<Impl>();
    impl->window = window;
    impl->r = CreateWindowRenderer(window, vsync, mode);
    if (!impl->r) return nullptr;
    SDL_GetRendererOutputSize(impl->r, &impl->w, &impl->h);
    if (!impl->Setup()) return nullptr;
    return std::unique_ptr<Renderer>(new Renderer(std::move(impl)));
}

std::unique_ptr<Renderer> Renderer::Headless(int width, int height, bool fastCompositing) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    auto impl = std::make_unique<Impl>();
    impl->fastCompositing = fastCompositing;
    if (!impl->MakeHeadless(width, height)) return nullptr;
    return std::unique_ptr<Renderer>(new Renderer(std::move(impl)));
}

int Renderer::width() const {
    return impl_->w;
}
int Renderer::height() const {
    return impl_->h;
}
bool Renderer::headless() const {
    return impl_->surface != nullptr;
}
SDL_Renderer* Renderer::sdl() const {
    return impl_->r;
}
bool Renderer::gpuMasks() const {
    return impl_->gpuMasks;
}
const Renderer::Stats& Renderer::stats() const {
    return impl_->stats;
}

void Renderer::SetHeadlessSize(int width, int height) {
    if (!headless() || (width == impl_->w && height == impl_->h)) return;
    Stats kept = impl_->stats;
    impl_->MakeHeadless(width, height);
    impl_->stats = kept;
}

void Renderer::RefreshOutputSize() {
    if (headless()) return;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(impl_->r, &w, &h);
    if (w != impl_->w || h != impl_->h) {
        impl_->w = w;
        impl_->h = h;
        impl_->force = true;
    }
}

void Renderer::Collect() {
    Frame& f = impl_->pending;
    f.width = impl_->w;
    f.height = impl_->h;
    f.world.clear();
    f.masks.clear();
    f.overlay.clear();
    CollectWorld(f);
    UI::CollectOverlay(f.overlay, f.width, f.height);
    GUI::RunFrame();
    GUI::AppendCommands(f.overlay, f.width, f.height);
}

const Frame& Renderer::collected() const {
    return impl_->pending;
}

bool Renderer::NeedsDraw() const {
    return impl_->force || !impl_->standIns.empty() || !impl_->hasDrawn || !(impl_->pending == impl_->drawn);
}

void Renderer::ForceRedraw() {
    impl_->force = true;
    impl_->maskValid = false;
    impl_->softMaskValid = false;
}

void Renderer::Draw() {
    Impl& m = *impl_;
    DirtyRegion region =
        m.force || !m.hasDrawn ? DirtyRegion::Whole(m.w, m.h) : DirtyRegion::Between(m.drawn, m.pending);
    region.Add(m.standIns);
    m.DrawFrame(m.pending, std::move(region));
    impl_->drawn = impl_->pending;
    impl_->hasDrawn = true;
    impl_->force = false;
}

void Renderer::Draw(const Frame& frame) {
    impl_->DrawFrame(frame, DirtyRegion::Whole(impl_->w, impl_->h));
    impl_->force = true;
}

void Renderer::Present() {
    SDL_RenderPresent(impl_->r);
}

void Renderer::Render() {
    Collect();
    Draw();
}

SurfacePtr Renderer::CaptureSurface() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, impl_->w, impl_->h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    impl_->SetTarget(nullptr);
    if (SDL_RenderReadPixels(impl_->r, nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch) != 0) {
        SDL_FreeSurface(s);
        return nullptr;
    }
    return SurfacePtr(s);
}

bool Renderer::SavePNG(const std::string& path) {
    SurfacePtr s = CaptureSurface();
    if (!s) return false;
    // The screen is opaque: save it as 24-bit RGB.
    SurfacePtr rgb(SDL_ConvertSurfaceFormat(s.get(), SDL_PIXELFORMAT_RGB24, 0));
    if (!rgb || IMG_SavePNG(rgb.get(), path.c_str()) != 0) {
        Log::Warning("renderer: cannot write " + path + ": " + IMG_GetError());
        return false;
    }
    return true;
}

void Renderer::Prepare(GameObject* owner, const Sprite* sprite, float worldWidth, bool keepTurn) {
    if (!owner || !sprite) return;
    PrepareRequests().push_back({owner->WeakSelf(), sprite, worldWidth, keepTurn});
    ++g_requestsChanged;
}

Renderer* Renderer::Current() {
    return g_current;
}
void Renderer::SetCurrent(Renderer* r) {
    g_current = r;
}

bool Renderer::Screenshot(const std::string& path) {
    if (Renderer* r = Current()) {
        r->Render();
        bool ok = r->SavePNG(path);
        r->ForceRedraw();
        return ok;
    }
    static Renderer* offscreen = nullptr;
    if (!offscreen) offscreen = Headless(Screen::width, Screen::height).release();
    if (!offscreen) return false;
    offscreen->SetHeadlessSize(Screen::width, Screen::height);
    offscreen->Render();
    return offscreen->SavePNG(path);
}

void CollectWorld(Frame& frame) {
    static WorldCollector* collector = new WorldCollector();
    collector->Collect(frame);
}

}  // namespace eng
