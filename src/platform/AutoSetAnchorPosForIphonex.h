#pragma once
#include "engine/core/Component.h"
#include "engine/ui/Canvas.h"

// Insets the RectTransform of its object on screens with a notch, once at start-up, in
// the units of the canvas's reference resolution.
class AutoSetAnchorPosForIphonex : public eng::Component {
public:
    // The canvas whose reference height is used; the nearest canvas above when not set.
    eng::Canvas* mCanvas = nullptr;
    // The inset as a fraction of the reference height, stored on a portrait notch screen.
    float factor = 0;

    void Awake() override;
};
