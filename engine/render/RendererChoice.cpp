/*
 * Picks the SDL renderer for a window and creates it. ProbeMachine gathers hints from the
 * environment and the device list, and Decide turns them and the requested mode into a provisional
 * choice without touching graphics libraries. CreateWindowRenderer then tries the accelerated
 * renderer if allowed, lets AfterGl revise an undecided choice from the OpenGL driver's name, and
 * falls back to software when needed. The reason string travels with the choice through these
 * steps and ends up in the log.
 */
#include "engine/render/RendererChoice.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/Settings.h"

namespace eng {

namespace {

std::string Lower(std::string s) {
    // The cast matters: std::tolower is undefined for negative values, which a plain char can hold
    // for non-ASCII bytes.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// An unset variable and one set to nothing both come back empty, so callers treat them alike.
std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

#ifdef __linux__
bool AnyRenderNode() {
    // With an error code, a missing or unreadable directory ends the loop and counts as no render
    // node instead of throwing. An entry such as renderD128 matches; card0 does not.
    std::error_code ec;
    for (std::filesystem::directory_iterator it("/dev/dri", ec), end; !ec && it != end; it.increment(ec))
        if (it->path().filename().string().starts_with("renderD")) return true;
    return false;
}
#endif

// Mesa's documented switches that force its software rasterisers.
std::string SoftwareOverride() {
    const std::string always = Lower(Env("LIBGL_ALWAYS_SOFTWARE"));
    // Anything but empty, "0" or "false" counts as on, so "1" and "yes" both force software.
    if (!always.empty() && always != "0" && always != "false") return "LIBGL_ALWAYS_SOFTWARE=" + always;
    const std::string gallium = Lower(Env("GALLIUM_DRIVER"));
    if (gallium == "llvmpipe" || gallium == "softpipe" || gallium == "swr")
        return "GALLIUM_DRIVER=" + gallium;
    const std::string loader = Lower(Env("MESA_LOADER_DRIVER_OVERRIDE"));
    // A substring match, so "kms_swrast" counts as well as "swrast".
    if (loader.find("swrast") != std::string::npos) return "MESA_LOADER_DRIVER_OVERRIDE=" + loader;
    return "";
}

RendererChoice Software(std::string reason) {
    return {true, false, std::move(reason)};
}

// A software-drawn window is shown through the windowing system's own image transfer; by
// default SDL would upload every frame into an OpenGL texture and draw that, which without
// a GPU costs more than the drawing and loads the whole GL stack. A user's setting wins.
void PresentSoftwareNatively() {
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
}

SDL_Renderer* MakeSoftware(SDL_Window* window) {
    PresentSoftwareNatively();
    // The setting or an auto decision outranks a driver named in the environment.
    SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_OVERRIDE);
    // SDL consults both hints while creating the renderer and its window surface, so they have to
    // be set before this call.
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
}

// GL_RENDERER of the current context, or empty for a renderer that is not OpenGL.
std::string GlRendererName(SDL_Renderer* r) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(r, &info) != 0 || !info.name) return "";
    if (!std::string(info.name).starts_with("opengl")) return "";
    using GetString = const unsigned char* (*)(unsigned);
    // Looked up at run time through SDL, so this code needs no OpenGL header or link dependency.
    auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned GL_RENDERER_NAME = 0x1F01;
    const unsigned char* name = get ? get(GL_RENDERER_NAME) : nullptr;
    return name ? reinterpret_cast<const char*>(name) : "";
}

}  // namespace

// The order is the precedence: an explicit mode, then the user's SDL driver, then software
// overrides, then the render nodes. The second field asks for the later driver check, so an
// explicit accelerated mode skips it while SDL_RENDER_DRIVER=opengl in auto mode still gets it.
RendererChoice RendererChoice::Decide(RendererMode mode, const GpuProbe& probe) {
    if (mode == RendererMode::Software) return Software("asked for");
    if (mode == RendererMode::Accelerated) return {false, false, "asked for"};
    if (!probe.sdlDriver.empty()) {
        const bool sw = Lower(probe.sdlDriver) == "software";
        return {sw, !sw, "SDL_RENDER_DRIVER=" + probe.sdlDriver};
    }
    if (!probe.softwareOverride.empty())
        return Software("auto: " + probe.softwareOverride + " forces software OpenGL");
    // Where nodes cannot be listed, hasRenderNode stays false without meaning anything, hence the
    // first test.
    if (probe.knowsRenderNodes && !probe.hasRenderNode)
        return Software("auto: no GPU render node in /dev/dri");
    return {false, true, "auto: a GPU may be there"};
}

