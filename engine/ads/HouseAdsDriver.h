#pragma once
#include "engine/core/Component.h"

namespace eng {

class HouseAdsView;

// The frame hook of the house ads: pumps the session every frame on unscaled time and keeps
// the overlay (when drawing) in step with it. Lives on a persistent object made by Init.
class HouseAdsDriver : public Component {
public:
    HouseAdsView* view = nullptr;
    void Update() override;
};

}  // namespace eng
