/*
 * Turns SVG text into an SDL surface over several calls, so one large picture need not hold up a
 * frame. Start parses the bytes and sizes the surface, Step rasterises the next band into a
 * scratch buffer and copies its rows across, and Take hands over the surface once the last row is
 * in. The calls must come in that order, with State carrying the parsed picture and the next row
 * between them. Without the nanosvg header the same methods compile to stubs.
 */
#include "engine/render/SvgBands.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#if __has_include(<nanosvg/nanosvg.h>)
#define MIRROWEN_HAVE_NANOSVG 1
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wsign-conversion"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wold-style-cast"
#pragma GCC diagnostic ignored "-Wcast-qual"
#pragma GCC diagnostic ignored "-Wdouble-promotion"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <cstdio>
#include <cstring>
// Internal linkage keeps these functions from clashing at link time with another copy of the
// library in the program.
#define NSVG_EXPORT static
#define NANOSVG_IMPLEMENTATION
#include <nanosvg/nanosvg.h>
#define NANOSVGRAST_IMPLEMENTATION
#include <nanosvg/nanosvgrast.h>
#pragma GCC diagnostic pop
#endif

namespace eng {

#ifdef MIRROWEN_HAVE_NANOSVG

struct SvgBands::State {
    NSVGimage* image = nullptr;
    NSVGrasterizer* rasterizer = nullptr;
    SDL_Surface* surface = nullptr;
    float scale = 1;
    int row = 0;
    std::vector<unsigned char> scratch;
    // Frees whatever is still owned; Take clears the surface pointer first, so a surface handed
    // out survives this.
    ~State() {
        if (surface) SDL_FreeSurface(surface);
        if (rasterizer) nsvgDeleteRasterizer(rasterizer);
        if (image) nsvgDelete(image);
    }
};

// Defaulted here and not in the header because the unique_ptr can only delete State where its type
// is complete.
SvgBands::SvgBands() = default;
SvgBands::~SvgBands() = default;

bool SvgBands::Start(const std::vector<char>& bytes, int w, int h) {
    s_ = std::make_unique<State>();
    std::string text(bytes.begin(), bytes.end());  // the parser writes into its input
    // The parser reads up to a terminating zero, which the string supplies and a plain byte vector
    // does not promise.
    s_->image = nsvgParse(text.data(), "px", 96.0f);
    if (!s_->image || s_->image->width <= 0 || s_->image->height <= 0 || w <= 0 || h <= 0) {
        s_.reset();
        return false;
    }
    // As SDL_image sizes its surface, so that the pixels are the ones a whole load gives.
    s_->scale = std::min(static_cast<float>(w) / s_->image->width, static_cast<float>(h) / s_->image->height);
    s_->rasterizer = nsvgCreateRasterizer();
    // The smaller ratio keeps the proportions: a 100 x 50 picture asked to fit 200 x 200 gets
    // scale 2 and a 200 x 100 surface.
    s_->surface = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(std::ceil(s_->image->width * s_->scale)),
                                                 static_cast<int>(std::ceil(s_->image->height * s_->scale)),
                                                 32, SDL_PIXELFORMAT_RGBA32);
    if (!s_->rasterizer || !s_->surface) {
        s_.reset();
        return false;
    }
    return true;
}

bool SvgBands::Step(int rows) {
    if (!s_ || !s_->surface) return true;
    SDL_Surface* out = s_->surface;
    const int n = std::min(rows, out->h - s_->row);
    if (n <= 0) return true;
    // A row more on each side: the rasteriser colours a transparent pixel from its neighbours,
    // so the band's edge rows get the neighbours a whole raster gives them.
    const int top = std::max(0, s_->row - 1), bottom = std::min(out->h, s_->row + n + 1);
    // With row 10, five rows to do and a height of 100, rows 9 to 15 are rasterised and 10 to 14
    // copied, starting at the second scratch row.
    const size_t pitch = static_cast<size_t>(out->w) * 4;
    s_->scratch.resize(pitch * static_cast<size_t>(bottom - top));
    nsvgRasterize(s_->rasterizer, s_->image, 0.0f, -static_cast<float>(top), s_->scale, s_->scratch.data(),
                  out->w, bottom - top, static_cast<int>(pitch));
    auto* pixels = static_cast<unsigned char*>(out->pixels);
    // Copied row by row because the surface's pitch may be wider than the tightly packed scratch
    // rows.
    for (int y = s_->row; y < s_->row + n; ++y)
        std::memcpy(pixels + static_cast<size_t>(y) * out->pitch,
                    s_->scratch.data() + static_cast<size_t>(y - top) * pitch, pitch);
    s_->row += n;
    return s_->row >= out->h;
}

SDL_Surface* SvgBands::Take() {
    // Null until the last row is done. Afterwards the state is dropped, so a second call returns
    // null too.
    if (!s_ || !s_->surface || s_->row < s_->surface->h) return nullptr;
    SDL_Surface* out = s_->surface;
    s_->surface = nullptr;
    s_.reset();
    return out;
}

#else

struct SvgBands::State {};
SvgBands::SvgBands() = default;
SvgBands::~SvgBands() = default;
bool SvgBands::Start(const std::vector<char>&, int, int) {
    return false;
}
bool SvgBands::Step(int) {
    return true;
}
SDL_Surface* SvgBands::Take() {
    return nullptr;
}

#endif

}  // namespace eng
