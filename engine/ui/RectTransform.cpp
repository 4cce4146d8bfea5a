/*
 * Lays out anchored rectangles inside their parents. LayoutChild does a single step, from a
 * parent's rectangle to the child's own rectangle and its matrix, and Size repeats that step from
 * the canvas down to this object. The offsets are computed from anchoredPosition and sizeDelta and
 * have no storage of their own.
 */
#include "engine/ui/RectTransform.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Draw2D.h"
#include "engine/ui/Canvas.h"

namespace eng {

Vector2 RectTransform::offsetMin() const {
    return {anchoredPosition.x - sizeDelta.x * pivot.x, anchoredPosition.y - sizeDelta.y * pivot.y};
}

Vector2 RectTransform::offsetMax() const {
    return {anchoredPosition.x + sizeDelta.x * (1 - pivot.x),
            anchoredPosition.y + sizeDelta.y * (1 - pivot.y)};
}

// Moves the lower-left corner and keeps the upper-right one in place. With pivot 0.5, size 100 and
// position 0, raising offsetMin.x from -50 to -40 gives size 90 and position 5, so offsetMax.x is
// still 5 + 45 = 50.
void RectTransform::SetOffsetMin(Vector2 v) {
    Vector2 d = v - offsetMin();
    sizeDelta = sizeDelta - d;
    anchoredPosition = anchoredPosition + Vector2{d.x * (1 - pivot.x), d.y * (1 - pivot.y)};
}

void RectTransform::SetOffsetMax(Vector2 v) {
    Vector2 d = v - offsetMax();
    sizeDelta = sizeDelta + d;
    anchoredPosition = anchoredPosition + Vector2{d.x * pivot.x, d.y * pivot.y};
}

void RectTransform::Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    anchoredPosition = {0, 0};
    sizeDelta = {0, 0};
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    anchorMin = min;
    anchorMax = max;
}

Vector2 RectTransform::Size() const {
    // Walk up to the canvas, then lay out back down.
    std::vector<const Transform*> chain;
    const Canvas* canvas = nullptr;
    for (const Transform* t = transform(); t; t = t->parent()) {
        if ((canvas = t->gameObject()->GetComponent<Canvas>())) break;
        chain.push_back(t);
    }
    LocalRect r;
    // With no canvas above, r stays empty and the topmost object's size is just its sizeDelta.
    if (canvas) r = canvas->ColumnRect();
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        LocalRect child;
        Affine2D m;
        // The matrix is dropped, so scale and rotation don't count towards the size.
        LayoutChild((*it)->gameObject()->GetComponent<RectTransform>(), *it, r, child, m);
        r = child;
    }
    return {r.width(), r.height()};
}

void LayoutChild(const RectTransform* rt, const Transform* t, const LocalRect& parent, LocalRect& rect,
                 Affine2D& toParent) {
    Vector3 lp = t->localPosition(), ls = t->localScale(), le = t->localEulerAngles();
    Vector2 pivotPos;
    if (!rt) {
        rect = parent;
        pivotPos = {lp.x, lp.y};
    } else {
        float pw = parent.width(), ph = parent.height();
        Vector2 aMin{parent.x0 + rt->anchorMin.x * pw, parent.y0 + rt->anchorMin.y * ph};
        Vector2 aMax{parent.x0 + rt->anchorMax.x * pw, parent.y0 + rt->anchorMax.y * ph};
        // Anchors 0 and 1 in a parent 400 wide with sizeDelta.x of -20 give 380.
        Vector2 size{aMax.x - aMin.x + rt->sizeDelta.x, aMax.y - aMin.y + rt->sizeDelta.y};
        pivotPos = {aMin.x + (aMax.x - aMin.x) * rt->pivot.x + rt->anchoredPosition.x + lp.x,
                    aMin.y + (aMax.y - aMin.y) * rt->pivot.y + rt->anchoredPosition.y + lp.y};
        // The pivot becomes the origin, so the scale and rotation below act about it: size 100
        // with pivot 0.25 spans -25 to 75.
        rect = {-rt->pivot.x * size.x, -rt->pivot.y * size.y, (1 - rt->pivot.x) * size.x,
                (1 - rt->pivot.y) * size.y};
    }
    toParent =
        Affine2D::Translate(pivotPos.x, pivotPos.y) * Affine2D::Rotate(le.z) * Affine2D::Scale(ls.x, ls.y);
}

}  // namespace eng
