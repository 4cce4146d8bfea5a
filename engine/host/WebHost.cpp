// The web build's RunWindow: the browser calls one frame per animation frame, so nothing here
// waits or sleeps. The canvas is sized by the page (CSS); SDL reads that size and the device
// pixel ratio, so the drawable is in device pixels.
#ifdef __EMSCRIPTEN__
#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/host/FrameClock.h"
#include "engine/host/FrameStep.h"
#include "engine/host/SdlEvents.h"
#include "engine/host/SdlHost.h"
#include "engine/host/SdlTextInput.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/net/Http.h"
#include "engine/platform/Resources.h"
#include "engine/platform/Services.h"
#include "engine/platform/WebStorage.h"
#include "engine/render/Renderer.h"
#include "engine/ui/MouseTouch.h"

namespace eng {

namespace {

// Until its first frame the page shows its loading screen, and the game's start is cut into
// tasks the browser runs between its own (a task of the page's main thread that runs long
// keeps a phone from answering a touch): the canvas's window, its renderer, the first scene,
// then that scene's pictures a slice at a time, each slice leaving most of an animation frame
// to the rest. Sound is not among them: a browser starts it only after the player's first
// touch or key, so the device opens then (the music asked for meanwhile carries on).
enum class StartStep { Window, Renderer, Scene, Pictures, Running };
constexpr double PICTURE_SLICE_MS = 8;

struct WebLoop {
    HostOptions options;
    StartStep step = StartStep::Window;
    bool soundAsked = false;
    SDL_Window* window = nullptr;
    std::unique_ptr<Renderer> renderer;
    MouseTouch mouse;
    Vector2 pointer;
    float wheel = 0;
    bool paused = false;
    bool fpsVisible = false;
    bool presentedOnce = false;
    double started = 0;
    FrameClock clock{0};
    std::vector<KeyCode> keys;
    std::vector<char32_t> typed;
};

WebLoop* g_loop = nullptr;

// Hidden = the application goes to the background, as on a phone: the game saves, and the data
// folder is synced at once because a hidden page may be closed without another frame; for
// the same reason the requests the pause asked for (the best score) are started now.
void SetPaused(WebLoop& l, bool paused) {
    if (l.paused == paused) return;
    l.paused = paused;
    if (paused) l.mouse.Cancel();
    World::SendApplicationPause(paused);
    if (!paused) return;
    WebStorage::SyncNow();
    Http::Poll();
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    if (g_loop) SetPaused(*g_loop, e->hidden != 0);
    return EM_FALSE;
}

void Resized(WebLoop& l) {
    l.renderer->RefreshOutputSize();
    Screen::SetSize(l.renderer->width(), l.renderer->height());
}

bool IsGesture(const SDL_Event& e) {
    return e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_FINGERDOWN || e.type == SDL_KEYDOWN;
}

// Returns whether the last image must be redrawn.
bool HandleEvent(WebLoop& l, const SDL_Event& e) {
    if (!l.soundAsked && IsGesture(e)) {
        l.soundAsked = true;
        AudioDevice::Open();
    }
    if (TakeMouseEvent(e, l.window, *l.renderer, {l.mouse, l.pointer, l.wheel})) return false;
    switch (e.type) {
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) {
                Resized(l);
                return true;
            }
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) l.mouse.Cancel();
            return e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SHOWN;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            return true;
        case SDL_KEYDOWN: {
            KeyCode k = MapKey(e.key.keysym.sym);
            if (k == KeyCode::None || (e.key.repeat && !KeyRepeats(k))) return false;
            l.keys.push_back(k);
            if (k == KeyCode::F3 && l.options.developerKeys && l.options.setFpsOverlay) {
                l.fpsVisible = !l.fpsVisible;
                l.options.setFpsOverlay(l.fpsVisible);
            }
            return false;
        }
        case SDL_TEXTINPUT:
            DecodeUtf8(e.text.text, l.typed);
            return false;
        default:
            return false;
    }
}

void Draw(WebLoop& l, bool force, double now) {
    l.renderer->Collect();
    if (force) l.renderer->ForceRedraw();
    if (!l.renderer->NeedsDraw()) return;
    l.renderer->Draw();
    l.renderer->Present();
    if (l.presentedOnce) return;
    l.presentedOnce = true;
    Log::Info("host: first frame presented " + std::to_string(static_cast<long>(1000 * (now - l.started))) +
              " ms after the canvas was asked for");
    EM_ASM({
        if (Module.mwFirstFrame) Module.mwFirstFrame();
    });
}

void Step(WebLoop& l, double now) {
    l.keys.clear();
    l.typed.clear();
    bool force = false;
    SDL_Event e;
    while (SDL_PollEvent(&e)) force = HandleEvent(l, e) || force;
    if (l.paused) return;
    StepFrame({l.mouse.NextFrame(), l.keys, l.typed, l.pointer, l.wheel, {}, 0}, l.clock.Next(now),
              [&] { Draw(l, force, now); });
    l.wheel = 0;
    WebStorage::SyncIfChanged();
}

