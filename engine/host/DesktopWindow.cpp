/*
 * Opens the game's SDL window and keeps the placement it should come back to. Open settles
 * windowed_ before creating the window, Follow refreshes it on move and size events, and Close
 * saves it. SetFullscreen leaves the stored size and position alone, so they are there to restore
 * when fullscreen ends. Withdraw may come before Close, in which case the placement is read while
 * the window still shows and not again.
 */
#include "engine/host/DesktopWindow.h"

#include <SDL_image.h>

#include <vector>

#include "engine/core/Log.h"
#include "engine/host/SdlHost.h"

namespace eng {

namespace {

// Falls back to the full bounds when the usable ones are unavailable and leaves out a display that
// gives neither. A failed display count is negative, so the list comes back empty.
std::vector<DesktopRect> Displays() {
    std::vector<DesktopRect> out;
    const int n = SDL_GetNumVideoDisplays();
    for (int i = 0; i < n; ++i) {
        SDL_Rect r;
        if (SDL_GetDisplayUsableBounds(i, &r) == 0 || SDL_GetDisplayBounds(i, &r) == 0)
            out.push_back({r.x, r.y, r.w, r.h});
    }
    return out;
}

// A window taller than the display shrinks to fit, keeping its shape.
void FitDisplay(WindowPlacement& p) {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.h <= 0 || p.height <= usable.h * 92 / 100)
        return;
    // With 1000 usable rows the limit is 920, so a 1600 by 1840 window gets a factor of 0.5 and
    // becomes 800 by 920. The minimum sizes win over the limit and the shape.
    const float f = static_cast<float>(usable.h) * 0.92f / static_cast<float>(p.height);
    p.width = std::max(WindowPlacement::MIN_WIDTH, static_cast<int>(static_cast<float>(p.width) * f));
    p.height = std::max(WindowPlacement::MIN_HEIGHT, static_cast<int>(static_cast<float>(p.height) * f));
}

// A size given for this run replaces the remembered one but keeps the remembered position. The
// fullscreen option can only turn fullscreen on; without it the stored state stands.
WindowPlacement Choose(const HostOptions& o) {
    WindowPlacement asked;
    asked.width = std::max(64, o.width);
    asked.height = std::max(64, o.height);
    asked.fullscreen = o.fullscreen;
    if (!o.rememberWindow) return asked;
    WindowPlacement p = WindowPlacement::Load(asked, Displays());
    if (o.sizeGiven) {
        p.width = asked.width;
        p.height = asked.height;
    }
    if (o.fullscreen) p.fullscreen = true;
    return p;
}

}  // namespace

bool DesktopWindow::Open(const HostOptions& o) {
    remember_ = o.rememberWindow;
    windowed_ = Choose(o);
    FitDisplay(windowed_);
    const int x = windowed_.hasPosition ? windowed_.x : SDL_WINDOWPOS_CENTERED;
    const int y = windowed_.hasPosition ? windowed_.y : SDL_WINDOWPOS_CENTERED;
    window_ = SDL_CreateWindow(o.title.c_str(), x, y, windowed_.width, windowed_.height,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        Log::Error(std::string("host: cannot open a window: ") + SDL_GetError());
        return false;
    }
    SDL_SetWindowMinimumSize(window_, WindowPlacement::MIN_WIDTH, WindowPlacement::MIN_HEIGHT);
    if (!o.iconFile.empty()) SetIcon(o.iconFile);
    // Done after creating a plain window, so there is a windowed size to return to. A refusal is
    // only logged and Open still succeeds.
    if (windowed_.fullscreen) SetFullscreen(true);
    return true;
}

void DesktopWindow::SetIcon(const std::string& file) {
    SDL_Surface* icon = IMG_Load(file.c_str());
    if (!icon) {
        Log::Warning("host: no window icon: " + std::string(IMG_GetError()));
        return;
    }
    SDL_SetWindowIcon(window_, icon);
    // SDL keeps its own copy of the icon, so the surface can go.
    SDL_FreeSurface(icon);
}

bool DesktopWindow::IsFullscreenKey(const SDL_KeyboardEvent& key) {
    const SDL_Keycode k = key.keysym.sym;
    const bool alt = (key.keysym.mod & KMOD_ALT) != 0;
    return k == SDLK_F11 || (alt && (k == SDLK_RETURN || k == SDLK_KP_ENTER));
}

bool DesktopWindow::Handle(const SDL_Event& e) {
    if (e.type == SDL_KEYDOWN && IsFullscreenKey(e.key)) {
        // Repeats of a held key are swallowed without toggling, or the window would flip back and
        // forth.
        if (!e.key.repeat) ToggleFullscreen();
        return true;
    }
    if (e.type == SDL_WINDOWEVENT &&
        (e.window.event == SDL_WINDOWEVENT_MOVED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED))
        Follow();
    return false;
}

// The desktop fullscreen flag contains the SDL_WINDOW_FULLSCREEN bit, so this test covers it.
bool DesktopWindow::IsFullscreen() const {
    return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

void DesktopWindow::ToggleFullscreen() {
    if (window_) SetFullscreen(!IsFullscreen());
}

void DesktopWindow::SetFullscreen(bool full) {
    if (SDL_SetWindowFullscreen(window_, full ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning(std::string("host: fullscreen refused: ") + SDL_GetError());
        return;
    }
    windowed_.fullscreen = full;
    Log::Info(full ? "host: fullscreen" : "host: windowed");
    if (!full) {
        SDL_SetWindowSize(window_, windowed_.width, windowed_.height);
        // The stored position is the frame's corner but SDL places the client area: a corner at
        // 100, 100 with borders of 8 and 30 gives 108, 130. Follow subtracts the same widths.
        const DesktopRect frame = FrameBorders();
        if (windowed_.hasPosition)
            SDL_SetWindowPosition(window_, windowed_.x + frame.x, windowed_.y + frame.y);
    }
}

// The window manager's frame around the client area: x, y are its left and top widths.
DesktopRect DesktopWindow::FrameBorders() const {
    int top = 0, left = 0, bottom = 0, right = 0;
    // Without border sizes the widths count as zero, and the client area's position is used as it
    // is.
    if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) != 0) return {};
    return {left, top, left + right, top + bottom};
}

// Only a plain window's geometry is the one to come back to. The position kept is the frame's:
// a new window is placed by its frame's corner, while SDL reports the client area's.
void DesktopWindow::Follow() {
    const Uint32 flags = SDL_GetWindowFlags(window_);
    if (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) return;
    SDL_GetWindowSize(window_, &windowed_.width, &windowed_.height);
    int x = 0, y = 0;
    SDL_GetWindowPosition(window_, &x, &y);
    const DesktopRect frame = FrameBorders();
    windowed_.x = x - frame.x;
    windowed_.y = y - frame.y;
    windowed_.hasPosition = true;
}

// In fullscreen Follow changes nothing, so the last windowed geometry is stored along with the
// fullscreen state.
void DesktopWindow::TakePlacement() {
    if (!remember_) return;
    Follow();
    windowed_.fullscreen = IsFullscreen();
}

void DesktopWindow::Withdraw() {
    if (!window_ || withdrawn_) return;
    // Read before hiding; withdrawn_ then keeps Close from reading the hidden window.
    TakePlacement();
    SDL_HideWindow(window_);
    withdrawn_ = true;
}

void DesktopWindow::Close() {
    if (!window_) return;
    if (!withdrawn_) TakePlacement();
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    // Once the window is gone: the write syncs to disk, which a busy disk makes slow.
    if (remember_) windowed_.Save();
}

}  // namespace eng
