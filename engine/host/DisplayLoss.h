#pragma once
#include <SDL.h>

#include <functional>
#include <string>

namespace eng {

// The window's X display going away under the game (the server crashed, a remote session
// dropped, the window destroyed by another client). Xlib's own handlers end the process at once
// and print half a line; while one of these lives, the loss runs `save` (the game's going-to-
// the-background save), waits for the file writes under way, logs one line and ends the process
// with EXIT_CODE, never running SDL's teardown against the dead connection. On other video
// drivers it does nothing.
class DisplayLoss {
public:
    static constexpr int EXIT_CODE = 4;

    // `save` runs on the thread that found the loss, inside Xlib: it must make no X call (no
    // drawing, no window or event call). The handlers are installed only for an X11 window.
    DisplayLoss(SDL_Window* window, std::function<void()> save);
    // A loss after this still exits cleanly, with nothing more to save.
    ~DisplayLoss();
    DisplayLoss(const DisplayLoss&) = delete;
    DisplayLoss& operator=(const DisplayLoss&) = delete;

    // Saves, logs `cause` and ends the process; what the handlers call.
    [[noreturn]] static void End(const std::string& cause);
};

}  // namespace eng
