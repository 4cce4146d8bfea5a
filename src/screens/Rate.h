#pragma once
#include "engine/core/Component.h"
#include "engine/core/Weak.h"

namespace eng {
class Image;
class Transform;
}  // namespace eng

// The rate prompt, offered now and then when the player plays again. It freezes play
// without taking a dialog number.
class Rate : public eng::Component {
public:
    static inline eng::Weak<Rate> instance;
    static constexpr float SECONDS = 1;
    static constexpr float VOLUME = 0.6f;
    // The three answers of ClickButton.
    static constexpr int RATE_NOW = 0;
    static constexpr int NOT_NOW = 1;
    static constexpr int NEVER = 2;

    eng::Image* imgBG = nullptr;
    eng::Transform* board = nullptr;

    void Awake() override;

    void SetActive(bool isActive);
    void ClickButton(int id);
};
