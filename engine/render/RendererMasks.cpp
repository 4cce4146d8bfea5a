// Masked runs of Renderer: drawn into a layer, cut by the masks, composited.
#include <SDL.h>

#include "engine/render/RendererImpl.h"

namespace eng {

void Renderer::Impl::EnsureTargets() {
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

// The mask texture holds every mask over the whole target and is kept while the masks
// stay the same (they rarely move: a sweep over still cells draws the same mask).
void Renderer::Impl::BuildMask(const Frame& f) {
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
void Renderer::Impl::CompositeOnGpu(const std::vector<PixelRect>& parts, bool inMask) {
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

void Renderer::Impl::ReadParts(const std::vector<PixelRect>& parts, std::vector<Uint32>& buf) {
    size_t at = 0;
    for (const PixelRect& p : parts) {
        SDL_Rect rect = Sdl(p);
        SDL_RenderReadPixels(r, &rect, SDL_PIXELFORMAT_ARGB8888, buf.data() + at, p.w * 4);
        at += static_cast<size_t>(p.area());
    }
}

// The software renderer has no custom blend modes: the alphas are combined on the CPU.
void Renderer::Impl::CompositeOnCpu(const std::vector<PixelRect>& parts, bool inMask) {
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
bool Renderer::Impl::CompositeItem(const DrawItem& it, const PixelRect& c) {
    if (it.kind == DrawKind::Solid) return false;
    const TextureRef tex = it.kind == DrawKind::Sprite ? SpriteTexture(it) : cache->ForText(it.text);
    if (!tex) return true;  // nothing to draw
    const PixelRect clip = ClipIn(it, c);
    if (clip.empty()) return true;
    if (!tex.image || !compositor.Draw(tex.image, tex.w, tex.h, it, clip)) return false;
    ++stats.drawCalls;
    return true;
}

// The compositor's mask, kept while the masks stay the same.
bool Renderer::Impl::BuildSoftMask(const Frame& f) {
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
bool Renderer::Impl::CompositeMaskedRun(const Frame& f, size_t from, size_t to,
                                        const std::vector<PixelRect>& parts, bool inMask) {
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
void Renderer::Impl::DrawMaskedRun(const Frame& f, size_t from, size_t to, const DirtyRegion& region) {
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

}  // namespace eng
