// The pixels of Renderer's target read back: captures, PNGs, screenshots.
#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "engine/core/Log.h"
#include "engine/input/Screen.h"
#include "engine/render/RendererImpl.h"

namespace eng {

// Gives a zero Pixel for a null surface or a position outside it. The surface's pixels must be
// directly readable (no lock is taken).
Pixel ReadPixel(const SDL_Surface* s, int x, int y) {
    if (!s || x < 0 || y < 0 || x >= s->w || y >= s->h) return {};
    // Rows are stepped by pitch, which may exceed width times pixel size: with a pitch of 40 and
    // 4-byte pixels, (2, 1) starts at byte 40 + 8 = 48.
    const Uint8* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
    Uint32 v = 0;
    std::memcpy(&v, row + x * s->format->BytesPerPixel, std::min<int>(4, s->format->BytesPerPixel));
    Pixel p;
    SDL_GetRGBA(v, s->format, &p.r, &p.g, &p.b, &p.a);
    return p;
}

SurfacePtr Renderer::CaptureSurface() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, impl_->w, impl_->h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    // SDL reads from the current render target, so the output is selected first; otherwise a
    // texture left as target would be captured.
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

bool Renderer::Screenshot(const std::string& path) {
    if (Renderer* r = Current()) {
        r->Render();
        bool ok = r->SavePNG(path);
        // Render marked this frame as drawn, yet nothing here presents it. Without the forced
        // redraw NeedsDraw could report no change and the host would skip showing it.
        r->ForceRedraw();
        return ok;
    }
    // Kept for the rest of the process, so later screenshots reuse its textures while the size
    // stays the same. A failed creation leaves it null and is tried again on the next call.
    static Renderer* offscreen = nullptr;
    if (!offscreen) offscreen = Headless(Screen::width, Screen::height).release();
    if (!offscreen) return false;
    offscreen->SetHeadlessSize(Screen::width, Screen::height);
    offscreen->Render();
    return offscreen->SavePNG(path);
}

}  // namespace eng
