#pragma once
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/input/Camera.h"

// Sizes the orthographic camera of its object to the screen. Design sizes are in design
// pixels, 200 per world unit (so minWidth / 200 is a half-width in world units).
//
// The defaults are one play column of 7.2 x 13.4 world units, kept whole on every screen
// shape: it holds the boards (cells up to x = +-3.02, y = -2.23 .. 3.80), the top bar (up to
// y = 6.6) and the tray row (y about -4.6, pieces 1.5 tall). Taller screens grow the view in
// height, wider ones in width; whatever lies beside the column is background.
class CCamera : public eng::Component {
public:
    bool landscape = false;
    float minWidth = 720;
    float minHeight = 1340;
    float maxWidth = 720;
    float maxHeight = 1340;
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
