#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/render/DrawList.h"
#include "engine/render/RendererChoice.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Window;

namespace eng {

class GameObject;
struct Sprite;

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const;
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

struct Pixel {
    unsigned char r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Pixel&) const = default;
};
// A pixel of a surface returned by CaptureSurface.
Pixel ReadPixel(const SDL_Surface* surface, int x, int y);

// Draws the world through Camera::main(), then every canvas, then the immediate-mode pass.
// One implementation over SDL_Renderer serves a window (accelerated, vsync) and headless
// use (software renderer on an offscreen surface; needs no display).
//
// A frame is first collected (cheap, no drawing: the list of everything visible) and then
// drawn. Comparing the collected frame with the last drawn one tells whether anything
// visible changed, which the host uses to skip idle frames, and where: only the parts that
// changed are drawn again, over the kept last image.
class Renderer {
public:
    // The renderer for `mode`, as chosen and logged by CreateWindowRenderer.
    static std::unique_ptr<Renderer> ForWindow(SDL_Window* window, bool vsync = true,
                                               RendererMode mode = RendererMode::Auto);
    // Without `fastCompositing` every draw goes through SDL's own software blitter (the
    // reference the compositor is compared with).
    static std::unique_ptr<Renderer> Headless(int width, int height, bool fastCompositing = true);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    int width() const;
    int height() const;
    bool headless() const;
    // Resizes the offscreen surface of a headless renderer.
    void SetHeadlessSize(int width, int height);
    // Re-reads the output size of a window renderer; returns it.
    void RefreshOutputSize();

    // Gathers the current world, canvases and immediate-mode commands into the pending frame.
    void Collect();
    const Frame& collected() const;
    // True when the pending frame differs from the last drawn one (or a redraw was forced).
    bool NeedsDraw() const;
    // The next Draw draws everything (after the output lost its pixels, or to be sure).
    void ForceRedraw();
    // Draws the pending frame into the target (a window's back buffer or the surface).
    void Draw();
    // Draws an arbitrary frame (the gallery, tests).
    void Draw(const Frame& frame);
    void Present();
    // Makes the textures of the pending frame's sprites that are not made yet, one at a time
    // while `more()` says there is time; true once every one is made. A host that shows
    // something else until its first frame (the web page's loading screen) spreads that
    // frame's rasterising over short tasks this way instead of one long one.
    bool MakeTextures(const std::function<bool()>& more);
    // Collect and Draw.
    void Render();

    // The pixels of the target as last drawn (read before Present for a window).
    SurfacePtr CaptureSurface();
    bool SavePNG(const std::string& path);

    // PNG of the screen as it is now, at the window's size: drawn by the window's renderer
    // when one is current, else by a software renderer at Screen's size.
    static bool Screenshot(const std::string& path);
    // Keeps `sprite` made at the size it shows `worldWidth` world units wide (through
    // Camera::main()) while `owner` lives: an effect that grows to that size from nothing
    // then draws without rasterising the file on the way (the software path makes its
    // smaller sizes from that one). Every renderer makes it at its next frame. With
    // `keepTurn` the software path also keeps the turned copy it draws the owner's sprite
    // from, at the rotation, size and tint the owner has then: a long turned streak costs
    // a frame's budget to turn.
    static void Prepare(GameObject* owner, const Sprite* sprite, float worldWidth, bool keepTurn = false);
    // The window's renderer while the desktop host runs; null otherwise.
    static Renderer* Current();
    static void SetCurrent(Renderer* r);

    SDL_Renderer* sdl() const;
    // Whether masks are combined on the GPU (custom blend modes) or on the CPU.
    bool gpuMasks() const;
    struct Stats {
        long frames = 0;
        long rasterised = 0;  // sprite textures made
        long textTextures = 0;
        int drawCalls = 0;     // of the last frame
        long dirtyPixels = 0;  // drawn again in the last frame
        long textureBytes = 0;
        int textures = 0;       // held by the texture cache
        long turnedCopies = 0;  // large turned draws' copies made (software path)
        int keptTurns = 0;      // of them, kept for prepared owners
    };
    const Stats& stats() const;

private:
    struct Impl;
    explicit Renderer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

// Collects the world part of a frame (sprites, text meshes, masks) through Camera::main().
void CollectWorld(Frame& frame);

}  // namespace eng
