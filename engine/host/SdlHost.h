#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/render/RendererChoice.h"

namespace eng {

struct HostOptions {
    std::string title = "Mirrowen";
    // Window size in screen points; a window too tall for the display shrinks to fit.
    int width = 540;
    int height = 960;
    // The size was asked for (command line): it wins over the remembered one.
    bool sizeGiven = false;
    bool fullscreen = false;
    // Size, position and fullscreen state come back from the preference store.
    bool rememberWindow = true;
    // A PNG or SVG for the window's icon; empty for none.
    std::string iconFile;
    bool vsync = true;
    // Which SDL renderer draws the window (see RendererChoice).
    RendererMode renderer = RendererMode::Auto;
    // Called once the window, renderer and Screen exist: register and load the first scene.
    std::function<void()> loadFirstScene;
    // Shows or hides the frame-rate overlay (the game owns it); F3 toggles it when
    // developerKeys is set.
    bool showFps = false;
#ifdef NDEBUG
    bool developerKeys = false;
#else
    bool developerKeys = true;
#endif
    std::function<void(bool visible)> setFpsOverlay;
    // Longest frame step in seconds (a stall does not turn into one huge step).
    float maxFrameSeconds = 0.1f;
    // How to play when no display can show the window (see DisplayCheck).
    std::string noDisplayAdvice;
    // Milliseconds of extra wait after each frame, taken in turn: an uneven frame rate for
    // the tests that show the game does not depend on it.
    std::vector<int> extraFrameMs;
};

// The desktop loop: a resizable, high-DPI portrait window (see DesktopWindow); mouse as
// touch 0, keys, text input, pause on minimise and before closing; a close request ends the
// loop in the frame that sees it, and waits between frames wake for it; World::Step every frame at
// Screen::targetFrameRate, drawing and presenting only frames in which something visible
// changed. Returns the process exit code: 1 when no window can be made, or when the only
// one would be drawn nowhere (DisplayCheck).
int RunWindow(const HostOptions& options);

// Renders the current world, canvases and overlay with the software renderer (no display
// needed) into a PNG of w x h pixels; 0 means Screen's size.
bool RenderHeadlessScreenshot(const std::string& png, int w = 0, int h = 0);

// Opaque-looking RGBA pixels, 4 bytes each, rows top to bottom without padding.
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> pixels;
};
// The pixels RenderHeadlessScreenshot would save, without the file.
bool RenderHeadlessImage(RgbaImage& out, int w = 0, int h = 0);

}  // namespace eng
