/*
 * Converts between screen pixels and canvas units. Sizes and points are divided by ScaleFactor,
 * and ColumnRect builds on the resulting canvas size; the versions without a width and height use
 * the current Screen.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Screen.h"
#include "engine/ui/UI.h"

namespace eng {

float Canvas::ScaleFactor(int w, int h) const {
    float sw = static_cast<float>(w) / std::max(1.0f, referenceResolution.x);
    float sh = static_cast<float>(h) / std::max(1.0f, referenceResolution.y);
    switch (scaleMode) {
        case ScaleMode::Expand:
            // The tighter axis decides. The floor keeps the scale above zero for an empty window,
            // as other methods divide by it.
            return std::max(1e-4f, std::min(sw, sh));
        case ScaleMode::MatchWidthOrHeight: {
            // Blending logarithms balances doubling against halving: sw 2 and sh 0.5 at t 0.5 give
            // 1, where a plain average would give 1.25.
            float t = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
            return std::max(
                1e-4f, std::exp2(Lerp(std::log2(std::max(sw, 1e-6f)), std::log2(std::max(sh, 1e-6f)), t)));
        }
        case ScaleMode::ConstantPixelSize:
            return std::max(1e-4f, constantScaleFactor);
    }
    return 1;
}

float Canvas::ScaleFactor() const {
    return ScaleFactor(Screen::width, Screen::height);
}

Vector2 Canvas::CanvasSize(int w, int h) const {
    float s = ScaleFactor(w, h);
    return {static_cast<float>(w) / s, static_cast<float>(h) / s};
}

Vector2 Canvas::CanvasSize() const {
    return CanvasSize(Screen::width, Screen::height);
}

LocalRect Canvas::ColumnRect(int w, int h) const {
    const Vector2 size = CanvasSize(w, h);
    if (!playColumn || referenceResolution.y <= 0) return {0, 0, size.x, size.y};
    // A 1920 x 1280 canvas with a 720 x 1280 reference gets a 720 wide column from x 600 to 1320;
    // a canvas narrower than the column uses its full width.
    const float column = std::min(size.x, size.y * referenceResolution.x / referenceResolution.y);
    const float x0 = (size.x - column) / 2;
    return {x0, 0, x0 + column, size.y};
}

LocalRect Canvas::ColumnRect() const {
    return ColumnRect(Screen::width, Screen::height);
}

Vector2 Canvas::ScreenToCanvasPoint(Vector2 screen) const {
    float s = ScaleFactor();
    return {screen.x / s, screen.y / s};
}

void Canvas::Update() {
    UI::ProcessFrame();
}

}  // namespace eng
