#include "engine/host/SdlHost.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/host/DesktopWindow.h"
#include "engine/host/DisplayCheck.h"
#include "engine/host/DisplayLoss.h"
#include "engine/host/FrameClock.h"
#include "engine/host/FrameStep.h"
#include "engine/host/SdlEvents.h"
#include "engine/host/SdlGamepads.h"
#include "engine/host/SdlTextInput.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/input/TextInput.h"
#include "engine/platform/Services.h"
#include "engine/render/Renderer.h"
#include "engine/ui/MouseTouch.h"

namespace eng {

#ifndef __EMSCRIPTEN__
// The browser drives the web build's frames instead: see WebHost.cpp.
namespace {

double Now() {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

void SleepSeconds(double s) {
    // Negative waits, which a late frame produces, fall through here without sleeping.
    if (s > 0.0002) std::this_thread::sleep_for(std::chrono::duration<double>(s));
}

bool CloseRequestPending() {
    // Peeking does not gather new events, so they are pumped first. The events are left in the
    // queue for RunWindow to find and act on.
    SDL_PumpEvents();
    if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_QUIT, SDL_QUIT) > 0) return true;
    SDL_Event events[16];
    const int n = SDL_PeepEvents(events, 16, SDL_PEEKEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT);
    for (int i = 0; i < n; ++i)
        if (events[i].window.event == SDL_WINDOWEVENT_CLOSE) return true;
    return false;
}

// Sleeps for `s` seconds, ending early when a close request arrives, so that an idle frame
// never holds a close back. The wait sleeps on the display connection instead of waking to
// poll it: an idle window then costs next to nothing. Once other events are queued (a drag),
// they wait for the next frame anyway and the rest is a plain sleep.
void WaitUnlessClosing(double s) {
    // A fixed end time keeps early wake-ups from stretching the wait. For 12.5 ms the loop waits
    // 12 ms on the display; the remaining half is under 1 ms, so it breaks and SleepSeconds
    // finishes it.
    const double until = Now() + s;
    for (double left = s; left > 0.0002; left = until - Now()) {
        if (CloseRequestPending()) return;
        const int ms = static_cast<int>(left * 1000);
        // With events already queued, SDL_WaitEventTimeout would return at once and this loop
        // would spin.
        if (ms < 1 || SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) break;
        SDL_WaitEventTimeout(nullptr, ms);
    }
    SleepSeconds(until - Now());
}

// Everything one desktop run keeps from frame to frame.
struct DesktopLoop {
    explicit DesktopLoop(const HostOptions& o) : options(o), clock(o.maxFrameSeconds) {}
    const HostOptions& options;
    DesktopWindow desktop;
    SDL_Window* window = nullptr;
    std::unique_ptr<Renderer> renderer;
    FrameClock clock;
    MouseTouch mouse;
    Vector2 pointer;
    float wheel = 0;
    bool paused = false;
    bool fpsVisible = false;
    bool presentedOnce = false;
    // Presenting paces the loop only when vsync is on and the display runs at the target rate.
    bool vsyncOn = false;
    int refresh = 0;
    double started = 0;
    long framesStepped = 0, framesDrawn = 0;
    std::vector<KeyCode> keys;
    std::vector<char32_t> typed;
};

void SetPaused(DesktopLoop& l, bool paused) {
    if (l.paused == paused) return;
    l.paused = paused;
    World::SendApplicationPause(paused);
}

// Video, the window and its renderer; false (logged) when there is none to play in.
bool OpenWindow(DesktopLoop& l) {
    const HostOptions& o = l.options;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        Log::Error(std::string("host: cannot start video: ") + SDL_GetError());
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string refusal =
        DisplayCheck::Refusal(DisplayCheck::Current(driver ? driver : ""), o.noDisplayAdvice);
    if (!refusal.empty()) {
        Log::Error("host: " + refusal);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
        return false;
    }
    if (!l.desktop.Open(o)) return false;
    l.window = l.desktop.sdl();
    l.renderer = Renderer::ForWindow(l.window, o.vsync, o.renderer);
    if (!l.renderer) {
        l.desktop.Close();
        return false;
    }
    Renderer::SetCurrent(l.renderer.get());
    Screen::SetSize(l.renderer->width(), l.renderer->height());
    float ddpi = 0;
    if (SDL_GetDisplayDPI(0, &ddpi, nullptr, nullptr) == 0 && ddpi > 0) Screen::dpi = ddpi;
    SDL_StartTextInput();
    InstallTextInput(l.window);
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(l.renderer->sdl(), &info);
    SDL_DisplayMode mode{};
    l.refresh = SDL_GetWindowDisplayMode(l.window, &mode) == 0 ? mode.refresh_rate : 0;
    l.vsyncOn = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    return true;
}

// A window event; returns whether the last image must be redrawn.
bool HandleWindowEvent(DesktopLoop& l, const SDL_WindowEvent& e, bool& closing) {
    switch (e.event) {
        case SDL_WINDOWEVENT_CLOSE:
            closing = true;
            return false;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
            l.renderer->RefreshOutputSize();
            Screen::SetSize(l.renderer->width(), l.renderer->height());
            return true;
        case SDL_WINDOWEVENT_EXPOSED:
            return true;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            l.mouse.Cancel();
            SetPaused(l, true);
            return false;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED:
            SetPaused(l, false);
            return true;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            l.mouse.Cancel();
            return false;
        default:
            return false;
    }
}

void HandleKey(DesktopLoop& l, const SDL_KeyboardEvent& e) {
    if (PasteIfPasteKey(e.keysym, l.typed)) return;
    KeyCode k = MapKey(e.keysym.sym);
    if (k == KeyCode::None || (e.repeat && !KeyRepeats(k))) return;
    l.keys.push_back(k);
    if (k == KeyCode::F3 && l.options.developerKeys && l.options.setFpsOverlay) {
        l.fpsVisible = !l.fpsVisible;
        l.options.setFpsOverlay(l.fpsVisible);
    }
}

// One event of the frame; returns whether the last image must be redrawn.
bool HandleEvent(DesktopLoop& l, const SDL_Event& e, bool& closing) {
    if (TakeMouseEvent(e, l.window, *l.renderer, {l.mouse, l.pointer, l.wheel})) return false;
    switch (e.type) {
        case SDL_QUIT:
            closing = true;
            return false;
        case SDL_WINDOWEVENT:
            return HandleWindowEvent(l, e.window, closing);
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            return true;  // the kept last image may be gone
        case SDL_APP_WILLENTERBACKGROUND:
            SetPaused(l, true);
            return false;
        case SDL_APP_DIDENTERFOREGROUND:
            SetPaused(l, false);
            return false;
        case SDL_KEYDOWN:
            HandleKey(l, e.key);
            return false;
        case SDL_TEXTINPUT:
            DecodeUtf8(e.text.text, l.typed);
            return false;
        default:
            return false;
    }
}

// Draws and presents when something visible changed; returns whether it presented.
bool Draw(DesktopLoop& l, bool force) {
    if (SDL_GetWindowFlags(l.window) & SDL_WINDOW_MINIMIZED) return false;
    l.renderer->Collect();
    if (force) l.renderer->ForceRedraw();
    if (!l.renderer->NeedsDraw()) return false;
    l.renderer->Draw();
    l.renderer->Present();
    if (!l.presentedOnce) {
        l.presentedOnce = true;
        Log::Info("host: first frame presented " +
                  std::to_string(static_cast<long>(1000 * (Now() - l.started))) +
                  " ms after the window was asked for");
    }
    ++l.framesDrawn;
    return true;
}

// A vsync'd present already waited for the display; anything else (idle frames, no vsync, a
// display faster than the target) sleeps to the next deadline.
void Pace(const DesktopLoop& l, double frameStart, bool presented, double& deadline) {
    const double period = 1.0 / std::max(1, Screen::targetFrameRate);
    const double now = Now();
    deadline += period;
    if (deadline < now - period) deadline = now;
    const bool vsyncPaces =
        presented && l.vsyncOn && l.refresh > 0 && std::abs(l.refresh - Screen::targetFrameRate) <= 3;
    if (vsyncPaces)
        WaitUnlessClosing(frameStart + period * 0.85 - now);  // guards against a present that does not block
    else
        WaitUnlessClosing(deadline - now);
    const std::vector<int>& extra = l.options.extraFrameMs;
    if (!extra.empty()) {
        WaitUnlessClosing(extra[static_cast<size_t>(l.framesStepped) % extra.size()] / 1000.0);
        deadline = Now();
    }
}

void CloseWindow(DesktopLoop& l) {
    Log::Info("host: drew " + std::to_string(l.framesDrawn) + " of " + std::to_string(l.framesStepped) +
              " frames");
    SDL_StopTextInput();
    TextInput::Reset();
    Renderer::SetCurrent(nullptr);
    l.renderer.reset();
    l.desktop.Close();
}

}  // namespace

