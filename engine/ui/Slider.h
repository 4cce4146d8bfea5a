#pragma once
#include "engine/ui/Selectable.h"

namespace eng {

class Image;
class RectTransform;

// A horizontal bar that picks a whole number from 0 to maxValue: a press sets the value at
// the pointer and a drag follows it along the object's rectangle. The fill's fillAmount and
// the handle's place along the bar show the value.
class Slider : public Selectable {
public:
    int maxValue = 100;
    Image* fill = nullptr;
    RectTransform* handle = nullptr;
    // Fires with the new value, only when it changes.
    UIEvent<int> onValueChanged;

    int value() const { return value_; }
    // Clamped to [0, maxValue]; shows it, fires nothing.
    void SetValueWithoutNotify(int v);
    // Clamped; shows it and fires onValueChanged when it changed.
    void SetValue(int v);

    bool WantsDrag() const override { return true; }
    void OnPointerDown(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;

private:
    void FollowPointer(const PointerEvent& e);
    void Show();
    int value_ = 0;
};

}  // namespace eng
