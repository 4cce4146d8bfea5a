#include "engine/render/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Camera.h"
#include "engine/input/Screen.h"
#include "engine/render/Draw2D.h"
#include "engine/render/Fonts.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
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
constexpr int kPngBucket = INT_MIN;
constexpr int kMaxTextureSide = 4096;
constexpr int kWindowRasterBudget = 8;    // SVG rasterisations per window frame
constexpr unsigned long kEvictAge = 600;  // frames a texture may stay unused

int BucketOf(float raster) {
    int b = static_cast<int>(std::ceil(8.0 * std::log2(static_cast<double>(raster)) - 0.01));
    return std::clamp(b, -64, 40);
}

struct KeyLess {
    bool operator()(const TextKey& a, const TextKey& b) const {
        return std::tie(a.px, a.bold, a.outline, a.wrap, a.align, a.text) <
               std::tie(b.px, b.bold, b.outline, b.wrap, b.align, b.text);
    }
};

struct Tex {
    SDL_Texture* t = nullptr;
    int w = 0, h = 0;
    unsigned long lastUse = 0;
};

const std::vector<char>& FileBytes(const std::string& file) {
    static auto* cache = new std::unordered_map<std::string, std::vector<char>>();
    auto it = cache->find(file);
    if (it != cache->end()) return it->second;
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    auto& slot = (*cache)[file];
    std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : 0;
    if (size > 0) {
        slot.resize(static_cast<size_t>(size));
        in.seekg(0);
        in.read(slot.data(), size);
        slot.resize(static_cast<size_t>(in.gcount()));
    }
    return slot;
}

Uint8 Byte(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

SDL_Rect Bounds(const DrawItem& it) {
    float xs[4] = {it.origin.x, it.origin.x + it.axisX.x, it.origin.x + it.axisY.x,
                   it.origin.x + it.axisX.x + it.axisY.x};
    float ys[4] = {it.origin.y, it.origin.y + it.axisX.y, it.origin.y + it.axisY.y,
                   it.origin.y + it.axisX.y + it.axisY.y};
    int x0 = static_cast<int>(std::floor(*std::min_element(xs, xs + 4))) - 1;
    int y0 = static_cast<int>(std::floor(*std::min_element(ys, ys + 4))) - 1;
    int x1 = static_cast<int>(std::ceil(*std::max_element(xs, xs + 4))) + 1;
    int y1 = static_cast<int>(std::ceil(*std::max_element(ys, ys + 4))) + 1;
    return {x0, y0, x1 - x0, y1 - y0};
}

Renderer* g_current = nullptr;

}  // namespace

struct Renderer::Impl {
    SDL_Window* window = nullptr;
    SDL_Renderer* r = nullptr;
    SDL_Surface* surface = nullptr;  // headless target
    int w = 0, h = 0;
    bool gpuMasks = false;
    bool software = false;
    SDL_BlendMode inside{}, outside{}, premultiplied{};
    SDL_Texture* white = nullptr;
    SDL_Texture* layer = nullptr;
    SDL_Texture* mask = nullptr;
    SDL_Texture* stream = nullptr;
    int targetsW = 0, targetsH = 0;
    bool maskReady = false;
    std::unordered_map<const Sprite*, std::map<int, Tex>> sprites;
    std::map<TextKey, Tex, KeyLess> texts;
    Frame pending, drawn;
    bool hasDrawn = false, force = true, incomplete = false;
    unsigned long frameNo = 0;
    int rasterBudget = INT_MAX;
    Stats stats;
    bool clipOn = false;
    SDL_Rect clip{};
    std::vector<Uint32> bufL, bufM;

    ~Impl() { Release(); }

    void ReleaseTextures() {
        for (auto& [s, m] : sprites)
            for (auto& [b, t] : m)
                if (t.t) SDL_DestroyTexture(t.t);
        sprites.clear();
        for (auto& [k, t] : texts)
            if (t.t) SDL_DestroyTexture(t.t);
        texts.clear();
        for (SDL_Texture** t : {&white, &layer, &mask, &stream})
            if (*t) SDL_DestroyTexture(*t), *t = nullptr;
        targetsW = targetsH = 0;
    }

