#include "engine/render/TextureCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <tuple>

#include "engine/core/Log.h"
#include "engine/render/Fonts.h"

namespace eng {

namespace {

constexpr int kMaxTextureSide = 4096;
constexpr unsigned long kEvictEvery = 120;

size_t BytesOf(const TextureRef& t) {
    return t ? static_cast<size_t>(t.w) * static_cast<size_t>(t.h) * 4 : 0;
}

// Sprite files are small and read once; new sizes are rasterised from memory.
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

SDL_Surface* Decode(const Sprite* s, int bucket) {
    const auto& bytes = FileBytes(s->file);
    if (bytes.empty()) return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (bucket == TextureCache::PNG_BUCKET) return IMG_Load_RW(rw, 1);
    double f = std::pow(2.0, bucket / 8.0);
    double tw = std::max(1.0, s->pixelWidth * f), th = std::max(1.0, s->pixelHeight * f);
    double shrink = std::min(1.0, kMaxTextureSide / std::max(tw, th));
    SDL_Surface* img = IMG_LoadSizedSVG_RW(rw, std::max(1, static_cast<int>(std::lround(tw * shrink))),
                                           std::max(1, static_cast<int>(std::lround(th * shrink))));
    SDL_RWclose(rw);
    return img;
}

}  // namespace

bool TextureCache::KeyLess::operator()(const TextKey& a, const TextKey& b) const {
    return std::tie(a.px, a.bold, a.outline, a.wrap, a.align, a.text) <
           std::tie(b.px, b.bold, b.outline, b.wrap, b.align, b.text);
}

TextureCache::~TextureCache() {
    Clear();
}

void TextureCache::Clear() {
    for (auto& [s, sizes] : sprites_)
        for (auto& [b, e] : sizes)
            if (e.tex) SDL_DestroyTexture(e.tex.texture);
    for (auto& [k, e] : texts_)
        if (e.tex) SDL_DestroyTexture(e.tex.texture);
    for (auto& [k, e] : stretches_)
        if (e.tex) SDL_DestroyTexture(e.tex.texture);
    sprites_.clear();
    texts_.clear();
    stretches_.clear();
    bytes_ = 0;
}

size_t TextureCache::count() const {
    size_t n = texts_.size() + stretches_.size();
    for (const auto& [s, sizes] : sprites_) n += sizes.size();
    return n;
}

TextureRef TextureCache::Upload(SDL_Surface* surface) {
    TextureRef t;
    if (!surface) return t;
    t.texture = SDL_CreateTextureFromSurface(r_, surface);
    if (!t.texture) return t;
    t.w = surface->w;
    t.h = surface->h;
    SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t.texture, SDL_ScaleModeLinear);
    bytes_ += BytesOf(t);
    return t;
}

TextureRef TextureCache::Rasterise(const eng::Sprite* s, int bucket) {
    SDL_Surface* img = Decode(s, bucket);
    TextureRef t = Upload(img);
    if (img) SDL_FreeSurface(img);
    if (t)
        ++rasterised_;
    else
        Log::Warning("renderer: cannot draw sprite " + s->name + ": " + IMG_GetError());
    return t;
}

bool TextureCache::Has(const eng::Sprite* s, int bucket) const {
    auto it = sprites_.find(s);
    return it != sprites_.end() && it->second.count(bucket) > 0;
}

TextureRef TextureCache::ForSprite(const eng::Sprite* s, int bucket) {
    auto& sizes = sprites_[s];
    auto found = sizes.find(bucket);
    if (found != sizes.end()) {
        found->second.lastUse = frame_;
        return found->second.tex;
    }
    Entry e;
    e.tex = Rasterise(s, bucket);
    e.lastUse = frame_;
    sizes.emplace(bucket, e);
    LimitSizes(sizes);
    return e.tex;
}

TextureRef TextureCache::Nearest(const eng::Sprite* s, int bucket) {
    auto it = sprites_.find(s);
    if (it == sprites_.end()) return {};
    Entry* best = nullptr;
    int bestDist = INT_MAX;
    for (auto& [b, e] : it->second) {
        int d = std::abs(b - bucket);
        if (e.tex && d < bestDist) best = &e, bestDist = d;
    }
    if (!best) return {};
    best->lastUse = frame_;
    return best->tex;
}

TextureRef TextureCache::ForText(const TextKey& key) {
    auto found = texts_.find(key);
    if (found != texts_.end()) {
        found->second.lastUse = frame_;
        return found->second.tex;
    }
    Entry e;
    e.lastUse = frame_;
    e.tex = Upload(Fonts::Render(key));
    if (e.tex) ++textTextures_;
    Fonts::Release(key);  // the texture holds the pixels now
    texts_.emplace(key, e);
    return e.tex;
}

TextureRef TextureCache::Stretched(const TextureRef& source, int sx, int sy, int sw, int sh, int w, int h) {
    if (!source || w <= 0 || h <= 0) return {};
    const StretchKey key{source.texture, sx, sy, sw, sh, w, h};
    auto found = stretches_.find(key);
    if (found != stretches_.end()) {
        found->second.lastUse = frame_;
        return found->second.tex;
    }
    Entry e;
    e.lastUse = frame_;
    e.tex = MakeStretch(key);
    if (!e.tex) return {};
    stretches_.emplace(key, e);
    LimitStretches(source.texture);
    return e.tex;
}

