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

constexpr uint32_t kNoTint = 0xFFFFFF;

uint32_t TintOf(const Color& c) {
    return static_cast<uint32_t>(Byte(c.r)) << 16 | static_cast<uint32_t>(Byte(c.g)) << 8 | Byte(c.b);
}

// Multiplies each colour channel of a premultiplied source by the tint's (alpha stays).
pixman_image_t* TintMask(uint32_t tint) {
    auto channel = [tint](int shift) { return static_cast<uint16_t>(((tint >> shift) & 255) * 257); };
    pixman_color_t c{channel(16), channel(8), channel(0), 0xFFFF};
    pixman_image_t* mask = pixman_image_create_solid_fill(&c);
    if (mask) pixman_image_set_component_alpha(mask, 1);
    return mask;
}

// A tw x th `image` stretched over the whole w x h `out` in one bilinear pass, through
// `mask` when there is one.
void ScaleInto(pixman_image_t* image, int tw, int th, pixman_image_t* mask, pixman_image_t* out, int w,
               int h) {
    pixman_transform_t m;
    pixman_transform_init_scale(&m, pixman_double_to_fixed(static_cast<double>(tw) / w),
                                pixman_double_to_fixed(static_cast<double>(th) / h));
    pixman_image_set_transform(image, &m);
    pixman_image_composite32(PIXMAN_OP_SRC, image, mask, out, 0, 0, 0, 0, 0, 0, w, h);
    pixman_image_set_transform(image, nullptr);
}

}  // namespace

bool SoftCompositor::Available() {
    return true;
}

SoftCompositor::~SoftCompositor() {
    for (auto it = copies_.begin(); it != copies_.end();) Drop(it);
    ReleaseLayers();
    if (target_) pixman_image_unref(target_);
    for (pixman_image_t* a : alphas_)
        if (a) pixman_image_unref(a);
}