int RunWindow(const HostOptions& o) {
    DesktopLoop l(o);
    l.started = Now();
    if (!OpenWindow(l)) return 1;
    if (o.loadFirstScene) o.loadFirstScene();
    l.fpsVisible = o.showFps;
    if (l.fpsVisible && o.setFpsOverlay) o.setFpsOverlay(true);
    // A lost display saves through the same pause a minimise or a close sends.
    DisplayLoss displayLoss(l.window, [&l] { SetPaused(l, true); });
    double deadline = Now();
    auto pads = std::make_unique<SdlGamepads>();
    while (true) {
        const double frameStart = Now();
        l.keys.clear();
        l.typed.clear();
        bool closing = false, force = false;
        SDL_Event e;
        while (SDL_PollEvent(&e))
            if (!l.desktop.Handle(e) && !pads->Handle(e)) force = HandleEvent(l, e, closing) || force;
        if (closing || Services::QuitRequested()) {
            Log::Info(closing ? "host: close requested" : "host: quitting");
            // The window goes first: the saves of the pause sync to disk, which can take seconds.
            l.desktop.Withdraw();
            SetPaused(l, true);
            break;
        }
        bool presented = false;
        StepFrame(
            {l.mouse.NextFrame(), l.keys, l.typed, l.pointer, l.wheel, pads->TakeButtons(), pads->Count()},
            l.clock.Next(frameStart), [&] { presented = Draw(l, force); });
        l.wheel = 0;
        ++l.framesStepped;
        Pace(l, frameStart, presented, deadline);
    }
    pads.reset();
    CloseWindow(l);
    return 0;
}
#endif