TextureRef TextureCache::MakeStretch(const StretchKey& k) {
    TextureRef t;
    // In the source's format, so the copy blends exactly as a scaled draw's own
    // intermediate does.
    Uint32 format = SDL_PIXELFORMAT_ARGB8888;
    SDL_QueryTexture(k.source, &format, nullptr, nullptr, nullptr);
    t.texture = SDL_CreateTexture(r_, format, SDL_TEXTUREACCESS_TARGET, k.w, k.h);
    if (!t.texture) return t;
    t.w = k.w;
    t.h = k.h;
    bytes_ += BytesOf(t);
    SDL_Texture* target = SDL_GetRenderTarget(r_);
    SDL_Rect clip{};
    const bool clipped = SDL_RenderIsClipEnabled(r_) == SDL_TRUE;
    SDL_RenderGetClipRect(r_, &clip);
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    Uint8 cr = 255, cg = 255, cb = 255, ca = 255;
    SDL_GetTextureBlendMode(k.source, &mode);
    SDL_GetTextureColorMod(k.source, &cr, &cg, &cb);
    SDL_GetTextureAlphaMod(k.source, &ca);

    SDL_SetRenderTarget(r_, t.texture);
    SDL_SetTextureBlendMode(k.source, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(k.source, 255, 255, 255);
    SDL_SetTextureAlphaMod(k.source, 255);
    const SDL_Rect src{k.sx, k.sy, k.sw, k.sh};
    SDL_RenderCopy(r_, k.source, &src, nullptr);
    SDL_SetTextureBlendMode(k.source, mode);
    SDL_SetTextureColorMod(k.source, cr, cg, cb);
    SDL_SetTextureAlphaMod(k.source, ca);
    SDL_SetRenderTarget(r_, target);
    SDL_RenderSetClipRect(r_, clipped ? &clip : nullptr);

    SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
    return t;
}

void TextureCache::Free(Entry& e) {
    if (!e.tex) return;
    FreeStretches(e.tex.texture);
    bytes_ -= BytesOf(e.tex);
    SDL_DestroyTexture(e.tex.texture);
    e.tex = {};
}

void TextureCache::FreeStretches(SDL_Texture* source) {
    auto it =
        stretches_.lower_bound(StretchKey{source, INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MIN});
    while (it != stretches_.end() && it->first.source == source) {
        Free(it->second);
        it = stretches_.erase(it);
    }
}

void TextureCache::LimitStretches(SDL_Texture* source) {
    const StretchKey first{source, INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MIN};
    while (true) {
        size_t n = 0;
        auto oldest = stretches_.end();
        for (auto it = stretches_.lower_bound(first); it != stretches_.end() && it->first.source == source;
             ++it) {
            ++n;
            if (it->second.lastUse < frame_ &&
                (oldest == stretches_.end() || it->second.lastUse < oldest->second.lastUse))
                oldest = it;
        }
        if (n <= STRETCHES_PER_TEXTURE || oldest == stretches_.end()) return;
        Free(oldest->second);
        stretches_.erase(oldest);
    }
}

void TextureCache::LimitSizes(std::map<int, Entry>& sizes) {
    while (sizes.size() > SIZES_PER_SPRITE) {
        auto oldest = sizes.end();
        for (auto it = sizes.begin(); it != sizes.end(); ++it)
            if (it->second.lastUse < frame_ &&
                (oldest == sizes.end() || it->second.lastUse < oldest->second.lastUse))
                oldest = it;
        if (oldest == sizes.end()) return;
        Free(oldest->second);
        sizes.erase(oldest);
    }
}

void TextureCache::EndFrame() {
    if (frame_ % kEvictEvery == 0) EvictOld();
    while (bytes_ > BUDGET_BYTES && FreeOldest()) {
    }
}

void TextureCache::EvictOld() {
    auto old = [this](const Entry& e) { return frame_ - e.lastUse > EVICT_AGE; };
    for (auto it = sprites_.begin(); it != sprites_.end();) {
        auto& sizes = it->second;
        for (auto e = sizes.begin(); e != sizes.end();) {
            if (old(e->second)) {
                Free(e->second);
                e = sizes.erase(e);
            } else {
                ++e;
            }
        }
        it = sizes.empty() ? sprites_.erase(it) : std::next(it);
    }
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (old(it->second)) {
            Free(it->second);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = stretches_.begin(); it != stretches_.end();) {
        if (old(it->second)) {
            Free(it->second);
            it = stretches_.erase(it);
        } else {
            ++it;
        }
    }
}

// Frees the least recently used texture that the current frame did not use.
bool TextureCache::FreeOldest() {
    unsigned long best = frame_;
    enum class Kind { None, Sprite, Text, Stretch } kind = Kind::None;
    decltype(sprites_)::iterator spriteIt;
    std::map<int, Entry>::iterator sizeIt;
    decltype(texts_)::iterator textIt;
    decltype(stretches_)::iterator stretchIt;
    for (auto s = sprites_.begin(); s != sprites_.end(); ++s)
        for (auto e = s->second.begin(); e != s->second.end(); ++e)
            if (e->second.tex && e->second.lastUse < best)
                best = e->second.lastUse, kind = Kind::Sprite, spriteIt = s, sizeIt = e;
    for (auto t = texts_.begin(); t != texts_.end(); ++t)
        if (t->second.tex && t->second.lastUse < best)
            best = t->second.lastUse, kind = Kind::Text, textIt = t;
    for (auto t = stretches_.begin(); t != stretches_.end(); ++t)
        if (t->second.lastUse < best) best = t->second.lastUse, kind = Kind::Stretch, stretchIt = t;
    switch (kind) {
        case Kind::Sprite:
            Free(sizeIt->second);
            spriteIt->second.erase(sizeIt);
            if (spriteIt->second.empty()) sprites_.erase(spriteIt);
            return true;
        case Kind::Text:
            Free(textIt->second);
            texts_.erase(textIt);
            return true;
        case Kind::Stretch:
            Free(stretchIt->second);
            stretches_.erase(stretchIt);
            return true;
        case Kind::None:
            return false;
    }
    return false;
}

}  // namespace eng
