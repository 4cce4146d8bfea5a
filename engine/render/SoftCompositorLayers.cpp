// The layer and mask of masked draws (see SoftCompositor).
#include "engine/render/SoftCompositor.h"

#ifdef MIRROWEN_PIXMAN
#include <pixman.h>

namespace eng {

// An existing image comes back whatever its size, so a new w_ or h_ takes effect once
// ReleaseLayers has emptied the slots.
bool SoftCompositor::Ensure(pixman_image_t*& slot, int format) {
    if (!slot) slot = pixman_image_create_bits(static_cast<pixman_format_code_t>(format), w_, h_, nullptr, 0);
    return slot != nullptr;
}

void SoftCompositor::ReleaseLayers() {
    for (pixman_image_t** slot : {&layer_, &mask_, &outside_})
        if (*slot) pixman_image_unref(*slot), *slot = nullptr;
    outsideValid_ = false;
    // onto_ may point at the layer or mask just released; without this the next draw would go into
    // a freed image.
    onto_ = target_;
}

bool SoftCompositor::BeginLayer(const PixelRect& area) {
    if (!target_ || !Ensure(layer_, PIXMAN_a8r8g8b8)) return false;
    const PixelRect a = area.Intersect({0, 0, w_, h_});
    // Pixels outside `area` keep what the last layer left there, so the parts composited later
    // have to lie within it.
    if (!a.empty()) {
        const pixman_box32_t box{a.x, a.y, a.x + a.w, a.y + a.h};
        const pixman_color_t clear{0, 0, 0, 0};
        pixman_image_fill_boxes(PIXMAN_OP_SRC, layer_, &clear, 1, &box);
    }
    onto_ = layer_;
    return true;
}

bool SoftCompositor::BeginMask() {
    if (!target_ || !Ensure(mask_, PIXMAN_a8)) return false;
    const pixman_box32_t box{0, 0, w_, h_};
    const pixman_color_t clear{0, 0, 0, 0};
    pixman_image_fill_boxes(PIXMAN_OP_SRC, mask_, &clear, 1, &box);
    // outside_ was derived from the old coverage; CompositeLayer builds it again when first asked
    // for it.
    outsideValid_ = false;
    onto_ = mask_;
    return true;
}

void SoftCompositor::EndLayer() {
    onto_ = target_;
}

void SoftCompositor::CompositeLayer(const PixelRect& part, bool inside) {
    const PixelRect p = part.Intersect({0, 0, w_, h_});
    if (!target_ || !layer_ || !mask_ || p.empty()) return;
    pixman_image_t* cover = mask_;
    if (!inside) {
        if (!outsideValid_) {
            if (!Ensure(outside_, PIXMAN_a8)) return;
            // Full coverage, less the mask's.
            const pixman_box32_t box{0, 0, w_, h_};
            const pixman_color_t full{0, 0, 0, 0xFFFF};
            pixman_image_fill_boxes(PIXMAN_OP_SRC, outside_, &full, 1, &box);
            // Multiplies the full coverage by one minus the mask's: where the mask holds 0x40,
            // 0xFF becomes 0xBF.
            pixman_image_composite32(PIXMAN_OP_OUT_REVERSE, mask_, nullptr, outside_, 0, 0, 0, 0, 0, 0, w_,
                                     h_);
            outsideValid_ = true;
        }
        cover = outside_;
    }
    // Layer, cover and output share one size and origin, so the same p.x, p.y serves for the three
    // of them.
    pixman_image_composite32(PIXMAN_OP_OVER, layer_, cover, target_, p.x, p.y, p.x, p.y, p.x, p.y, p.w, p.h);
}

}  // namespace eng

#endif
