/*
 * Builds, resizes and tears down the SDL objects behind a Renderer, on a window or on an offscreen
 * surface. Both factories fill an Impl, create its SDL renderer and finish in Setup, which derives
 * the blend modes, texture cache and white texture from that renderer. A headless resize goes back
 * through the same path and rebuilds them, while a window resize records the new size and forces a
 * redraw, leaving EnsureCanvas to remake the canvas at the next draw. Teardown follows ownership:
 * textures first, then the renderer, then the surface it draws on.
 */
#include "engine/render/Renderer.h"

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/render/RendererChoice.h"
#include "engine/render/RendererImpl.h"

namespace eng {

namespace {

// Not owned: whoever calls SetCurrent keeps the renderer alive, and the destructor below clears
// the pointer if it still names the dying one.
Renderer* g_current = nullptr;

}  // namespace

void SurfaceDeleter::operator()(SDL_Surface* s) const {
    SDL_FreeSurface(s);
}

void Renderer::Impl::ReleaseTextures() {
    if (cache) cache->Clear();
    // Each pointer is nulled once destroyed, because Release runs from MakeHeadless and again from
    // ~Impl.
    for (SDL_Texture** t : {&white, &canvas, &layer, &mask, &stream})
        if (*t) SDL_DestroyTexture(*t), *t = nullptr;
    targetsW = targetsH = canvasW = canvasH = 0;
}

void Renderer::Impl::Release() {
    ReleaseTextures();
    cache.reset();
    if (r) SDL_DestroyRenderer(r), r = nullptr;
    if (surface) SDL_FreeSurface(surface), surface = nullptr;
}

// On failure the partly made state stays in the Impl until the next Release or its destructor.
bool Renderer::Impl::MakeHeadless(int width, int height) {
    Release();
    // Zero and negative sizes become 1, so a request for 0 x 480 gives a 1 x 480 surface.
    w = std::max(1, width);
    h = std::max(1, height);
    surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return false;
    r = SDL_CreateSoftwareRenderer(surface);
    if (!r) {
        Log::Error(std::string("renderer: ") + SDL_GetError());
        return false;
    }
    return Setup();
}

SDL_Texture* Renderer::Impl::MakeWhite(int side) {
    SDL_Surface* px = SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!px) return nullptr;
    SDL_FillRect(px, nullptr, 0xFFFFFFFFu);
    SDL_Texture* t = SDL_CreateTextureFromSurface(r, px);
    // The texture has its own copy of the pixels, so the surface goes whether or not the texture
    // was made.
    SDL_FreeSurface(px);
    if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return t;
}

bool Renderer::Impl::Setup() {
    SDL_RendererInfo info{};
    // A renderer that cannot describe itself is treated as software.
    software = SDL_GetRendererInfo(r, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    // Scales what the target already holds by the source alpha and adds no source colour: at a
    // source alpha of 0.25 `inside` keeps a quarter of the target and `outside` three quarters.
    inside =
        SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
                                   SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    outside = SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                         SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ZERO,
                                         SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    // For colours already multiplied by their alpha: source + target * (1 - source alpha). White
    // at half cover (0.5) over 0.4 gives 0.5 + 0.2 = 0.7.
    premultiplied = SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                               SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                               SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    cache = std::make_unique<TextureCache>(r, software && fastCompositing && SoftCompositor::Available());
    white = MakeWhite(software ? kWhiteSide : 1);
    if (!white) return false;
    softMaskValid = false;
    // The cache is new, so nothing is prepared in it. The request counter starts at 1, so 0 makes
    // the next frame start preparing again.
    preparedFor = preparingFor = 0;
    force = true;
    hasDrawn = false;
    return true;
}

// Returns false when the canvas was (re)made, so nothing of the last image is on it.
bool Renderer::Impl::EnsureCanvas() {
    if (software) return true;
    if (canvas && canvasW == w && canvasH == h) return true;
    if (canvas) SDL_DestroyTexture(canvas);
    canvas = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    // The size is recorded even when creation failed; the null canvas still makes the next call
    // try again, and meanwhile the frame goes straight to the output.
    canvasW = w;
    canvasH = h;
    if (!canvas) return false;
    // Copied 1:1 each frame: nearest sampling gives the same pixels for less work.
    SDL_SetTextureBlendMode(canvas, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(canvas, SDL_ScaleModeNearest);
    return false;
}

Renderer::Renderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

Renderer::~Renderer() {
    if (g_current == this) g_current = nullptr;
}

std::unique_ptr<Renderer> Renderer::ForWindow(SDL_Window* window, bool vsync, RendererMode mode) {
    // SDL reads this hint when a texture is created, so it is set before Setup makes the first
    // one.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    auto impl = std::make_unique<Impl>();
    impl->window = window;
    impl->r = CreateWindowRenderer(window, vsync, mode);
    if (!impl->r) return nullptr;
    SDL_GetRendererOutputSize(impl->r, &impl->w, &impl->h);
    if (!impl->Setup()) return nullptr;
    return std::unique_ptr<Renderer>(new Renderer(std::move(impl)));
}

std::unique_ptr<Renderer> Renderer::Headless(int width, int height, bool fastCompositing) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    auto impl = std::make_unique<Impl>();
    impl->fastCompositing = fastCompositing;
    if (!impl->MakeHeadless(width, height)) return nullptr;
    return std::unique_ptr<Renderer>(new Renderer(std::move(impl)));
}

int Renderer::width() const {
    return impl_->w;
}

int Renderer::height() const {
    return impl_->h;
}

bool Renderer::headless() const {
    return impl_->surface != nullptr;
}

SDL_Renderer* Renderer::sdl() const {
    return impl_->r;
}

bool Renderer::gpuMasks() const {
    return impl_->gpuMasks;
}

const Renderer::Stats& Renderer::stats() const {
    return impl_->stats;
}

void Renderer::SetHeadlessSize(int width, int height) {
    if (!headless() || (width == impl_->w && height == impl_->h)) return;
    Stats kept = impl_->stats;
    impl_->MakeHeadless(width, height);
    impl_->stats = kept;
}

void Renderer::RefreshOutputSize() {
    if (headless()) return;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(impl_->r, &w, &h);
    if (w != impl_->w || h != impl_->h) {
        impl_->w = w;
        impl_->h = h;
        // The last drawn frame was laid out for the old size, so comparing against it would miss
        // areas.
        impl_->force = true;
    }
}

void Renderer::Present() {
    SDL_RenderPresent(impl_->r);
}

void Renderer::Render() {
    Collect();
    Draw();
}

Renderer* Renderer::Current() {
    return g_current;
}

void Renderer::SetCurrent(Renderer* r) {
    g_current = r;
}

}  // namespace eng
