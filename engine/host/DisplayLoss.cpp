#include "engine/host/DisplayLoss.h"

#include <atomic>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/platform/FileWriter.h"

#ifdef MIRROWEN_X11
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#endif
#include <unistd.h>

namespace eng {

namespace {

std::function<void()>& Saver() {
    static std::function<void()> save;
    return save;
}

#ifdef MIRROWEN_X11
// Xlib ends the process when this returns, so it never does; no X call may be made here.
int OnIoError(Display*) {
    DisplayLoss::End("the display connection was lost");
}

// Every error that reaches the global handler ended the game before (SDL catches the ones it
// expects with handlers of its own around the request): most often a window destroyed under us.
int OnError(Display*, XErrorEvent* e) {
    DisplayLoss::End("the display refused a request (X error " + std::to_string(e->error_code) +
                     ", request " + std::to_string(e->request_code) + "." + std::to_string(e->minor_code) +
                     ")");
}
#endif

}  // namespace

DisplayLoss::DisplayLoss(SDL_Window* window, std::function<void()> save) {
    Saver() = std::move(save);
#ifdef MIRROWEN_X11
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    // Set after the window and renderer exist, so that SDL's set-up (which installs its error
    // handler, one that passes the error on to Xlib's) cannot put its own back over ours. Xlib's
    // handlers print and exit at once; ours replace them for the rest of the process and chain
    // to neither, as both would end the process unsaved. SDL's short-lived handlers around
    // requests it expects to fail restore whatever was set before them: ours.
    XSetIOErrorHandler(OnIoError);
    XSetErrorHandler(OnError);
#else
    (void)window;
#endif
}

DisplayLoss::~DisplayLoss() {
    Saver() = nullptr;
}

void DisplayLoss::End(const std::string& cause) {
    static std::atomic<bool> ending{false};
    const std::string code = std::to_string(EXIT_CODE);
    if (ending.exchange(true)) {
        // The save itself reached the display: what it wrote stands, nothing more can be done.
        Log::Error("host: " + cause + " again while saving; exiting with code " + code);
        _exit(EXIT_CODE);
    }
    std::function<void()> save = std::exchange(Saver(), nullptr);
    if (save) save();
    // A save posted to the background writer (after the last drop) must land, and its
    // replacement finish, before the process goes.
    FileWriter::Wait();
    Log::Error("host: " + cause + (save ? "; the game in progress was saved" : "") + "; exiting with code " +
               code);
    _exit(EXIT_CODE);
}

}  // namespace eng