namespace {

// Renders the world into the shared offscreen renderer at w x h and hands it to `read`.
template <class Read>
bool RenderHeadless(int w, int h, Read read) {
    const int sw = Screen::width, sh = Screen::height;
    if (w <= 0) w = sw;
    if (h <= 0) h = sh;
    static Renderer* offscreen = nullptr;
    if (!offscreen) offscreen = Renderer::Headless(w, h).release();
    if (!offscreen) return false;
    offscreen->SetHeadlessSize(w, h);
    bool resized = w != sw || h != sh;
    const float safe[4] = {Screen::safeX, Screen::safeY, Screen::safeWidth, Screen::safeHeight};
    if (resized) Screen::SetSize(w, h);
    offscreen->Render();
    bool ok = read(*offscreen);
    if (resized) {
        Screen::SetSize(sw, sh);
        Screen::safeX = safe[0], Screen::safeY = safe[1], Screen::safeWidth = safe[2],
        Screen::safeHeight = safe[3];
    }
    return ok;
}

}  // namespace

bool RenderHeadlessScreenshot(const std::string& png, int w, int h) {
    return RenderHeadless(w, h, [&png](Renderer& r) { return r.SavePNG(png); });
}

bool RenderHeadlessImage(RgbaImage& out, int w, int h) {
    return RenderHeadless(w, h, [&out](Renderer& r) {
        SurfacePtr s = r.CaptureSurface();
        if (!s) return false;
        out.width = s->w;
        out.height = s->h;
        out.pixels.resize(static_cast<size_t>(s->w) * s->h * 4);
        for (int y = 0; y < s->h; ++y)
            std::memcpy(out.pixels.data() + static_cast<size_t>(y) * s->w * 4,
                        static_cast<const unsigned char*>(s->pixels) + static_cast<size_t>(y) * s->pitch,
                        static_cast<size_t>(s->w) * 4);
        return true;
    });
}

}  // namespace eng
