#pragma once
#include <string>

namespace eng {

// Whether the window the host opens can be seen. When no display answers, SDL falls back to
// video drivers that draw nowhere (offscreen, dummy): the game would run where nobody sees
// it. Those drivers serve tests and scripts, so the host takes them only when SDL_VIDEODRIVER
// asked for one of them.
class DisplayCheck {
public:
    struct Environment {
        // SDL's video driver in use, and the variables that chose it (null when unset).
        std::string driver;
        const char* askedDriver = nullptr;
        const char* x11Display = nullptr;
        const char* waylandDisplay = nullptr;
    };
    // The process's own environment, with the driver SDL picked.
    static Environment Current(const std::string& driver);
    // Empty when the window will be seen (or an invisible one was asked for); otherwise why
    // not, followed by `advice` (how to play instead).
    static std::string Refusal(const Environment& env, const std::string& advice);

private:
    static bool DrawsNowhere(const std::string& driver);
    static bool Asked(const std::string& driver, const char* askedDriver);
};

}  // namespace eng
