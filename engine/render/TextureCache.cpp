/*
 * Keeps the textures that sprites, texts and pre-scaled or turned copies are drawn from, making
 * each on first request and reusing it after. Sprites are held per size bucket, and come from
 * their file or, in image mode, from a larger prepared size. Each entry records the frame of its
 * last use, and the limits on sizes, copies, texts and bytes drop the oldest uses first while
 * sparing those of the current frame. New pixels are added to bytes_ and Free subtracts them
 * again, so single entries must go through Free before they leave their map.
 */
#include "engine/render/TextureCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <tuple>

#include "engine/core/Log.h"
#include "engine/render/Fonts.h"
#include "engine/render/SoftCompositor.h"

namespace eng {

namespace {

// Longest side an SVG raster may have; SizeOf shrinks larger ones in proportion.
constexpr int kMaxTextureSide = 4096;
constexpr unsigned long kEvictEvery = 120;

size_t PixelBytes(int w, int h) {
    return static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
}

// Four bytes a pixel for each form held, so an empty reference counts as zero. The SDL twin of an
// image lives in sdlTextures_ and is counted separately.
size_t BytesOf(const TextureRef& t) {
    return PixelBytes(t.w, t.h) * ((t.texture ? 1 : 0) + (t.image ? 1 : 0));
}

// Leaves bytes_ alone; Free does the accounting around it, and Clear resets the total instead.
void Destroy(TextureRef& t) {
    if (t.texture) SDL_DestroyTexture(t.texture);
    SoftCompositor::FreeImage(t.image);
    t = {};
}

// Sprite files are small and read once; new sizes are rasterised from memory.
const std::vector<char>& FileBytes(const std::string& file) {
    // Entries are never erased, so the returned references stay valid, and Decode can read
    // straight from these bytes. A file that cannot be read leaves an empty vector and is not
    // opened again.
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

// The texture size of an SVG sprite at `bucket`.
std::pair<int, int> SizeOf(const Sprite* s, int bucket) {
    // Eight buckets double the size: bucket 0 is the sprite's own size, 8 twice that and -8 half.
    // A 4000 x 1000 sprite at bucket 8 would be 8000 x 2000, so it is shrunk by 0.512 to 4096 x
    // 1024.
    double f = std::pow(2.0, bucket / 8.0);
    double tw = std::max(1.0, s->pixelWidth * f), th = std::max(1.0, s->pixelHeight * f);
    double shrink = std::min(1.0, kMaxTextureSide / std::max(tw, th));
    return {std::max(1, static_cast<int>(std::lround(tw * shrink))),
            std::max(1, static_cast<int>(std::lround(th * shrink)))};
}

SDL_Surface* Decode(const Sprite* s, int bucket) {
    const auto& bytes = FileBytes(s->file);
    if (bytes.empty()) return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 makes SDL_image close the stream itself; the SVG load below does not, hence the
    // explicit close there.
    if (bucket == TextureCache::PNG_BUCKET) return IMG_Load_RW(rw, 1);
    const auto [w, h] = SizeOf(s, bucket);
    SDL_Surface* img = IMG_LoadSizedSVG_RW(rw, w, h);
    SDL_RWclose(rw);
    return img;
}

constexpr int kOctave = 8;  // size buckets
// A picture of more pixels than this is rasterised in bands of about this many.
constexpr long kBandPixels = 1L << 14;

// SDL's texture of `surface`, alpha-blended and filtered; null when it cannot be made.
SDL_Texture* BlendedTexture(SDL_Renderer* r, SDL_Surface* surface) {
    SDL_Texture* t = SDL_CreateTextureFromSurface(r, surface);
    if (!t) return nullptr;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return t;
}

}  // namespace

// Text is compared last, so the string comparison is reached only when the other fields tie.
bool TextureCache::KeyLess::operator()(const TextKey& a, const TextKey& b) const {
    return std::tie(a.px, a.bold, a.outline, a.wrap, a.align, a.text) <
           std::tie(b.px, b.bold, b.outline, b.wrap, b.align, b.text);
}

TextureCache::~TextureCache() {
    Clear();
}

// Destroys directly instead of through Free, since all the maps are emptied together and the byte
// count restarts at zero. The renderer must still exist, as SDL frees a renderer's textures along
// with it.
void TextureCache::Clear() {
    for (auto& [s, sizes] : sprites_)
        for (auto& [b, e] : sizes)
            if (e.tex) Destroy(e.tex);
    for (auto& [k, e] : texts_)
        if (e.tex) Destroy(e.tex);
    for (auto& [k, c] : copies_)
        if (c.entry.tex) Destroy(c.entry.tex);
    for (auto& [image, texture] : sdlTextures_)
        if (texture) SDL_DestroyTexture(texture);
    sdlTextures_.clear();
    sprites_.clear();
    bands_.reset();
    bandsSprite_ = nullptr;
    texts_.clear();
    copies_.clear();
    prepared_.clear();
    bytes_ = 0;
}

size_t TextureCache::count() const {
    size_t n = texts_.size() + copies_.size();
    for (const auto& [s, sizes] : sprites_) n += sizes.size();
    return n;
}

// Prefers a compositor image when images_ is set and falls back to an SDL texture, so the result
// holds one or the other. Null input gives an empty reference. The surface stays the caller's to
// release.
TextureRef TextureCache::Upload(SDL_Surface* surface) {
    TextureRef t;
    if (!surface) return t;
    t.w = surface->w;
    t.h = surface->h;
    if (images_) t.image = SoftCompositor::MakeImage(surface);
    if (!t.image) {
        t.texture = BlendedTexture(r_, surface);
        if (!t.texture) return {};
    }
    bytes_ += BytesOf(t);
    return t;
}

// For a reference that holds just an image, makes an SDL texture on first need and keeps it under
// the image's pointer. A failure is stored as null, so it is not tried again while that image
// lives.
SDL_Texture* TextureCache::SdlTexture(const TextureRef& t) {
    if (t.texture || !t.image) return t.texture;
    auto [it, made] = sdlTextures_.try_emplace(t.image, nullptr);
    if (!made) return it->second;
    SDL_Surface* straight = SoftCompositor::SurfaceOf(t.image);
    it->second = straight ? BlendedTexture(r_, straight) : nullptr;
    if (straight) SDL_FreeSurface(straight);
    if (it->second) bytes_ += PixelBytes(t.w, t.h);
    return it->second;
}

// Recurses through ForSprite, each step at most halving the size. From prepared bucket 20, bucket
// 10 is made from 12 and 12 from 20; bucket 4 also goes through 12. It ends at the prepared
// bucket, which is rasterised from the file if it is missing.
TextureRef TextureCache::Derive(const eng::Sprite* s, int from, int bucket) {
    // An octave step is a plain halving; a size between two steps comes from the one above.
    const int above =
        (from - bucket) % kOctave == 0 ? bucket + kOctave : from - kOctave * ((from - bucket) / kOctave);
    const TextureRef source = ForSprite(s, above);
    const auto [w, h] = SizeOf(s, bucket);
    pixman_image_t* image = SoftCompositor::Shrunk(source.image, w, h);
    if (!image) return Rasterise(s, bucket);
    const TextureRef t{nullptr, w, h, image};
    bytes_ += BytesOf(t);
    return t;
}

// A pinned size is passed over by the per-sprite limit, the age sweep and the byte limit. Nothing
// happens when the size is not held, so it must be made before it is pinned.
void TextureCache::Pin(const eng::Sprite* s, int bucket, bool on) {
    auto it = sprites_.find(s);
    if (it == sprites_.end()) return;
    auto e = it->second.find(bucket);
    if (e != it->second.end()) e->second.pinned = on;
}

// A sprite has one prepared bucket at a time; preparing another unpins the old one, which then
// ages like any other size.
void TextureCache::Prepare(const eng::Sprite* s, int bucket) {
    if (auto it = prepared_.find(s); it != prepared_.end()) {
        if (it->second == bucket && Has(s, bucket)) return;
        Pin(s, it->second, false);
        // Erased before ForSprite runs: with a larger bucket still recorded, a missing size would
        // be derived from it and not read from the file.
        prepared_.erase(it);
    }
    ForSprite(s, bucket);  // from the file: not prepared yet
    prepared_[s] = bucket;
    Pin(s, bucket, true);
}

bool TextureCache::IsPrepared(const eng::Sprite* s, int bucket) const {
    auto it = prepared_.find(s);
    return it != prepared_.end() && it->second == bucket && Has(s, bucket);
}

// The textures stay cached and merely lose their protection from eviction.
void TextureCache::ForgetPrepared() {
    for (const auto& [s, bucket] : prepared_) Pin(s, bucket, false);
    prepared_.clear();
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

// The budget grows with the output's area and never falls below BUDGET_BYTES: 1080 x 1920 has four
// times the reference pixels and gets four times the bytes.
void TextureCache::SetOutputSize(int w, int h) {
    const double share = static_cast<double>(w) * h / (540.0 * 960.0);
    budget_ = std::max(BUDGET_BYTES, static_cast<size_t>(static_cast<double>(BUDGET_BYTES) * share));
}

TextureRef TextureCache::ForSprite(const eng::Sprite* s, int bucket) {
    auto& sizes = sprites_[s];
    auto found = sizes.find(bucket);
    // An empty texture from a failed load counts as found, so a broken sprite is not decoded and
    // logged again until its entry is evicted.
    if (found != sizes.end()) {
        found->second.lastUse = frame_;
        return found->second.tex;
    }
    auto from = prepared_.find(s);
    // Only a larger prepared size can serve as the source; a bucket above it is rasterised from
    // the file.
    const bool derived = images_ && from != prepared_.end() && from->second > bucket;
    const TextureRef t = derived ? Derive(s, from->second, bucket) : Rasterise(s, bucket);
    Keep(s, bucket, t);
    return t;
}

void TextureCache::Keep(const eng::Sprite* s, int bucket, const TextureRef& t) {
    auto& sizes = sprites_[s];
    Entry e;
    e.tex = t;
    e.lastUse = frame_;
    sizes.emplace(bucket, e);
    // The new entry carries the current frame, so this limit cannot drop it.
    LimitSizes(sizes);
}

// Returns true once the size has an entry, even an empty one after a failure, and false when
// `more` ends the work early. Calling again with the same sprite and bucket resumes at the next
// band; a different pair discards the unfinished picture.
bool TextureCache::MakeInSlices(const eng::Sprite* s, int bucket, const std::function<bool()>& more) {
    if (Has(s, bucket)) return true;
    const auto [w, h] = SizeOf(s, bucket);
    const bool large = static_cast<long>(w) * h > kBandPixels;
    if (images_ || bucket == PNG_BUCKET || !large) {
        ForSprite(s, bucket);
        return true;
    }
    if (!bands_ || bandsSprite_ != s || bandsBucket_ != bucket) {
        bands_ = std::make_unique<SvgBands>();
        bandsSprite_ = s;
        bandsBucket_ = bucket;
        if (!bands_->Start(FileBytes(s->file), w, h)) {
            bands_.reset();
            ForSprite(s, bucket);  // unreadable, or no band rasteriser in this build
            return true;
        }
        // Parsing counts as a slice of its own, so `more` is asked before the first band.
        if (!more()) return false;
    }
    // A picture 1000 pixels wide gets 16384 / 1000 = 16 rows a step. `more` is asked only after a
    // step, so each resumed call moves forward by at least one band.
    const int rows = static_cast<int>(std::max(1L, kBandPixels / w));
    while (!bands_->Step(rows))
        if (!more()) return false;
    SDL_Surface* img = bands_->Take();
    bands_.reset();
    bandsSprite_ = nullptr;
    TextureRef t = Upload(img);
    if (img) SDL_FreeSurface(img);
    if (t)
        ++rasterised_;
    else
        Log::Warning("renderer: cannot draw sprite " + s->name);
    Keep(s, bucket, t);
    return true;
}

// Makes nothing: it returns the closest size already held, skipping failed ones, or an empty
// reference. Buckets run upwards and only a smaller distance wins, so for 10 with 8 and 12 held it
// picks 8. The use is stamped, which keeps the substitute from being evicted.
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

// A text that fails to render is stored with an empty texture and not tried again until it is
// evicted.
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
    if (w <= 0 || h <= 0) return {};
    return FindOrMake(
               {source.texture, sx, sy, sw, sh, static_cast<float>(w), static_cast<float>(h), 0, 0, false})
        .tex;
}

// The exact angle and fractional size are part of the key, so each new angle makes its own copy;
// LimitCopies holds their number down.
CopyRef TextureCache::Turned(const TextureRef& source, int sx, int sy, int sw, int sh, float w, float h,
                             double angle, int flip) {
    if (w < 1 || h < 1) return {};
    return FindOrMake({source.texture, sx, sy, sw, sh, w, h, angle, flip, true});
}

CopyRef TextureCache::FindOrMake(const CopyKey& key) {
    if (!key.source) return {};
    auto found = copies_.find(key);
    if (found == copies_.end()) {
        Copy c = MakeCopy(key);
        // Unlike sprites and texts, a failed copy is not stored, so the next request tries again.
        if (!c.entry.tex) return {};
        found = copies_.emplace(key, c).first;
        // MakeCopy stamped the new copy with the current frame, so this cannot erase it and
        // `found` stays valid.
        LimitCopies(key.source);
    }
    found->second.entry.lastUse = frame_;
    return {found->second.entry.tex, found->second.x, found->second.y};
}

// Renders part of the source into a new target texture, then puts back the render target, the clip
// and the source's blend mode, tint and alpha. On failure the entry's texture is empty.
TextureCache::Copy TextureCache::MakeCopy(const CopyKey& k) {
    Copy c;
    c.entry.lastUse = frame_;
    // In the format of the intermediate the direct draw blends from, so the copy blends
    // through the same blitter: a scaled draw's is in the source's format; a turned one's
    // too when nothing was scaled or cut, else it is ARGB8888.
    Uint32 format = SDL_PIXELFORMAT_ARGB8888;
    int texW = 0, texH = 0;
    SDL_QueryTexture(k.source, &format, nullptr, &texW, &texH);
    int w = static_cast<int>(k.w), h = static_cast<int>(k.h);
    const bool whole = k.sx == 0 && k.sy == 0 && k.sw == texW && k.sh == texH && w == texW && h == texH;
    if (k.turned && !whole) format = SDL_PIXELFORMAT_ARGB8888;
    SDL_FRect at{0, 0, k.w, k.h};
    if (k.turned) {
        // A box holding the turned sprite, its draw at a whole pixel.
        const double rad = k.angle * M_PI / 180.0;
        const double c0 = std::fabs(std::cos(rad)), s0 = std::fabs(std::sin(rad));
        const int margin = 8;  // the turn rounds its box outward
        // A 100 x 40 sprite turned by 30 degrees spans 107 x 85 after rounding up, so the box is
        // 123 x 101. The unturned rectangle then sits at (11, 30), and the turn about its centre
        // stays inside.
        w = static_cast<int>(std::ceil(k.w * c0 + k.h * s0)) + 2 * margin;
        h = static_cast<int>(std::ceil(k.w * s0 + k.h * c0)) + 2 * margin;
        c.x = static_cast<int>(std::floor((w - k.w) / 2));
        c.y = static_cast<int>(std::floor((h - k.h) / 2));
        at = {static_cast<float>(c.x), static_cast<float>(c.y), k.w, k.h};
    }
    TextureRef& t = c.entry.tex;
    t.texture = SDL_CreateTexture(r_, format, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!t.texture) return c;
    t.w = w;
    t.h = h;
    bytes_ += BytesOf(t);
    // Switching to a texture target resets the clip, so the state is read before the switch.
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
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r_, 0, 0, 0, 0);
    SDL_RenderClear(r_);
    // Pixels are copied raw, alpha included. The key has no tint or alpha, so baking in the
    // source's present ones would give wrong colours to later draws that share the copy.
    SDL_SetTextureBlendMode(k.source, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(k.source, 255, 255, 255);
    SDL_SetTextureAlphaMod(k.source, 255);
    const SDL_Rect src{k.sx, k.sy, k.sw, k.sh};
    if (k.turned)
        SDL_RenderCopyExF(r_, k.source, &src, &at, k.angle, nullptr, static_cast<SDL_RendererFlip>(k.flip));
    else
        SDL_RenderCopy(r_, k.source, &src, nullptr);
    SDL_SetTextureBlendMode(k.source, mode);
    SDL_SetTextureColorMod(k.source, cr, cg, cb);
    SDL_SetTextureAlphaMod(k.source, ca);
    SDL_SetRenderTarget(r_, target);
    SDL_RenderSetClipRect(r_, clipped ? &clip : nullptr);

    SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
    return c;
}

// Releases the entry's textures and their bytes; removing the entry from its map is left to the
// caller. Copies go before their source because they are keyed by its pointer, and a later texture
// at the same address would otherwise match them.
void TextureCache::Free(Entry& e) {
    if (!e.tex) return;
    if (e.tex.texture) FreeCopies(e.tex.texture);
    if (auto made = sdlTextures_.find(e.tex.image); e.tex.image && made != sdlTextures_.end()) {
        if (made->second) {
            FreeCopies(made->second);
            SDL_DestroyTexture(made->second);
            bytes_ -= PixelBytes(e.tex.w, e.tex.h);
        }
        sdlTextures_.erase(made);
    }
    // Subtracted before Destroy, which empties the reference the size is computed from.
    bytes_ -= BytesOf(e.tex);
    Destroy(e.tex);
}

namespace {
constexpr float kLowest = -std::numeric_limits<float>::infinity();
}

void TextureCache::FreeCopies(SDL_Texture* source) {
    // The lowest possible key for this source. The walk relies on CopyKey ordering by source
    // first, which keeps a texture's copies next to each other.
    const CopyKey first{source,  INT_MIN, INT_MIN, INT_MIN, INT_MIN,
                        kLowest, kLowest, kLowest, INT_MIN, false};
    auto it = copies_.lower_bound(first);
    while (it != copies_.end() && it->first.source == source) {
        Free(it->second.entry);
        it = copies_.erase(it);
    }
}

// Drops the least recently used copies of one texture until COPIES_PER_TEXTURE remain. Copies used
// this frame are passed over, so the count may stay above the limit.
void TextureCache::LimitCopies(SDL_Texture* source) {
    const CopyKey first{source,  INT_MIN, INT_MIN, INT_MIN, INT_MIN,
                        kLowest, kLowest, kLowest, INT_MIN, false};
    while (true) {
        size_t n = 0;
        auto oldest = copies_.end();
        for (auto it = copies_.lower_bound(first); it != copies_.end() && it->first.source == source; ++it) {
            ++n;
            const unsigned long use = it->second.entry.lastUse;
            if (use < frame_ && (oldest == copies_.end() || use < oldest->second.entry.lastUse)) oldest = it;
        }
        if (n <= COPIES_PER_TEXTURE || oldest == copies_.end()) return;
        Free(oldest->second.entry);
        copies_.erase(oldest);
    }
}

// Works like LimitCopies for the sizes of one sprite, but spares pinned ones as well.
void TextureCache::LimitSizes(std::map<int, Entry>& sizes) {
    while (sizes.size() > SIZES_PER_SPRITE) {
        auto oldest = sizes.end();
        for (auto it = sizes.begin(); it != sizes.end(); ++it)
            if (it->second.lastUse < frame_ && !it->second.pinned &&
                (oldest == sizes.end() || it->second.lastUse < oldest->second.lastUse))
                oldest = it;
        if (oldest == sizes.end()) return;
        Free(oldest->second);
        sizes.erase(oldest);
    }
}

void TextureCache::EndFrame() {
    // The test against EVICT_AGE keeps the unsigned subtraction from wrapping round during the
    // first frames.
    if (frame_ % kEvictEvery == 0 && frame_ > EVICT_AGE) EvictUsedBefore(frame_ - EVICT_AGE);
    LimitTexts();
    if (bytes_ > budget_) LimitBytes();
}

void TextureCache::EvictUsedBefore(unsigned long frame) {
    auto old = [frame](const Entry& e) { return !e.pinned && e.lastUse < frame; };
    for (auto it = sprites_.begin(); it != sprites_.end();) {
        auto& sizes = it->second;
        for (auto e = sizes.begin(); e != sizes.end();) {
            if (old(e->second)) {
                // Free erases from copies_ and sdlTextures_ but not from sprites_ or texts_, so
                // the iterators of this loop and the next stay valid.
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
    for (auto it = copies_.begin(); it != copies_.end();) {
        if (old(it->second.entry)) {
            Free(it->second.entry);
            it = copies_.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::LimitTexts() {
    if (texts_.size() <= TEXTS_KEPT) return;
    std::vector<unsigned long> uses;
    uses.reserve(texts_.size());
    for (const auto& [k, e] : texts_) uses.push_back(e.lastUse);
    // The use of the newest text that goes; texts used this frame stay whatever their number.
    const auto cut = uses.end() - static_cast<std::ptrdiff_t>(TEXTS_KEPT) - 1;
    // Selecting one element is enough; no full sort is needed. If two texts were kept and the uses
    // were 5, 7, 7 and 9, the cut would be 7. The size check in the loop below then stops after
    // two removals, so the tie does not take both sevens.
    std::nth_element(uses.begin(), cut, uses.end());
    const unsigned long last = std::min(*cut, frame_ - 1);
    for (auto it = texts_.begin(); it != texts_.end() && texts_.size() > TEXTS_KEPT;) {
        if (it->second.lastUse <= last) {
            Free(it->second);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
}

// One pass over the uses instead of a search of the whole cache for every texture freed.
void TextureCache::LimitBytes() {
    std::vector<std::pair<unsigned long, size_t>> uses;  // last use, bytes
    for (const auto& [s, sizes] : sprites_)
        for (const auto& [b, e] : sizes)
            if (!e.pinned) uses.emplace_back(e.lastUse, BytesOf(e.tex));
    for (const auto& [k, e] : texts_) uses.emplace_back(e.lastUse, BytesOf(e.tex));
    for (const auto& [k, c] : copies_) uses.emplace_back(c.entry.lastUse, BytesOf(c.entry.tex));
    std::sort(uses.begin(), uses.end());
    // Going down to seven eighths of the budget leaves room for new textures before the next pass
    // is needed.
    const size_t target = budget_ / 8 * 7;
    size_t left = bytes_;
    unsigned long before = 0;
    // Finds the frame to evict before. With 100 units held, a target of 70 and (use, size) pairs
    // (3, 10), (5, 5) and (5, 20), the total falls to 65 and `before` becomes 6. Eviction goes by
    // whole frames and takes dependent copies along, so more may be freed than was counted here.
    for (const auto& [use, bytes] : uses) {
        if (left <= target || use >= frame_) break;
        left -= std::min(left, bytes);
        before = use + 1;
    }
    if (before > 0) EvictUsedBefore(before);
}

}  // namespace eng