bool SoftCompositor::Target(SDL_Surface* s) {
    if (!s || !FormatOf(s) || s->pitch % 4 != 0) return false;
    onto_ = target_;
    if (target_ && pixels_ == s->pixels && w_ == s->w && h_ == s->h) return true;
    if (target_) pixman_image_unref(target_);
    if (w_ != s->w || h_ != s->h) ReleaseLayers();
    target_ = pixman_image_create_bits(FormatOf(s), s->w, s->h, static_cast<uint32_t*>(s->pixels), s->pitch);
    onto_ = target_;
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

namespace {

// Turned draws whose box is at least this many pixels go through a turned copy.
constexpr long kTurnedCopyArea = 96 * 96;

// The compositor draws whole textures only.
bool WholeTexture(const DrawItem& it) {
    return it.u0 == 0 && it.v0 == 0 && it.u1 == 1 && it.v1 == 1;
}

// Edges along the output's axes, neither turned nor flipped.
bool Upright(Vector2 x, Vector2 y) {
    return x.y == 0 && y.x == 0 && x.x > 0 && y.y > 0;
}

// The box of the parallelogram at `o` with edges `x` and `y`.
PixelRect BoxOf(Vector2 o, Vector2 x, Vector2 y) {
    const float xs[4] = {o.x, o.x + x.x, o.x + y.x, o.x + x.x + y.x};
    const float ys[4] = {o.y, o.y + x.y, o.y + y.y, o.y + x.y + y.y};
    const int x0 = static_cast<int>(std::floor(*std::min_element(xs, xs + 4)));
    const int y0 = static_cast<int>(std::floor(*std::min_element(ys, ys + 4)));
    const int x1 = static_cast<int>(std::ceil(*std::max_element(xs, xs + 4)));
    const int y1 = static_cast<int>(std::ceil(*std::max_element(ys, ys + 4)));
    return {x0, y0, x1 - x0, y1 - y0};
}

// Texture pixel t of a tw x th texture lands at o + A t with A = [x / tw, y / th]; the
// library wants A^-1. False when the parallelogram is too thin to show.
bool Inverse(Vector2 o, Vector2 x, Vector2 y, int tw, int th, pixman_transform_t& m) {
    const double a = x.x / tw, b = y.x / th, c = x.y / tw, d = y.y / th;
    const double det = a * d - b * c;
    if (std::fabs(det) < 1e-9) return false;
    const double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    pixman_transform_init_identity(&m);
    m.matrix[0][0] = pixman_double_to_fixed(ia);
    m.matrix[0][1] = pixman_double_to_fixed(ib);
    m.matrix[0][2] = pixman_double_to_fixed(-(ia * o.x + ib * o.y));
    m.matrix[1][0] = pixman_double_to_fixed(ic);
    m.matrix[1][1] = pixman_double_to_fixed(id);
    m.matrix[1][2] = pixman_double_to_fixed(-(ic * o.x + id * o.y));
    return true;
}

constexpr int kStripRows = 8;

// The columns the parallelogram `p` covers within rows [y0, y1), with a pixel more on each
// side for the filter; empty when it misses them.
std::pair<int, int> ColumnsIn(const Vector2 (&p)[4], float y0, float y1) {
    float lo = INFINITY, hi = -INFINITY;
    auto take = [&](float x) { lo = std::min(lo, x), hi = std::max(hi, x); };
    for (int i = 0; i < 4; ++i) {
        const Vector2 a = p[i], b = p[(i + 1) % 4];
        if (a.y >= y0 && a.y <= y1) take(a.x);
        for (float at : {y0, y1})
            if ((a.y - at) * (b.y - at) < 0) take(a.x + (b.x - a.x) * (at - a.y) / (b.y - a.y));
    }
    if (lo > hi) return {0, 0};
    return {static_cast<int>(std::floor(lo)) - 1, static_cast<int>(std::ceil(hi)) + 1};
}

}  // namespace

// A transformed source inside the parallelogram o, x, y, cut by `within`, in strips of rows
// each only as wide as the parallelogram there: a long turned streak fills a small part of
// its box, and every pixel of the box costs a filtered sample.
void SoftCompositor::Strips(int op, pixman_image_t* source, pixman_image_t* mask, pixman_image_t* onto,
                            Vector2 o, Vector2 x, Vector2 y, const PixelRect& within) {
    const Vector2 p[4] = {o, o + x, o + x + y, o + y};
    for (int row = within.y; row < within.y + within.h; row += kStripRows) {
        const int rows = std::min(kStripRows, within.y + within.h - row);
        const auto [c0, c1] = ColumnsIn(p, static_cast<float>(row) - 1, static_cast<float>(row + rows) + 1);
        const int x0 = std::max(c0, within.x), x1 = std::min(c1, within.x + within.w);
        if (x1 <= x0) continue;
        pixman_image_composite32(static_cast<pixman_op_t>(op), source, mask, onto, x0, row, 0, 0, x0, row,
                                 x1 - x0, rows);
    }
}

bool SoftCompositor::Draw(pixman_image_t* image, int tw, int th, const DrawItem& it, const PixelRect& clip) {
    if (!onto_ || !image || !WholeTexture(it)) return false;
    const uint32_t tint = TintOf(it.color);
    const unsigned char alpha = Byte(it.color.a);
    pixman_image_t* mask = alpha == 255 ? nullptr : Alpha(alpha);
    const PixelRect within = clip.Intersect({0, 0, w_, h_});
    const Vector2 o = it.origin, x = it.axisX, y = it.axisY;
    if (Upright(x, y)) {
        // Whole-pixel edges, as SDL places an upright draw: unscaled sprites stay sharp.
        const float x0 = std::round(o.x), y0 = std::round(o.y);
        const int w = static_cast<int>(std::max(1.0f, std::round(o.x + x.x) - x0));
        const int h = static_cast<int>(std::max(1.0f, std::round(o.y + y.y) - y0));
        const PixelRect at{static_cast<int>(x0), static_cast<int>(y0), w, h};
        if (at.Intersect(within).empty()) return true;
        pixman_image_t* exact =
            w == tw && h == th && tint == kNoTint ? image : Scaled(image, tw, th, w, h, tint);
        if (!exact) return false;
        Blend(exact, mask, at.x, at.y, at.Intersect(within));
        return true;
    }
    const PixelRect box = BoxOf(o, x, y);
    if (box.Intersect(within).empty()) return true;
    if (box.area() >= kTurnedCopyArea) return DrawTurned(image, tw, th, it, mask, tint, within);
    pixman_transform_t m;
    if (!Inverse(o, x, y, tw, th, m)) return true;
    pixman_image_t* source = tint == kNoTint ? image : Scaled(image, tw, th, tw, th, tint);
    if (!source) return false;
    pixman_image_set_filter(source, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    pixman_image_set_transform(source, &m);
    Strips(PIXMAN_OP_OVER, source, mask, onto_, o, x, y, box.Intersect(within));
    // The image is shared: the next draw of it, upright, must not find this turn on it.
    pixman_image_set_transform(source, nullptr);
    return true;
}

// A large turned draw from a copy turned once, placed at a whole pixel: a sweep keeps its
// turn and size frame after frame, and a plain blend costs a fraction of a turned one.
bool SoftCompositor::DrawTurned(pixman_image_t* image, int tw, int th, const DrawItem& it,
                                pixman_image_t* mask, uint32_t tint, const PixelRect& within) {
    bool made = false;
    Copy& c = TurnedCopy(image, tw, th, it, tint, made);
    c.lastUse = frame_;
    if (!c.image) return made;  // too thin to show, or no memory
    const int ox = static_cast<int>(std::round(it.origin.x)) + c.x;
    const int oy = static_cast<int>(std::round(it.origin.y)) + c.y;
    const PixelRect at{ox, oy, pixman_image_get_width(c.image), pixman_image_get_height(c.image)};
    if (!at.Intersect(within).empty()) Blend(c.image, mask, ox, oy, at.Intersect(within));
    return true;
}

SoftCompositor::Copy& SoftCompositor::TurnedCopy(pixman_image_t* image, int tw, int th, const DrawItem& it,
                                                 uint32_t tint, bool& made) {
    auto [found, fresh] = copies_.try_emplace({image, it.axisX.x, it.axisX.y, it.axisY.x, it.axisY.y, tint});
    Copy& c = found->second;
    made = fresh;
    if (!fresh) return c;
    const PixelRect box = BoxOf({0, 0}, it.axisX, it.axisY);
    pixman_transform_t m;
    if (!Inverse({static_cast<float>(-box.x), static_cast<float>(-box.y)}, it.axisX, it.axisY, tw, th, m))
        return c;
    c.image = pixman_image_create_bits(PIXMAN_a8r8g8b8, box.w, box.h, nullptr, 0);
    if (!c.image) return c;
    ++turned_;
    pixman_image_ref(image);  // the key stays this image while the copy lives
    c.x = box.x;
    c.y = box.y;
    pixman_image_t* tinted = tint == kNoTint ? nullptr : TintMask(tint);
    pixman_image_set_transform(image, &m);
    Strips(PIXMAN_OP_SRC, image, tinted, c.image, {static_cast<float>(-box.x), static_cast<float>(-box.y)},
           it.axisX, it.axisY, {0, 0, box.w, box.h});
    pixman_image_set_transform(image, nullptr);
    if (tinted) pixman_image_unref(tinted);
    return c;
}

void SoftCompositor::BeginKeeping() {
    ++round_;
}

bool SoftCompositor::KeepTurned(pixman_image_t* image, int tw, int th, const DrawItem& it) {
    if (!image || !WholeTexture(it)) return false;
    const Vector2 x = it.axisX, y = it.axisY;
    if (Upright(x, y)) return false;  // drawn straight
    if (BoxOf(it.origin, x, y).area() < kTurnedCopyArea) return false;
    bool made = false;
    Copy& c = TurnedCopy(image, tw, th, it, TintOf(it.color), made);
    c.keptIn = round_;
    c.lastUse = frame_;
    return made;
}

void SoftCompositor::EndKeeping() {
    for (auto& [key, c] : copies_)
        if (c.keptIn != round_) c.keptIn = 0;
}

int SoftCompositor::kept() const {
    return static_cast<int>(
        std::count_if(copies_.begin(), copies_.end(), [](const auto& c) { return c.second.keptIn != 0; }));
}

// At a whole-pixel offset: a plain blend, the library's fastest path.
void SoftCompositor::Blend(pixman_image_t* image, pixman_image_t* mask, int ox, int oy,
                           const PixelRect& box) {
    pixman_image_composite32(PIXMAN_OP_OVER, image, mask, onto_, box.x - ox, box.y - oy, 0, 0, box.x, box.y,
                             box.w, box.h);
}

pixman_image_t* SoftCompositor::Scaled(pixman_image_t* image, int tw, int th, int w, int h, uint32_t tint) {
    auto [it, made] =
        copies_.try_emplace({image, static_cast<float>(w), 0.0f, 0.0f, static_cast<float>(h), tint});
    Copy& c = it->second;
    c.lastUse = frame_;
    if (!made) return c.image;
    c.image = pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, nullptr, 0);
    if (!c.image) return nullptr;
    pixman_image_ref(image);  // the key stays this image while the copy lives
    // The samples a direct scaled draw at a whole-pixel position takes.
    pixman_image_t* tinted = tint == kNoTint ? nullptr : TintMask(tint);
    ScaleInto(image, tw, th, tinted, c.image, w, h);
    if (tinted) pixman_image_unref(tinted);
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
        const Copy& c = it->second;
        if (!c.image || (c.keptIn == 0 && c.lastUse + 1 < frame_)) {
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

pixman_image_t* SoftCompositor::Shrunk(pixman_image_t* image, int w, int h) {
    if (!image || w <= 0 || h <= 0) return nullptr;
    const int sw = pixman_image_get_width(image), sh = pixman_image_get_height(image);
    pixman_image_t* out = pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, nullptr, 0);
    if (!out) return nullptr;
    ScaleInto(image, sw, sh, nullptr, out, w, h);
    pixman_image_set_filter(out, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    return out;
}

SDL_Surface* SoftCompositor::SurfaceOf(pixman_image_t* image) {
    if (!image) return nullptr;
    const int w = pixman_image_get_width(image), h = pixman_image_get_height(image);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    const auto* from = reinterpret_cast<const uint8_t*>(pixman_image_get_data(image));
    const int stride = pixman_image_get_stride(image);
    for (int y = 0; y < h; ++y) {
        const uint32_t* src = reinterpret_cast<const uint32_t*>(from + y * stride);
        uint32_t* dst = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < w; ++x) {
            const uint32_t p = src[x], a = p >> 24;
            auto un = [a](uint32_t c) { return a ? std::min<uint32_t>(255, (c * 255 + a / 2) / a) : 0; };
            dst[x] = a << 24 | un((p >> 16) & 255) << 16 | un((p >> 8) & 255) << 8 | un(p & 255);
        }
    }
    return s;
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
pixman_image_t* SoftCompositor::Shrunk(pixman_image_t*, int, int) {
    return nullptr;
}
SDL_Surface* SoftCompositor::SurfaceOf(pixman_image_t*) {
    return nullptr;
}
void SoftCompositor::EndFrame() {}
void SoftCompositor::BeginKeeping() {}
bool SoftCompositor::KeepTurned(pixman_image_t*, int, int, const DrawItem&) {
    return false;
}
void SoftCompositor::EndKeeping() {}
int SoftCompositor::kept() const {
    return 0;
}
bool SoftCompositor::BeginLayer(const PixelRect&) {
    return false;
}
bool SoftCompositor::BeginMask() {
    return false;
}
void SoftCompositor::EndLayer() {}
void SoftCompositor::CompositeLayer(const PixelRect&, bool) {}

#endif

}  // namespace eng
