/*
 * Insets a RectTransform on two exact screen sizes, 1125 x 2436 and its landscape turn, and leaves
 * it alone on others.
 */
#include "platform/AutoSetAnchorPosForIphonex.h"

#include "engine/core/GameObject.h"
#include "engine/input/Screen.h"
#include "engine/ui/RectTransform.h"

void AutoSetAnchorPosForIphonex::Awake() {
    eng::Canvas* canvas = mCanvas;
    for (eng::Transform* t = transform(); t && !canvas; t = t->parent())
        canvas = t->gameObject()->GetComponent<eng::Canvas>();
    auto* rect = gameObject()->GetComponent<eng::RectTransform>();
    if (!canvas || !rect) return;
    const float r = canvas->referenceResolution.y;
    if (eng::Screen::width == 1125 && eng::Screen::height == 2436) {
        rect->SetOffsetMin({0, r * 132 / 2436});
        rect->SetOffsetMax({0, -r * 132 / 2436});
        // Equals 132 / 2436, the share used for both offsets above.
        factor = 0.054187194f;
    } else if (eng::Screen::width == 2436 && eng::Screen::height == 1125) {
        // With a reference height of 1125, the sides move in by 132 and the bottom by 63.
        const float s = r / 1125 * 132;
        rect->SetOffsetMin({s, r * 0.056f});
        rect->SetOffsetMax({-s, 0});
    }
}
