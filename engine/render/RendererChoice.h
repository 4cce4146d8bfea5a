#pragma once
#include <string>

struct SDL_Renderer;
struct SDL_Window;

namespace eng {

enum class RendererMode { Auto, Accelerated, Software };

// What the machine says about its GPU before any graphics library is loaded.
struct GpuProbe {
    bool knowsRenderNodes = false;  // the platform lists GPU render nodes (/dev/dri on Linux)
    bool hasRenderNode = false;
    // An environment override that sends OpenGL to a software rasteriser ("NAME=value").
    std::string softwareOverride;
    // SDL_RENDER_DRIVER as the user set it.
    std::string sdlDriver;
};

// Which SDL renderer a window gets. The accelerated renderer pays off only on a real GPU
// driver: on a software OpenGL rasteriser it costs several times the memory and CPU of
// SDL's own software renderer. `auto` decides before the GL stack is loaded where the
// machine tells (no render node, a software override) and otherwise asks the GL driver
// its name once the accelerated renderer is up.
struct RendererChoice {
    bool software = false;
    // Accelerated for now: whether the driver is a real GPU is known only once GL is up.
    bool checkGlRenderer = false;
    std::string reason;  // for the log

    static RendererChoice Decide(RendererMode mode, const GpuProbe& probe);
    // Once the GL driver has named itself: software when it is a rasteriser on the CPU.
    static RendererChoice AfterGl(const RendererChoice& before, const std::string& glRenderer);
    static bool IsSoftwareRasterizer(const std::string& glRenderer);
    static GpuProbe ProbeMachine();
    // "auto", "accelerated" or "software" (any case); false leaves `mode` alone.
    static bool ParseMode(const std::string& text, RendererMode& mode);
    // The `renderer` setting; a bad value is logged and gives auto.
    static RendererMode FromSettings();
};

// The window's SDL renderer as chosen for `mode`, falling back to the software renderer when
// the accelerated one cannot be made or turns out to rasterise on the CPU; logs the choice
// and why. Null when no renderer at all can be made.
SDL_Renderer* CreateWindowRenderer(SDL_Window* window, bool vsync, RendererMode mode);

}  // namespace eng
