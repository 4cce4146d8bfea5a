#include "engine/render/SoftCompositor.h"

#include <SDL.h>

#include <algorithm>
#include <climits>
#include <cmath>

#ifdef MIRROWEN_PIXMAN
#include <pixman.h>
#endif

namespace eng {

#ifdef MIRROWEN_PIXMAN

namespace {

pixman_format_code_t FormatOf(const SDL_Surface* s) {
    switch (s->format->format) {
        case SDL_PIXELFORMAT_ARGB8888:
            return PIXMAN_a8r8g8b8;
        case SDL_PIXELFORMAT_RGB888:
            return PIXMAN_x8r8g8b8;
        default:
            return static_cast<pixman_format_code_t>(0);
    }
}

unsigned char Byte(float v) {
    return static_cast<unsigned char>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

bool SoftCompositor::Available() {
    return true;
}

SoftCompositor::~SoftCompositor() {
    for (auto it = copies_.begin(); it != copies_.end();) Drop(it);
    if (target_) pixman_image_unref(target_);
    for (pixman_image_t* a : alphas_)
        if (a) pixman_image_unref(a);
}

bool SoftCompositor::Target(SDL_Surface* s) {
    if (!s || !FormatOf(s) || s->pitch % 4 != 0) return false;
    if (target_ && pixels_ == s->pixels && w_ == s->w && h_ == s->h) return true;
    if (target_) pixman_image_unref(target_);
    target_ = pixman_image_create_bits(FormatOf(s), s->w, s->h, static_cast<uint32_t*>(s->pixels), s->pitch);
    pixels_ = s->pixels;
    w_ = s->w;
    h_ = s->h;
    return target_ != nullptr;
}

pixman_image_t* SoftCompositor::Alpha(unsigned char a) {
    if (!alphas_[a]) {
        const uint16_t v = static_cast<uint16_t>(a * 257);
        pixman_color_t c{v, v, v, v};
        alphas_[a] = pixman_image_create_solid_fill(&c);
    }
    return alphas_[a];
}

bool SoftCompositor::Draw(pixman_image_t* image, int tw, int th, const DrawItem& it, const PixelRect& clip) {
    if (!target_ || !image || it.u0 != 0 || it.v0 != 0 || it.u1 != 1 || it.v1 != 1) return false;
    if (it.color.r < 1 || it.color.g < 1 || it.color.b < 1) return false;
    Vector2 o = it.origin, x = it.axisX, y = it.axisY;
    const bool upright = x.y == 0 && y.x == 0 && x.x > 0 && y.y > 0;
    if (upright) {
        // Whole-pixel edges, as SDL places an upright draw: unscaled sprites stay sharp.
        const float x0 = std::round(o.x), y0 = std::round(o.y);
        x = {std::max(1.0f, std::round(o.x + x.x) - x0), 0};
        y = {0, std::max(1.0f, std::round(o.y + y.y) - y0)};
        o = {x0, y0};
    }
    // Texture pixel t lands at o + A t with A = [x / tw, y / th]; the library wants A^-1.
    const double a = x.x / tw, b = y.x / th, c = x.y / tw, d = y.y / th;
    const double det = a * d - b * c;
    if (std::fabs(det) < 1e-9) return true;  // too thin to show
    const double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    pixman_transform_t m;
    pixman_transform_init_identity(&m);
    m.matrix[0][0] = pixman_double_to_fixed(ia);
    m.matrix[0][1] = pixman_double_to_fixed(ib);
    m.matrix[0][2] = pixman_double_to_fixed(-(ia * o.x + ib * o.y));
    m.matrix[1][0] = pixman_double_to_fixed(ic);
    m.matrix[1][1] = pixman_double_to_fixed(id);
    m.matrix[1][2] = pixman_double_to_fixed(-(ic * o.x + id * o.y));
    // The box of the parallelogram, cut to the clip and the output.
    const float xs[4] = {o.x, o.x + x.x, o.x + y.x, o.x + x.x + y.x};
    const float ys[4] = {o.y, o.y + x.y, o.y + y.y, o.y + x.y + y.y};
    const int bx0 = static_cast<int>(std::floor(*std::min_element(xs, xs + 4)));
    const int by0 = static_cast<int>(std::floor(*std::min_element(ys, ys + 4)));
    const int bx1 = static_cast<int>(std::ceil(*std::max_element(xs, xs + 4)));
    const int by1 = static_cast<int>(std::ceil(*std::max_element(ys, ys + 4)));
    const PixelRect box = PixelRect{bx0, by0, bx1 - bx0, by1 - by0}.Intersect(clip).Intersect({0, 0, w_, h_});
    if (box.empty()) return true;
    const unsigned char alpha = Byte(it.color.a);
    pixman_image_t* mask = alpha == 255 ? nullptr : Alpha(alpha);
    if (upright) {
        const int w = static_cast<int>(x.x), h = static_cast<int>(y.y);
        pixman_image_t* exact = w == tw && h == th ? image : Scaled(image, tw, th, w, h);
        if (exact) {
            Blend(exact, mask, static_cast<int>(o.x), static_cast<int>(o.y), box);
            return true;
        }
    }
    pixman_image_set_transform(image, &m);
    pixman_image_composite32(PIXMAN_OP_OVER, image, mask, target_, box.x, box.y, 0, 0, box.x, box.y, box.w,
                             box.h);
    return true;
}

// At a whole-pixel offset: a plain blend, the library's fastest path.
void SoftCompositor::Blend(pixman_image_t* image, pixman_image_t* mask, int ox, int oy,
                           const PixelRect& box) {
    pixman_image_composite32(PIXMAN_OP_OVER, image, mask, target_, box.x - ox, box.y - oy, 0, 0, box.x, box.y,
                             box.w, box.h);
}

pixman_image_t* SoftCompositor::Scaled(pixman_image_t* image, int tw, int th, int w, int h) {
    auto [it, made] = copies_.try_emplace({image, w, h});
    Copy& c = it->second;
    c.lastUse = frame_;
    if (!made) return c.image;
    c.image = pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, nullptr, 0);
    if (!c.image) return nullptr;
    pixman_image_ref(image);  // the key stays this image while the copy lives
    // The samples a direct scaled draw at a whole-pixel position takes.
    pixman_transform_t m;
    pixman_transform_init_scale(&m, pixman_double_to_fixed(static_cast<double>(tw) / w),
                                pixman_double_to_fixed(static_cast<double>(th) / h));
    pixman_image_set_transform(image, &m);
    pixman_image_composite32(PIXMAN_OP_SRC, image, nullptr, c.image, 0, 0, 0, 0, 0, 0, w, h);
    pixman_image_set_transform(image, nullptr);
    return c.image;
}

void SoftCompositor::Drop(std::map<CopyKey, Copy>::iterator& it) {
    if (it->second.image) {
        pixman_image_unref(it->second.image);
        pixman_image_unref(std::get<0>(it->first));
    }
    it = copies_.erase(it);
}

void SoftCompositor::EndFrame() {
    for (auto it = copies_.begin(); it != copies_.end();) {
        if (it->second.lastUse + 1 < frame_ || !it->second.image) {
            Drop(it);
        } else {
            ++it;
        }
    }
    ++frame_;
}

pixman_image_t* SoftCompositor::MakeImage(SDL_Surface* surface) {
    if (!surface) return nullptr;
    // Decoders give several layouts; SDL premultiplies only from ARGB8888.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!argb) return nullptr;
    pixman_image_t* img = pixman_image_create_bits(PIXMAN_a8r8g8b8, argb->w, argb->h, nullptr, 0);
    if (img && SDL_PremultiplyAlpha(argb->w, argb->h, SDL_PIXELFORMAT_ARGB8888, argb->pixels, argb->pitch,
                                    SDL_PIXELFORMAT_ARGB8888, pixman_image_get_data(img),
                                    pixman_image_get_stride(img)) != 0) {
        pixman_image_unref(img);
        img = nullptr;
    }
    SDL_FreeSurface(argb);
    if (img) pixman_image_set_filter(img, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    return img;
}

void SoftCompositor::FreeImage(pixman_image_t* image) {
    if (image) pixman_image_unref(image);
}

#else

bool SoftCompositor::Available() {
    return false;
}
SoftCompositor::~SoftCompositor() = default;
bool SoftCompositor::Target(SDL_Surface*) {
    return false;
}
bool SoftCompositor::Draw(pixman_image_t*, int, int, const DrawItem&, const PixelRect&) {
    return false;
}
pixman_image_t* SoftCompositor::MakeImage(SDL_Surface*) {
    return nullptr;
}
void SoftCompositor::FreeImage(pixman_image_t*) {}
void SoftCompositor::EndFrame() {}

#endif

}  // namespace eng