RendererChoice RendererChoice::AfterGl(const RendererChoice& before, const std::string& glRenderer) {
    if (!before.checkGlRenderer) return before;
    // An empty name also comes from renderers that are not OpenGL; the accelerated one is kept
    // then.
    if (glRenderer.empty()) return {false, false, before.reason + "; the driver did not name itself"};
    if (IsSoftwareRasterizer(glRenderer))
        return Software("auto: the OpenGL driver \"" + glRenderer + "\" rasterises on the CPU");
    return {false, false, "auto: OpenGL driver \"" + glRenderer + "\""};
}

bool RendererChoice::IsSoftwareRasterizer(const std::string& glRenderer) {
    // Entries must be lower case, since they are searched for inside the lowered name: "GDI
    // Generic" and "llvmpipe (256 bits)" both match.
    static const char* const NAMES[] = {"llvmpipe",         "softpipe", "swrast",      "software rasterizer",
                                        "swiftshader",      "lavapipe", "gdi generic", "basic render driver",
                                        "software renderer"};
    const std::string name = Lower(glRenderer);
    return std::any_of(std::begin(NAMES), std::end(NAMES),
                       [&](const char* n) { return name.find(n) != std::string::npos; });
}

GpuProbe RendererChoice::ProbeMachine() {
    GpuProbe p;
#ifdef __linux__
    p.knowsRenderNodes = true;
    p.hasRenderNode = AnyRenderNode();
#endif
    p.softwareOverride = SoftwareOverride();
    p.sdlDriver = Env("SDL_RENDER_DRIVER");
    return p;
}

bool RendererChoice::ParseMode(const std::string& text, RendererMode& mode) {
    const std::string t = Lower(text);
    if (t == "auto")
        mode = RendererMode::Auto;
    else if (t == "accelerated")
        mode = RendererMode::Accelerated;
    else if (t == "software")
        mode = RendererMode::Software;
    else
        return false;
    return true;
}

RendererMode RendererChoice::FromSettings() {
    RendererMode mode = RendererMode::Auto;
    const std::string v = Settings::Get("renderer", "auto");
    // ParseMode leaves `mode` untouched on failure, which is what makes the initial Auto the
    // fallback.
    if (!ParseMode(v, mode))
        Log::Warning("settings: renderer \"" + v + "\" is not auto, accelerated or software; using auto");
    return mode;
}

SDL_Renderer* CreateWindowRenderer(SDL_Window* window, bool vsync, RendererMode mode) {
    RendererChoice choice = RendererChoice::Decide(mode, RendererChoice::ProbeMachine());
    SDL_Renderer* r = nullptr;
    if (!choice.software) {
        if (mode == RendererMode::Accelerated)
            SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "", SDL_HINT_OVERRIDE);
        const Uint32 flags =
            SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
        r = SDL_CreateRenderer(window, -1, flags);
        if (!r) {
            // The error text is taken now, before the software attempt can replace it.
            choice = Software(std::string("no accelerated renderer: ") + SDL_GetError());
        } else {
            choice = RendererChoice::AfterGl(choice, GlRendererName(r));
            // A window holds one SDL renderer at a time, so this one must go before MakeSoftware
            // creates another.
            if (choice.software) SDL_DestroyRenderer(r), r = nullptr;
        }
    }
    // Reached with null when software was chosen, when acceleration failed and when the driver
    // proved to be a CPU rasteriser.
    if (!r) r = MakeSoftware(window);
    if (!r) {
        Log::Error(std::string("renderer: ") + SDL_GetError());
        return nullptr;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(r, &info);
    Log::Info(std::string("renderer: ") + (info.name ? info.name : "?") + " (" + choice.reason + ")");
    return r;
}

}  // namespace eng
