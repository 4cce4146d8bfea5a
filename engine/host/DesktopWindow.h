#pragma once
#include <SDL.h>

#include <string>

#include "engine/host/WindowPlacement.h"

namespace eng {

struct HostOptions;

// The game's desktop window: opened at the remembered (or asked-for) size, position and
// fullscreen state, with the game's icon and a minimum size under which the layout gets too
// small to use. F11 and Alt+Enter toggle fullscreen on the desktop's own resolution. The
// windowed placement is followed as the player moves and resizes the window, and stored
// when the window closes, so that a fullscreen run comes back to the window it left. The
// position kept is the window manager's frame's (a new window is placed by its frame).
class DesktopWindow {
public:
    bool Open(const HostOptions& options);
    SDL_Window* sdl() const { return window_; }
    // Returns true when the event was a fullscreen key, which the game does not see.
    bool Handle(const SDL_Event& e);
    void ToggleFullscreen();
    bool IsFullscreen() const;
    // Takes the window off the screen at once, its placement kept as it was: a close is
    // answered before the saves that follow it reach the disk.
    void Withdraw();
    // Destroys the window, then stores the placement (when remembering).
    void Close();

    static bool IsFullscreenKey(const SDL_KeyboardEvent& key);

private:
    void SetFullscreen(bool full);
    void Follow();
    void TakePlacement();
    DesktopRect FrameBorders() const;
    void SetIcon(const std::string& file);

    SDL_Window* window_ = nullptr;
    WindowPlacement windowed_;
    bool remember_ = false;
    bool withdrawn_ = false;
};

}  // namespace eng
