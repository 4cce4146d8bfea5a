#pragma once

namespace eng {

// The drawable area in pixels and the requested frame rate.
class Screen {
public:
    static int width;
    static int height;
    static float dpi;
    static int targetFrameRate;
    // Safe area in pixels (origin bottom-left): a phone with a notch has a smaller one.
    static float safeX, safeY, safeWidth, safeHeight;
    static void SetSize(int w, int h);
    // Bumped whenever the size changes; cameras and canvases refit on it.
    static unsigned long sizeVersion;
};

}  // namespace eng
