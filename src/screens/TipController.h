#pragma once
#include "engine/core/Component.h"
#include "engine/core/Weak.h"

namespace eng {
class GameObject;
class Image;
struct Sprite;
}  // namespace eng

// The one-time tip of the bomb and the clock game types.
class TipController : public eng::Component {
public:
    static inline eng::Weak<TipController> instance;

    eng::GameObject* frame = nullptr;
    eng::Image* icon = nullptr;
    eng::Image* txt = nullptr;
    const eng::Sprite* bombIcon = nullptr;
    const eng::Sprite* timeIcon = nullptr;
    const eng::Sprite* bombTxt = nullptr;
    const eng::Sprite* timeTxt = nullptr;
    eng::Image* blackImage = nullptr;

    void Awake() override;
    void Start() override;
    // Opening marks the tip of this game type as seen for good.
    void SetActive(bool isActive);
};
