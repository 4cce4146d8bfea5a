#pragma once
#include <string>
#include <vector>

namespace eng {

// A rectangle of the desktop in screen points.
struct DesktopRect {
    int x = 0, y = 0, w = 0, h = 0;
};

// The window's size, position and fullscreen state between runs, kept in the engine's
// preference store under "window". What comes back from the file is checked: a size outside
// [MIN, MAX] or a position that would leave too little of the window on any display is
// dropped (the default size, centred), so a damaged file or a display that went away never
// opens an unusable window.
struct WindowPlacement {
    static constexpr int MIN_WIDTH = 360;
    static constexpr int MIN_HEIGHT = 400;
    static constexpr int MAX_SIDE = 16384;
    // Of the window's title bar area, this much must lie on a display to keep the position.
    static constexpr int MIN_VISIBLE = 64;
    static constexpr const char* KEY = "window";

    int width = 540;
    int height = 960;
    bool hasPosition = false;
    int x = 0, y = 0;
    bool fullscreen = false;

    // "W,H,X,Y,F" with X,Y empty when there is no position.
    std::string ToText() const;
    // Takes what is sound in `text` over `fallback`; displays are the current desktop.
    static WindowPlacement FromText(const std::string& text, const WindowPlacement& fallback,
                                    const std::vector<DesktopRect>& displays);
    static WindowPlacement Load(const WindowPlacement& fallback, const std::vector<DesktopRect>& displays);
    void Save() const;
};

}  // namespace eng
