#pragma once
#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {
class SkeletonAnimation;
class Transform;
}  // namespace eng

// A crack marker of the line preview, playing a looping crack in a jewel's colour.
class CrackController : public eng::Component {
public:
    enum mColor { skyblue = 0, green = 1, pink = 2, red = 3, purple = 4, orange = 5 };

    eng::SkeletonAnimation* mSkeletonGraphic = nullptr;
    eng::Transform* mTransform = nullptr;
    // Animation name per jewel id.
    std::array<std::string, 6> mStatus = {"skyblue", "green", "pink", "red", "purple", "orange"};

    // Scales by `scale` × the board's block scale, sits 0.2 in front of `position` and loops
    // the crack of jewel `idSprite`. An id without a crack plays nothing.
    void SetTranform(float scale, eng::Vector3 position, int idSprite);
};
