#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

class Transform;

// A rectangle in the parent's rectangle, in canvas units (y up). The anchors are fractions
// of the parent's rectangle; `anchoredPosition` places the pivot relative to the anchor
// reference point; `sizeDelta` is the size beyond the anchors' span. The object's Transform
// adds its localScale (about the pivot), its z rotation, and its localPosition x/y as an
// extra offset, so dialogs pop by local scale.
class RectTransform : public Component {
public:
    RectTransform() : Component(UiPart::Layout) {}
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{0, 0};
    Vector2 sizeDelta{100, 100};

    // Offsets of the lower-left and upper-right corners from their anchors.
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;
    void SetOffsetMin(Vector2 v);
    void SetOffsetMax(Vector2 v);
    // Fills the parent: anchors at the corners, no offsets.
    void Stretch();
    void SetAnchors(Vector2 min, Vector2 max);
    // The laid-out size, through the parents' rectangles up to the canvas.
    Vector2 Size() const;
};

// A laid-out rectangle in an object's own space (pivot at the origin, y up).
struct LocalRect {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float width() const { return x1 - x0; }
    float height() const { return y1 - y0; }
};

// Lays a child out in its parent's rectangle: its own rectangle and its placement in the
// parent's space (translation of the pivot, then z rotation, then scale). `rt` may be null:
// such an object fills its parent.
struct Affine2D;
void LayoutChild(const RectTransform* rt, const Transform* t, const LocalRect& parent, LocalRect& rect,
                 Affine2D& toParent);

}  // namespace eng
