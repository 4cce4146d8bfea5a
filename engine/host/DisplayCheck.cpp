/*
 * Works out whether SDL is drawing where nobody can see it and words the reason. Current collects
 * the driver and the environment, and Refusal returns an empty string when the driver is visible
 * or was asked for by name.
 */
#include "engine/host/DisplayCheck.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <sstream>

namespace eng {

namespace {

const char* const INVISIBLE_DRIVERS[] = {"offscreen", "dummy"};

std::string Lower(std::string s) {
    // Taken as unsigned char because tolower is undefined for negative values.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// A variable set to an empty string counts as unset.
bool Set(const char* variable) {
    return variable && *variable;
}

}  // namespace

// The getenv pointers are not copies, so they hold only while the environment is unchanged.
DisplayCheck::Environment DisplayCheck::Current(const std::string& driver) {
    return {driver, std::getenv("SDL_VIDEODRIVER"), std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY")};
}

bool DisplayCheck::DrawsNowhere(const std::string& driver) {
    const std::string name = Lower(driver);
    return std::any_of(std::begin(INVISIBLE_DRIVERS), std::end(INVISIBLE_DRIVERS),
                       [&](const char* d) { return name == d; });
}

// SDL_VIDEODRIVER may list several drivers, separated by commas.
bool DisplayCheck::Asked(const std::string& driver, const char* askedDriver) {
    if (!Set(askedDriver)) return false;
    std::istringstream list(askedDriver);
    std::string name;
    // For "x11,dummy" the driver "dummy" matches on the second name; spaces are not trimmed.
    while (std::getline(list, name, ','))
        if (Lower(name) == Lower(driver)) return true;
    return false;
}

std::string DisplayCheck::Refusal(const Environment& env, const std::string& advice) {
    if (!DrawsNowhere(env.driver) || Asked(env.driver, env.askedDriver)) return "";
    std::string why;
    if (!Set(env.x11Display) && !Set(env.waylandDisplay))
        why = "there is no display to show the game's window on (neither DISPLAY nor WAYLAND_DISPLAY is set)";
    else
        why = "no display could be reached to show the game's window on (SDL fell back to its \"" +
              env.driver + "\" driver)";
    return advice.empty() ? why : why + "; " + advice;
}

}  // namespace eng
