#pragma once
#include <climits>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/Sprite.h"
#include "engine/render/SvgBands.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
typedef union pixman_image pixman_image_t;

namespace eng {

// A texture lent for the draws of the current frame.
struct TextureRef {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
    // The same pixels for SoftCompositor, when the cache keeps them (see TextureCache); then
    // `texture` is null until TextureCache::SdlTexture is asked for it.
    pixman_image_t* image = nullptr;
    explicit operator bool() const { return texture != nullptr || image != nullptr; }
};

// A copy made from a texture, and where in it the draw it stands for was placed.
struct CopyRef {
    TextureRef tex;
    int x = 0, y = 0;
};

// The renderer's textures: SVG sprites rasterised per size bucket, PNG sprites, text blocks
// and, for the software renderer, copies drawn from them once (stretched to the exact size
// they are shown at, or turned) and then copied unscaled. Nothing the current frame used is
// freed. At the end of a frame the cache frees what was not used for EVICT_AGE drawn
// frames, the least recently used texts beyond TEXTS_KEPT (a counting score leaves a text
// behind for every number it showed), and, while it holds more than BUDGET_BYTES, the least
// recently used textures down to seven eighths of it. A sprite keeps at most
// SIZES_PER_SPRITE sizes, enough for an effect growing from nothing to full size to be
// rasterised once and not again the next time it plays, and a texture at most
// COPIES_PER_TEXTURE copies.
class TextureCache {
public:
    static constexpr int PNG_BUCKET = INT_MIN;
    static constexpr unsigned long EVICT_AGE = 600;
    static constexpr size_t SIZES_PER_SPRITE = 24;
    static constexpr size_t TEXTS_KEPT = 64;
    static constexpr size_t COPIES_PER_TEXTURE = 2;
    // For an output of 540 x 960; a larger one draws larger textures and gets more.
    static constexpr size_t BUDGET_BYTES = size_t{32} << 20;

    // With `images`, sprites and texts keep their pixels for SoftCompositor, and SDL's copy of
    // them is made only for a draw the compositor does not take (SdlTexture).
    explicit TextureCache(SDL_Renderer* renderer, bool images = false) : r_(renderer), images_(images) {}
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;
    void Clear();

    void BeginFrame() { ++frame_; }
    void EndFrame();

    // Whether the bucket was made already (also when it could not be drawn).
    bool Has(const eng::Sprite* s, int bucket) const;
    // The sprite at `bucket` (PNG_BUCKET for a PNG file), made when missing; empty when the
    // file cannot be drawn.
    TextureRef ForSprite(const eng::Sprite* s, int bucket);
    // As ForSprite, but a large SVG is rasterised a band at a time while `more` says there is
    // time left; true once the bucket is made, false when it must be called again.
    bool MakeInSlices(const eng::Sprite* s, int bucket, const std::function<bool()>& more);
    // Keeps the sprite made at `bucket` (made now when missing) whatever its use; with images,
    // its smaller sizes are made from that raster instead of the file, each from the
    // raster one octave above it, so an effect growing to that size rasterises nothing on
    // the way. Prepared again at another bucket (the output was resized), the old one is
    // let go as usual.
    void Prepare(const eng::Sprite* s, int bucket);
    // Lets every prepared sprite go as usual.
    void ForgetPrepared();
    bool IsPrepared(const eng::Sprite* s, int bucket) const;
    // The made bucket of the sprite nearest to `bucket`, to stand in for one not made yet.
    TextureRef Nearest(const eng::Sprite* s, int bucket);
    TextureRef ForText(const TextKey& key);
    // The part (sx, sy, sw, sh) of a linearly filtered `source` (as all textures made here
    // are) stretched to w x h. Drawn unscaled, the copy gives the pixels a scaled draw of
    // `source` gives, also under a clip (the software renderer shifts a clipped scaled draw).
    // Keeps the render target and clip.
    TextureRef Stretched(const TextureRef& source, int sx, int sy, int sw, int sh, int w, int h);
    // The part of `source` drawn w x h and turned by `angle` degrees about its centre (and
    // flipped), on transparent, as SDL_RenderCopyExF draws it. Copied unscaled with its
    // (x, y) at the truncated position of the draw, it gives the draw's pixels: the
    // software renderer turns the whole sprite again for each draw otherwise.
    CopyRef Turned(const TextureRef& source, int sx, int sy, int sw, int sh, float w, float h, double angle,
                   int flip);
    size_t bytes() const { return bytes_; }
    void SetOutputSize(int w, int h);
    bool keepsImages() const { return images_; }
    // SDL's texture of `t`, made from its image the first time; null when there is none.
    SDL_Texture* SdlTexture(const TextureRef& t);
    size_t count() const;
    long rasterised() const { return rasterised_; }
    long textTextures() const { return textTextures_; }

private:
    struct Entry {
        TextureRef tex;
        unsigned long lastUse = 0;
        bool pinned = false;  // a prepared size
    };
    struct Copy {
        Entry entry;
        int x = 0, y = 0;
    };
    struct CopyKey {
        SDL_Texture* source = nullptr;
        int sx = 0, sy = 0, sw = 0, sh = 0;
        float w = 0, h = 0;
        double angle = 0;
        int flip = 0;
        bool turned = false;
        auto operator<=>(const CopyKey&) const = default;
    };
    struct KeyLess {
        bool operator()(const TextKey& a, const TextKey& b) const;
    };

    TextureRef Rasterise(const eng::Sprite* s, int bucket);
    void Keep(const eng::Sprite* s, int bucket, const TextureRef& t);
    // A size below the prepared `from`, shrunk from the raster an octave above it.
    TextureRef Derive(const eng::Sprite* s, int from, int bucket);
    TextureRef Upload(SDL_Surface* surface);
    void Pin(const eng::Sprite* s, int bucket, bool on);
    CopyRef FindOrMake(const CopyKey& k);
    Copy MakeCopy(const CopyKey& k);
    // Frees the texture and the copies made from it.
    void Free(Entry& e);
    void FreeCopies(SDL_Texture* source);
    void LimitCopies(SDL_Texture* source);
    void LimitSizes(std::map<int, Entry>& sizes);
    // Frees every texture last used before `frame`.
    void EvictUsedBefore(unsigned long frame);
    void LimitTexts();
    void LimitBytes();

    SDL_Renderer* r_ = nullptr;
    bool images_ = false;
    size_t budget_ = BUDGET_BYTES;
    unsigned long frame_ = 0;
    size_t bytes_ = 0;
    long rasterised_ = 0, textTextures_ = 0;
    std::unordered_map<const eng::Sprite*, std::map<int, Entry>> sprites_;
    std::unordered_map<const eng::Sprite*, int> prepared_;           // sprite, bucket
    std::unordered_map<pixman_image_t*, SDL_Texture*> sdlTextures_;  // made by SdlTexture
    std::map<TextKey, Entry, KeyLess> texts_;
    std::map<CopyKey, Copy> copies_;
    // The SVG being rasterised by MakeInSlices.
    std::unique_ptr<SvgBands> bands_;
    const eng::Sprite* bandsSprite_ = nullptr;
    int bandsBucket_ = 0;
};

}  // namespace eng
