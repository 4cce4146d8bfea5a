#pragma once
#include "engine/core/Component.h"

// The press feedback of a button: the "btn" sound and a pop. Presses during a pop are
// ignored; a one-press button shows it once and never again.
class ButtonClickEffect : public eng::Component {
public:
    static constexpr float VOLUME = 0.6f;

    bool isClick = false;
    bool oneClick = false;

    // Hooks itself to the press of the eng::Button on its object, when there is one.
    void Awake() override;
    void ClickEffect();
};
