#include "engine/host/SdlHost.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/host/FrameSteps.h"
#include "engine/host/DesktopWindow.h"
#include "engine/host/DisplayCheck.h"
#include "engine/host/DisplayLoss.h"
#include "engine/host/SdlEvents.h"
#include "engine/host/SdlTextInput.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/input/TextInput.h"
#include "engine/net/Http.h"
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
    if (s > 0.0002) std::this_thread::sleep_for(std::chrono::duration<double>(s));
}

bool CloseRequestPending() {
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
    const double until = Now() + s;
    for (double left = s; left > 0.0002; left = until - Now()) {
        if (CloseRequestPending()) return;
        const int ms = static_cast<int>(left * 1000);
        if (ms < 1 || SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) break;
        SDL_WaitEventTimeout(nullptr, ms);
    }
    SleepSeconds(until - Now());
}

}  // namespace

int RunWindow(const HostOptions& o) {
    const double started = Now();
    bool presentedOnce = false;
    long framesStepped = 0, framesDrawn = 0;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        Log::Error(std::string("host: cannot start video: ") + SDL_GetError());
        return 1;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string refusal =
        DisplayCheck::Refusal(DisplayCheck::Current(driver ? driver : ""), o.noDisplayAdvice);
    if (!refusal.empty()) {
        Log::Error("host: " + refusal);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
        return 1;
    }
    DesktopWindow desktop;
    if (!desktop.Open(o)) return 1;
    SDL_Window* window = desktop.sdl();
    std::unique_ptr<Renderer> renderer = Renderer::ForWindow(window, o.vsync, o.renderer);
    if (!renderer) {
        desktop.Close();
        return 1;
    }
    Renderer::SetCurrent(renderer.get());
    Screen::SetSize(renderer->width(), renderer->height());
    float ddpi = 0;
    if (SDL_GetDisplayDPI(0, &ddpi, nullptr, nullptr) == 0 && ddpi > 0) Screen::dpi = ddpi;
    SDL_StartTextInput();
    InstallTextInput(window);

    // Presenting paces the loop only when vsync is on and the display runs at the target rate.
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer->sdl(), &info);
    SDL_DisplayMode mode{};
    int refresh = SDL_GetWindowDisplayMode(window, &mode) == 0 ? mode.refresh_rate : 0;
    const bool vsyncOn = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;

    if (o.loadFirstScene) o.loadFirstScene();
    bool fpsVisible = o.showFps;
    if (fpsVisible && o.setFpsOverlay) o.setFpsOverlay(true);

    MouseTouch mouse;
    Vector2 pointer;
    float wheel = 0;
    bool paused = false;
    auto setPaused = [&](bool p) {
        if (paused == p) return;
        paused = p;
        World::SendApplicationPause(p);
    };
    // A lost display saves through the same pause a minimise or a close sends.
    DisplayLoss displayLoss(window, [&] { setPaused(true); });
    double last = Now();
    double deadline = last;
    bool first = true;
    std::vector<KeyCode> keys;
    std::vector<char32_t> typed;
    while (true) {
        const double frameStart = Now();
        keys.clear();
        typed.clear();
        bool closing = false, force = false;
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (desktop.Handle(e)) continue;
            switch (e.type) {
                case SDL_QUIT:
                    closing = true;
                    break;
                case SDL_WINDOWEVENT:
                    switch (e.window.event) {
                        case SDL_WINDOWEVENT_CLOSE:
                            closing = true;
                            break;
                        case SDL_WINDOWEVENT_SIZE_CHANGED:
                        case SDL_WINDOWEVENT_RESIZED:
                            renderer->RefreshOutputSize();
                            Screen::SetSize(renderer->width(), renderer->height());
                            force = true;
                            break;
                        case SDL_WINDOWEVENT_EXPOSED:
                            force = true;
                            break;
                        case SDL_WINDOWEVENT_MINIMIZED:
                        case SDL_WINDOWEVENT_HIDDEN:
                            mouse.Cancel();
                            setPaused(true);
                            break;
                        case SDL_WINDOWEVENT_RESTORED:
                        case SDL_WINDOWEVENT_SHOWN:
                        case SDL_WINDOWEVENT_MAXIMIZED:
                            setPaused(false);
                            force = true;
                            break;
                        case SDL_WINDOWEVENT_FOCUS_LOST:
                            mouse.Cancel();
                            break;
                        default:
                            break;
                    }
                    break;
                case SDL_RENDER_TARGETS_RESET:
                case SDL_RENDER_DEVICE_RESET:
                    force = true;  // the kept last image may be gone
                    break;
                case SDL_APP_WILLENTERBACKGROUND:
                    setPaused(true);
                    break;
                case SDL_APP_DIDENTERFOREGROUND:
                    setPaused(false);
                    break;
                case SDL_MOUSEBUTTONDOWN:
                    if (e.button.button == SDL_BUTTON_LEFT)
                        mouse.Press(ToScreen(window, *renderer, e.button.x, e.button.y));
                    break;
                case SDL_MOUSEMOTION:
                    pointer = ToScreen(window, *renderer, e.motion.x, e.motion.y);
                    mouse.Move(pointer);
                    break;
                case SDL_MOUSEWHEEL:
                    wheel += e.wheel.preciseY * (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f);
                    break;
                case SDL_MOUSEBUTTONUP:
                    if (e.button.button == SDL_BUTTON_LEFT)
                        mouse.Release(ToScreen(window, *renderer, e.button.x, e.button.y));
                    break;
                case SDL_KEYDOWN: {
                    if (PasteIfPasteKey(e.key.keysym, typed)) break;
                    KeyCode k = MapKey(e.key.keysym.sym);
                    if (k == KeyCode::None || (e.key.repeat && k != KeyCode::Backspace)) break;
                    keys.push_back(k);
                    if (k == KeyCode::F3 && o.developerKeys && o.setFpsOverlay) {
                        fpsVisible = !fpsVisible;
                        o.setFpsOverlay(fpsVisible);
                    }
                    break;
                }
                case SDL_TEXTINPUT:
                    DecodeUtf8(e.text.text, typed);
                    break;
                default:
                    break;
            }
        }
        if (closing || Services::QuitRequested()) {
            Log::Info(closing ? "host: close requested" : "host: quitting");
            // The window goes first: the saves of the pause sync to disk, which can take seconds.
            desktop.Withdraw();
            setPaused(true);
            break;
        }

        const double period = 1.0 / std::max(1, Screen::targetFrameRate);
        double dt = first ? period : frameStart - last;
        first = false;
        last = frameStart;
        dt = std::clamp(dt, 0.0, static_cast<double>(o.maxFrameSeconds));

        Input::SetFrameInput(mouse.NextFrame(), keys, typed);
        Input::SetPointer(pointer, wheel);
        wheel = 0;
        Http::Poll();
        FrameSteps::Run(static_cast<float>(dt));
        ++framesStepped;
        bool presented = false;
        if (!(SDL_GetWindowFlags(window) & SDL_WINDOW_MINIMIZED)) {
            renderer->Collect();
            if (force) renderer->ForceRedraw();
            if (renderer->NeedsDraw()) {
                renderer->Draw();
                renderer->Present();
                if (!presentedOnce) {
                    presentedOnce = true;
                    Log::Info("host: first frame presented " +
                              std::to_string(static_cast<long>(1000 * (Now() - started))) +
                              " ms after the window was asked for");
                }
                presented = true;
                ++framesDrawn;
            }
        }
        Input::Clear();

        // Pacing: a vsync'd present already waited for the display; anything else (idle
        // frames, no vsync, a display faster than the target) sleeps to the next deadline.
        const double now = Now();
        deadline += period;
        if (deadline < now - period) deadline = now;
        const bool vsyncPaces =
            presented && vsyncOn && refresh > 0 && std::abs(refresh - Screen::targetFrameRate) <= 3;
        if (vsyncPaces)
            WaitUnlessClosing(frameStart + period * 0.85 -
                              now);  // guards against a present that does not block
        else
            WaitUnlessClosing(deadline - now);
    }

    Log::Info("host: drew " + std::to_string(framesDrawn) + " of " + std::to_string(framesStepped) +
              " frames");
    SDL_StopTextInput();
    TextInput::Reset();
    Renderer::SetCurrent(nullptr);
    renderer.reset();
    desktop.Close();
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
