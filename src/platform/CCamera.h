#pragma once
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/input/Camera.h"

// Sizes the orthographic camera of its object to the screen. Design sizes are in design
// pixels, 200 per world unit (so minWidth / 200 is a half-width in world units).
//
// The defaults fit the boards (cells up to x = +-3.02, y = -2.23 .. 3.80 with the top bar
// above them) and the tray row (y about -4.6, pieces 1.5 tall): at least 11.6 world units
// of height and 7.2 of width are always visible. Tall phones keep the 7.2-wide view and
// grow in height; squarer and wide windows keep 11.6 of height and grow in width.
class CCamera : public eng::Component {
public:
    bool landscape = false;
    float minWidth = 720;
    float minHeight = 1160;
    float maxWidth = 800;
    float maxHeight = 1160;
    float virtualWidth = 0;
    float virtualHeight = 0;
    int screenWidth = 0;
    int screenHeight = 0;
    float aspect = 0;
    eng::Camera* cam = nullptr;
    bool matchWidth = false;
    float width = 0;
    float height = 0;
    float minAspect = 0;
    float maxAspect = 0;
    std::vector<std::function<void()>> onScreenSizeChanged;

    void Awake() override;
    void Update() override;

    float GetWidth() const { return width; }
    float GetHeight() const { return height; }
    void UpdateCamera();
    void SetUpForPortrait();
    void SetUpForLandscape();
};
