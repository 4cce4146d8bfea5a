/*
 * Turns the pointer's horizontal place over the object into a whole number. Press and drag both
 * end in SetValueWithoutNotify, which clamps value_ before Show moves the fill and handle.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UI.h"

namespace eng {

void Slider::SetValueWithoutNotify(int v) {
    // The upper bound is kept at 0 or more because std::clamp needs its low bound not above its
    // high one.
    value_ = std::clamp(v, 0, std::max(maxValue, 0));
    Show();
}

void Slider::SetValue(int v) {
    const int before = value_;
    SetValueWithoutNotify(v);
    if (value_ != before) onValueChanged.Invoke(value_);
}

void Slider::OnPointerDown(const PointerEvent& e) {
    FollowPointer(e);
}

void Slider::OnDrag(const PointerEvent& e) {
    FollowPointer(e);
}

void Slider::FollowPointer(const PointerEvent& e) {
    if (!Interactable()) return;
    const ScreenRect r = UI::ScreenRectOf(gameObject());
    if (r.width <= 0) return;
    const float t = std::clamp((e.position.x - r.x) / r.width, 0.0f, 1.0f);
    // With maxValue 10, a press 50 pixels into a 200-pixel bar gives t = 0.25, and 2.5 rounds to
    // 3.
    SetValue(static_cast<int>(std::lround(t * static_cast<float>(maxValue))));
}

void Slider::Show() {
    const float t = maxValue > 0 ? static_cast<float>(value_) / static_cast<float>(maxValue) : 0.0f;
    if (fill) fill->SetFillAmount(t);
    if (handle) {
        handle->SetAnchors({t, 0.5f}, {t, 0.5f});
        handle->anchoredPosition = {0, 0};
    }
}

}  // namespace eng
