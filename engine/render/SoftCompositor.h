#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <tuple>

#include "engine/render/DirtyRegion.h"
#include "engine/render/DrawList.h"

struct SDL_Surface;
typedef union pixman_image pixman_image_t;

namespace eng {

// Sprite and text draws of the software renderer onto its output, done with a SIMD
// compositing library instead of SDL's software blitter: one bilinear pass straight from
// the texture for scaled and turned draws (SDL scales into a copy first and blends
// through its generic per-pixel path whenever alpha or tint is set). It takes the common
// draws only: a whole texture, tinted or not, onto a 32-bit output; everything else stays
// with SDL. Pixels sampled for a point do not depend on the clip, so a partial redraw
// gives the pixels of a full one.
//
// Masked draws go into a layer the size of the output, cut by the mask's coverage when
// the layer is composited (SDL's software renderer has no blend mode for that and would
// read both back to combine them pixel by pixel).
class SoftCompositor {
public:
    static bool Available();
    SoftCompositor() = default;
    ~SoftCompositor();
    SoftCompositor(const SoftCompositor&) = delete;
    SoftCompositor& operator=(const SoftCompositor&) = delete;

    // The output to draw onto from now on; false when its format is not one taken here.
    bool Target(SDL_Surface* surface);
    // Draws a whole `image` (premultiplied, tex.w x tex.h) as the item says, inside `clip`.
    // False when the draw is not one taken here (nothing is drawn then).
    bool Draw(pixman_image_t* image, int tw, int th, const DrawItem& it, const PixelRect& clip);

    // A premultiplied, bilinear-filtered copy of a 32-bit surface; null when not available.
    static pixman_image_t* MakeImage(SDL_Surface* surface);
    static void FreeImage(pixman_image_t* image);
    // `image` made w x h, at most twice smaller (one bilinear pass then averages the
    // pixels each new one covers); null when not available.
    static pixman_image_t* Shrunk(pixman_image_t* image, int w, int h);
    // The pixels of a premultiplied image, with straight alpha, as SDL blends them.
    static SDL_Surface* SurfaceOf(pixman_image_t* image);

    // Frees the scaled copies not used in the frame that ended, but for kept ones; call
    // once per frame.
    void EndFrame();
    size_t copies() const { return copies_.size(); }
    // Turned copies made so far.
    long turned() const { return turned_; }

    // Kept copies: a round of KeepTurned calls names the ones to keep; those kept before
    // and not named again go as usual when the round ends.
    void BeginKeeping();
    // Makes the turned copy a draw of `image` as `it` says would go through, and keeps it
    // however long it is not used; nothing for a draw that takes none. True when it was
    // made now.
    bool KeepTurned(pixman_image_t* image, int tw, int th, const DrawItem& it);
    void EndKeeping();
    int kept() const;

    // Draws from now on go into the layer, cleared inside `area` (see CompositeLayer).
    bool BeginLayer(const PixelRect& area);
    // Draws from now on go into the mask, cleared; its coverage is kept until the next.
    bool BeginMask();
    // Draws from now on go onto the output again.
    void EndLayer();
    // Whether the mask's coverage is there (it goes when the output's size changes).
    bool hasMask() const { return mask_ != nullptr; }
    // The layer inside `part` onto the output, where the mask covers it (`inside`) or
    // where it does not.
    void CompositeLayer(const PixelRect& part, bool inside);

private:
    // The image, the edges of the parallelogram it was drawn into (w, 0, 0, h for a scaled
    // copy) and the tint.
    using CopyKey = std::tuple<pixman_image_t*, float, float, float, float, uint32_t>;
    struct Copy {
        pixman_image_t* image = nullptr;
        unsigned long lastUse = 0;
        int x = 0, y = 0;          // the copy's corner, from the parallelogram's origin
        unsigned long keptIn = 0;  // the keeping round that named it; 0 when not kept
    };

    pixman_image_t* Alpha(unsigned char a);
    // `image` scaled to w x h and tinted (0xRRGGBB) once: the sizes of a running effect are
    // shared by many draws (a wave of bursts grows in step), and an unscaled blend costs a
    // fraction of a scaled one.
    pixman_image_t* Scaled(pixman_image_t* image, int tw, int th, int w, int h, uint32_t tint);
    bool DrawTurned(pixman_image_t* image, int tw, int th, const DrawItem& it, pixman_image_t* mask,
                    uint32_t tint, const PixelRect& within);
    // The turned copy for the item's edges and `tint`, made when missing (`made`).
    Copy& TurnedCopy(pixman_image_t* image, int tw, int th, const DrawItem& it, uint32_t tint, bool& made);
    static void Strips(int op, pixman_image_t* source, pixman_image_t* mask, pixman_image_t* onto, Vector2 o,
                       Vector2 x, Vector2 y, const PixelRect& within);
    void Drop(std::map<CopyKey, Copy>::iterator& it);
    void Blend(pixman_image_t* image, pixman_image_t* mask, int ox, int oy, const PixelRect& box);
    // A w_ x h_ image of `format` in `slot`, made again when the output's size changed.
    bool Ensure(pixman_image_t*& slot, int format);
    void ReleaseLayers();

    pixman_image_t* target_ = nullptr;
    pixman_image_t* onto_ = nullptr;  // where draws go: target_, layer_ or mask_
    pixman_image_t* layer_ = nullptr;
    pixman_image_t* mask_ = nullptr;
    pixman_image_t* outside_ = nullptr;  // the mask's coverage turned inside out
    bool outsideValid_ = false;
    void* pixels_ = nullptr;
    int w_ = 0, h_ = 0;
    std::array<pixman_image_t*, 256> alphas_{};
    std::map<CopyKey, Copy> copies_;
    unsigned long frame_ = 1;
    unsigned long round_ = 1;
    long turned_ = 0;
};

}  // namespace eng