    void Release() {
        ReleaseTextures();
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
        SDL_Surface* px = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(px, nullptr, 0xFFFFFFFFu);
        white = SDL_CreateTextureFromSurface(r, px);
        SDL_FreeSurface(px);
        if (!white) return false;
        SDL_SetTextureBlendMode(white, SDL_BLENDMODE_BLEND);
        force = true;
        hasDrawn = false;
        return true;
    }

    void EnsureTargets() {
        if (layer && targetsW == w && targetsH == h) return;
        for (SDL_Texture** t : {&layer, &mask, &stream})
            if (*t) SDL_DestroyTexture(*t), *t = nullptr;
        layer = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
        mask = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
        targetsW = w;
        targetsH = h;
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

    void SetTarget(SDL_Texture* t) {
        SDL_SetRenderTarget(r, t);
        clipOn = false;
        SDL_RenderSetClipRect(r, nullptr);
    }

    void ApplyClip(const DrawItem& it) {
        if (!it.clipped) {
            if (clipOn) SDL_RenderSetClipRect(r, nullptr), clipOn = false;
            return;
        }
        SDL_Rect c{it.clipX, it.clipY, it.clipW, it.clipH};
        if (clipOn && c.x == clip.x && c.y == clip.y && c.w == clip.w && c.h == clip.h) return;
        SDL_RenderSetClipRect(r, &c);
        clip = c;
        clipOn = true;
    }

    Tex* Rasterise(const Sprite* s, int bucket) {
        Tex t;
        const auto& bytes = FileBytes(s->file);
        SDL_Surface* img = nullptr;
        if (!bytes.empty()) {
            SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
            if (bucket == kPngBucket) {
                img = IMG_Load_RW(rw, 1);
            } else {
                double f = std::pow(2.0, bucket / 8.0);
                double tw = std::max(1.0, s->pixelWidth * f), th = std::max(1.0, s->pixelHeight * f);
                double shrink = std::min(1.0, kMaxTextureSide / std::max(tw, th));
                img = IMG_LoadSizedSVG_RW(rw, std::max(1, static_cast<int>(std::lround(tw * shrink))),
                                          std::max(1, static_cast<int>(std::lround(th * shrink))));
                SDL_RWclose(rw);
            }
        }
        if (img) {
            t.t = SDL_CreateTextureFromSurface(r, img);
            t.w = img->w;
            t.h = img->h;
            SDL_FreeSurface(img);
        }
        if (t.t) {
            SDL_SetTextureBlendMode(t.t, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(t.t, SDL_ScaleModeLinear);
            ++stats.rasterised;
        } else {
            Log::Warning("renderer: cannot draw sprite " + s->name + ": " + IMG_GetError());
        }
        t.lastUse = frameNo;
        auto& slot = sprites[s][bucket];
        slot = t;
        return &slot;
    }

    Tex* SpriteTexture(const DrawItem& it) {
        const Sprite* s = it.sprite;
        if (!s || s->file.empty()) return nullptr;
        bool png = !s->file.ends_with(".svg");
        if (!png && (s->pixelWidth <= 0 || s->pixelHeight <= 0)) return nullptr;
        int bucket = png ? kPngBucket : BucketOf(it.raster);
        auto& m = sprites[s];
        auto found = m.find(bucket);
        if (found != m.end()) {
            found->second.lastUse = frameNo;
            return found->second.t ? &found->second : nullptr;
        }
        if (rasterBudget <= 0) {
            // Over budget this frame: the nearest texture stands in and the frame is redrawn.
            Tex* best = nullptr;
            int bestDist = INT_MAX;
            for (auto& [b, t] : m)
                if (t.t && std::abs(b - bucket) < bestDist) best = &t, bestDist = std::abs(b - bucket);
            if (best) {
                incomplete = true;
                best->lastUse = frameNo;
                return best;
            }
        }
        --rasterBudget;
        Tex* t = Rasterise(s, bucket);
        return t->t ? t : nullptr;
    }

    Tex* TextTexture(const TextKey& key) {
        auto it = texts.find(key);
        if (it != texts.end()) {
            it->second.lastUse = frameNo;
            return it->second.t ? &it->second : nullptr;
        }
        Tex t;
        t.lastUse = frameNo;
        if (SDL_Surface* s = Fonts::Render(key)) {
            t.t = SDL_CreateTextureFromSurface(r, s);
            t.w = s->w;
            t.h = s->h;
            if (t.t) {
                SDL_SetTextureBlendMode(t.t, SDL_BLENDMODE_BLEND);
                SDL_SetTextureScaleMode(t.t, SDL_ScaleModeLinear);
                ++stats.textTextures;
            }
        }
        auto [pos, ok] = texts.emplace(key, t);
        (void)ok;
        return pos->second.t ? &pos->second : nullptr;
    }

    void Evict() {
        if (frameNo % 120 != 0) return;
        for (auto it = sprites.begin(); it != sprites.end();) {
            auto& m = it->second;
            for (auto t = m.begin(); t != m.end();) {
                if (frameNo - t->second.lastUse > kEvictAge) {
                    if (t->second.t) SDL_DestroyTexture(t->second.t);
                    t = m.erase(t);
                } else {
                    ++t;
                }
            }
            it = m.empty() ? sprites.erase(it) : std::next(it);
        }
        for (auto t = texts.begin(); t != texts.end();) {
            if (frameNo - t->second.lastUse > kEvictAge) {
                if (t->second.t) SDL_DestroyTexture(t->second.t);
                t = texts.erase(t);
            } else {
                ++t;
            }
        }
    }

    void DrawTexture(SDL_Texture* t, int tw, int th, const DrawItem& it) {
        float lenX = std::hypot(it.axisX.x, it.axisX.y), lenY = std::hypot(it.axisY.x, it.axisY.y);
        if (lenX < 1e-3f || lenY < 1e-3f) return;
        SDL_Rect src{static_cast<int>(std::lround(it.u0 * tw)), static_cast<int>(std::lround(it.v0 * th)), 0,
                     0};
        src.w = std::max(1, static_cast<int>(std::lround(it.u1 * tw)) - src.x);
        src.h = std::max(1, static_cast<int>(std::lround(it.v1 * th)) - src.y);
        ApplyClip(it);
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

    void DrawOne(const DrawItem& it) {
        switch (it.kind) {
            case DrawKind::Solid: {
                DrawItem whole = it;
                whole.u0 = whole.v0 = 0;
                whole.u1 = whole.v1 = 1;
                DrawTexture(white, 1, 1, whole);
                break;
            }
            case DrawKind::Sprite:
                if (Tex* t = SpriteTexture(it)) DrawTexture(t->t, t->w, t->h, it);
                break;
            case DrawKind::Text:
                if (Tex* t = TextTexture(it.text)) DrawTexture(t->t, t->w, t->h, it);
                break;
        }
    }

    void BuildMask(const Frame& f) {
        if (maskReady) return;
        maskReady = true;
        SetTarget(mask);
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(r, 0, 0, 0, 0);
        SDL_RenderClear(r);
        for (const DrawItem& m : f.masks) DrawOne(m);
    }

    // Items [from, to) share a mask mode: drawn into the layer, cut by the mask, composited.
    void DrawMaskedRun(const Frame& f, size_t from, size_t to) {
        SDL_Rect box{0, 0, 0, 0};
        for (size_t i = from; i < to; ++i) {
            SDL_Rect b = Bounds(f.world[i]);
            if (box.w == 0)
                box = b;
            else
                SDL_UnionRect(&box, &b, &box);
        }
        SDL_Rect screen{0, 0, w, h};
        if (!SDL_IntersectRect(&box, &screen, &box)) return;
        EnsureTargets();
        if (!layer || !mask || (!gpuMasks && !stream)) return;
        bool inMask = f.world[from].mask == MaskMode::Inside;
        BuildMask(f);
        SetTarget(layer);
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(r, 0, 0, 0, 0);
        SDL_RenderFillRect(r, &box);
        for (size_t i = from; i < to; ++i) DrawOne(f.world[i]);
        if (gpuMasks) {
            SDL_SetTextureBlendMode(mask, inMask ? inside : outside);
            SDL_SetTextureColorMod(mask, 255, 255, 255);
            SDL_SetTextureAlphaMod(mask, 255);
            SDL_RenderCopy(r, mask, &box, &box);
            SDL_SetTextureBlendMode(mask, SDL_BLENDMODE_BLEND);
            SetTarget(nullptr);
            SDL_SetTextureBlendMode(layer, premultiplied);
            SDL_RenderCopy(r, layer, &box, &box);
            SDL_SetTextureBlendMode(layer, SDL_BLENDMODE_BLEND);
            ++stats.drawCalls;
            return;
        }
        // The software renderer has no custom blend modes: combine the alphas on the CPU.
        size_t n = static_cast<size_t>(box.w) * static_cast<size_t>(box.h);
        bufL.resize(n);
        bufM.resize(n);
        SDL_RenderReadPixels(r, &box, SDL_PIXELFORMAT_ARGB8888, bufL.data(), box.w * 4);
        SetTarget(mask);
        SDL_RenderReadPixels(r, &box, SDL_PIXELFORMAT_ARGB8888, bufM.data(), box.w * 4);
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
        SDL_UpdateTexture(stream, &box, bufL.data(), box.w * 4);
        SetTarget(nullptr);
        SDL_RenderCopy(r, stream, &box, &box);
        ++stats.drawCalls;
    }

    void DrawFrame(const Frame& f) {
        ++frameNo;
        ++stats.frames;
        stats.drawCalls = 0;
        rasterBudget = surface ? INT_MAX : kWindowRasterBudget;
        incomplete = false;
        maskReady = false;
        SetTarget(nullptr);
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(r, Byte(f.background.r), Byte(f.background.g), Byte(f.background.b), 255);
        SDL_RenderClear(r);
        for (size_t i = 0; i < f.world.size();) {
            if (f.world[i].mask == MaskMode::None) {
                DrawOne(f.world[i++]);
                continue;
            }
            size_t j = i + 1;
            while (j < f.world.size() && f.world[j].mask == f.world[i].mask) ++j;
            DrawMaskedRun(f, i, j);
            i = j;
        }
        for (const DrawItem& it : f.overlay) DrawOne(it);
        ApplyClip(DrawItem{});
        Evict();
    }
};

Renderer::Renderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

Renderer::~Renderer() {
    if (g_current == this) g_current = nullptr;
}

std::unique_ptr<Renderer> Renderer::ForWindow(SDL_Window* window, bool vsync) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    auto impl = std::make_unique<Impl>();
    impl->window = window;
    Uint32 flags =
        SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    impl->r = SDL_CreateRenderer(window, -1, flags);
    if (!impl->r) {
        Log::Warning(std::string("renderer: no accelerated renderer (") + SDL_GetError() +
                     "), using software");
        impl->r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    }
    if (!impl->r) {
        Log::Error(std::string("renderer: ") + SDL_GetError());
        return nullptr;
    }
    SDL_GetRendererOutputSize(impl->r, &impl->w, &impl->h);
    if (!impl->Setup()) return nullptr;
    return std::unique_ptr<Renderer>(new Renderer(std::move(impl)));
}

std::unique_ptr<Renderer> Renderer::Headless(int width, int height) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    auto impl = std::make_unique<Impl>();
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
    return impl_->force || impl_->incomplete || !impl_->hasDrawn || !(impl_->pending == impl_->drawn);
}

void Renderer::ForceRedraw() {
    impl_->force = true;
}

void Renderer::Draw() {
    impl_->DrawFrame(impl_->pending);
    impl_->drawn = impl_->pending;
    impl_->hasDrawn = true;
    impl_->force = false;
}

void Renderer::Draw(const Frame& frame) {
    impl_->DrawFrame(frame);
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
    Camera* cam = Camera::main();
    frame.background = cam ? cam->backgroundColor : Color::Black();
    if (!cam || !cam->IsActiveAndEnabled() || cam->orthographicSize <= 0 || frame.height <= 0) return;
    Vector3 c = cam->transform()->position();
    const float W = static_cast<float>(frame.width), H = static_cast<float>(frame.height);
    const float ppu = H / (2 * cam->orthographicSize);
    const Affine2D proj{ppu, 0, 0, -ppu, W / 2 - c.x * ppu, H / 2 + c.y * ppu};

    struct Entry {
        long z;
        int order;
        size_t seq;
        DrawItem item;
    };
    std::vector<Entry> entries;
    std::vector<DrawItem> scratch;
    size_t seq = 0;
    for (GameObject* go : World::AllObjects()) {
        if (go->IsDestroyed() || !go->activeInHierarchy()) continue;
        bool haveMatrix = false;
        Matrix m;
        Affine2D screen;
        long zKey = 0;
        auto place = [&] {
            if (haveMatrix) return;
            haveMatrix = true;
            m = go->transform()->LocalToWorldMatrix();
            screen = proj * Affine2D{m.m[0][0], m.m[1][0], m.m[0][1], m.m[1][1], m.m[0][3], m.m[1][3]};
            zKey = std::lround(static_cast<double>(m.m[2][3]) * 1000.0);
        };
        for (const auto& comp : go->components()) {
            if (!comp->enabled) continue;
            if (auto* sr = dynamic_cast<SpriteRenderer*>(comp.get())) {
                const Sprite* s = sr->sprite();
                if (!s || s->file.empty() || s->pixelWidth <= 0 || sr->color().a <= 0) continue;
                place();
                float w = sr->size.x > 0 ? sr->size.x : s->width();
                float h = sr->size.y > 0 ? sr->size.y : s->height();
                DrawItem it;
                it.kind = DrawKind::Sprite;
                it.sprite = s;
                it.color = sr->color();
                it.mask = sr->maskInteraction == MaskInteraction::VisibleInsideMask    ? MaskMode::Inside
                          : sr->maskInteraction == MaskInteraction::VisibleOutsideMask ? MaskMode::Outside
                                                                                       : MaskMode::None;
                PlaceQuad(it, screen, -w / 2, -h / 2, w / 2, h / 2);
                it.raster = std::max(std::hypot(it.axisX.x, it.axisX.y) / s->pixelWidth,
                                     std::hypot(it.axisY.x, it.axisY.y) / std::max(1.0f, s->pixelHeight));
                if (it.raster < 1e-4f || OffTarget(it, frame.width, frame.height)) continue;
                entries.push_back({zKey, sr->sortingOrder, seq++, std::move(it)});
            } else if (auto* tm = dynamic_cast<TextMesh*>(comp.get())) {
                if (tm->text().empty() || tm->color().a <= 0) continue;
                place();
                TextParams p;
                p.text = tm->text();
                p.fontSize = tm->fontSize;
                p.bold = tm->bold;
                p.color = tm->color();
                p.align = tm->alignment;
                p.outlineWidth = tm->outlineWidth;
                p.outlineColor = tm->outlineColor;
                scratch.clear();
                EmitText(scratch, p, screen, 0, 0, 0, 0);
                for (auto& it : scratch)
                    if (!OffTarget(it, frame.width, frame.height))
                        entries.push_back({zKey, tm->sortingOrder, seq++, std::move(it)});
            } else if (auto* mask = dynamic_cast<SpriteMask*>(comp.get())) {
                const Sprite* s = mask->sprite;
                if (!s || s->file.empty() || s->pixelWidth <= 0) continue;
                place();
                float w = mask->size.x > 0 ? mask->size.x : s->width();
                float h = mask->size.y > 0 ? mask->size.y : s->height();
                DrawItem it;
                it.kind = DrawKind::Sprite;
                it.sprite = s;
                PlaceQuad(it, screen, -w / 2, -h / 2, w / 2, h / 2);
                it.raster = std::max(std::hypot(it.axisX.x, it.axisX.y) / s->pixelWidth,
                                     std::hypot(it.axisY.x, it.axisY.y) / std::max(1.0f, s->pixelHeight));
                if (it.raster < 1e-4f || OffTarget(it, frame.width, frame.height)) continue;
                frame.masks.push_back(std::move(it));
            }
        }
    }
    // Farther (larger z) first; equal depth keeps sortingOrder, then creation order.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.z != b.z) return a.z > b.z;
        if (a.order != b.order) return a.order < b.order;
        return a.seq < b.seq;
    });
    frame.world.reserve(entries.size());
    for (auto& e : entries) frame.world.push_back(std::move(e.item));
}

}  // namespace eng