// What a frame costs, for the page test: Module.mwFrames = {count, totalMs, maxMs}.
void CountFrame(double ms) {
    EM_ASM(
        {
            var f = Module.mwFrames || (Module.mwFrames = {count : 0, totalMs : 0, maxMs : 0});
            f.count++;
            f.totalMs += $0;
            f.maxMs = Math.max(f.maxMs, $0);
        },
        ms);
}

bool OpenWindow(WebLoop& l) {
    const HostOptions& o = l.options;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        Log::Error(std::string("host: cannot start video: ") + SDL_GetError());
        return false;
    }
    l.window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                std::max(64, o.width), std::max(64, o.height),
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!l.window) {
        Log::Error(std::string("host: cannot make the canvas a window: ") + SDL_GetError());
        return false;
    }
    return true;
}

bool OpenRenderer(WebLoop& l) {
    l.renderer = Renderer::ForWindow(l.window, l.options.vsync);
    if (!l.renderer) return false;
    Renderer::SetCurrent(l.renderer.get());
    Resized(l);
    Screen::dpi = static_cast<float>(96.0 * emscripten_get_device_pixel_ratio());
    SDL_StartTextInput();
    InstallTextInput(l.window);
    // After the renderer: making it remakes SDL's window, which takes every visibility
    // handler of the page's document with its own.
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibility);
    return true;
}

void LoadScene(WebLoop& l) {
    if (l.options.loadFirstScene) l.options.loadFirstScene();
    l.fpsVisible = l.options.showFps;
    if (l.fpsVisible && l.options.setFpsOverlay) l.options.setFpsOverlay(true);
}

// True once the first frame's pictures are all made.
bool MakePictures(WebLoop& l) {
    const double until = emscripten_get_now() + PICTURE_SLICE_MS;
    l.renderer->Collect();
    return l.renderer->MakeTextures([until] { return emscripten_get_now() < until; });
}

// One step of the start per call; false when the game cannot start.
bool StartUp(WebLoop& l) {
    switch (l.step) {
        case StartStep::Window:
            if (!OpenWindow(l)) return false;
            l.step = StartStep::Renderer;
            return true;
        case StartStep::Renderer:
            if (!OpenRenderer(l)) return false;
            l.step = StartStep::Scene;
            return true;
        case StartStep::Scene:
            LoadScene(l);
            l.step = StartStep::Pictures;
            return true;
        case StartStep::Pictures:
            if (MakePictures(l)) l.step = StartStep::Running;
            return true;
        case StartStep::Running:
            return true;
    }
    return true;
}

void BrowserFrame(void* arg) {
    auto& l = *static_cast<WebLoop*>(arg);
    const double start = emscripten_get_now();
    if (l.step != StartStep::Running) {
        if (StartUp(l)) return;
        EM_ASM({
            if (Module.onAbort) Module.onAbort('the canvas could not be drawn on');
        });
        emscripten_cancel_main_loop();
        return;
    }
    Step(l, start / 1000.0);
    CountFrame(emscripten_get_now() - start);
}

}  // namespace

// The page test plays its script on the game's clock, so a slow machine does not make it
// press before the game is ready.
extern "C" EMSCRIPTEN_KEEPALIVE double mirrowen_unscaled_time() {
    return Time::unscaledTime;
}

// The page wrote files under the assets folder after the start (the sounds come after the
// first frame, so that the first frame waits for less).
extern "C" EMSCRIPTEN_KEEPALIVE void mirrowen_assets_arrived() {
    Resources::AssetsArrived();
    Log::Info("host: late assets arrived");
}

// Another tab of the page takes the game over: this one saves as when it is hidden, and stops
// its frames for good (the page lets the other tab start once the save is stored).
extern "C" EMSCRIPTEN_KEEPALIVE void mirrowen_stop() {
    if (!g_loop) return;
    SetPaused(*g_loop, true);
    emscripten_cancel_main_loop();
    g_loop = nullptr;
    Log::Info("host: the game goes on in another tab");
}

int RunWindow(const HostOptions& o) {
    auto* loop = new WebLoop();  // lives as long as the page
    loop->options = o;
    loop->clock = FrameClock(o.maxFrameSeconds);
    loop->started = emscripten_get_now() / 1000.0;
    Services::SetHeadless(false);  // the browser opens links and shares
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    // Keys reach the game while the canvas has focus; the rest of the page keeps the browser's.
    SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
    g_loop = loop;
    // Never returns: the browser calls BrowserFrame from its animation frames from now on,
    // the first ones starting the game (StartUp).
    emscripten_set_main_loop_arg(BrowserFrame, loop, 0, 1);
    return 0;
}

}  // namespace eng
#endif
