#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/RectTransform.h"

namespace eng {

// The root of a UI tree, drawn over the world in screen space. The scaler maps canvas
// units to screen pixels: Expand (the default) keeps the whole reference rectangle
// visible on any window shape, so a portrait layout stays whole on a wide window;
// MatchWidthOrHeight blends between fitting the width (0) and the height (1).
class Canvas : public Component {
public:
    enum class ScaleMode { Expand, MatchWidthOrHeight, ConstantPixelSize };
    Canvas() : Component(UiPart::Canvas) {}

    Vector2 referenceResolution{720, 1280};
    ScaleMode scaleMode = ScaleMode::Expand;
    float matchWidthOrHeight = 0.5f;
    float constantScaleFactor = 1;
    // Canvases draw in ascending order, then by creation; later ones are on top.
    int sortingOrder = 0;
    // Lays the children out in a column of the reference width centred in the canvas (the
    // whole height), so that a portrait layout stays one piece on a wide window. Objects
    // marked FullScreenRect (shades, backgrounds) still cover the whole canvas.
    bool playColumn = true;

    // Screen pixels per canvas unit for a target of w x h pixels.
    float ScaleFactor(int w, int h) const;
    float ScaleFactor() const;
    // The canvas rectangle in canvas units (it always covers the whole screen).
    Vector2 CanvasSize(int w, int h) const;
    Vector2 CanvasSize() const;
    // The rectangle the children are laid out in, in canvas units (origin bottom-left of the canvas).
    LocalRect ColumnRect(int w, int h) const;
    LocalRect ColumnRect() const;
    // A screen point (pixels, origin bottom-left) in canvas units.
    Vector2 ScreenToCanvasPoint(Vector2 screen) const;

    // Runs the UI's pointer handling once per frame (whichever canvas updates first).
    void Update() override;
};

}  // namespace eng
