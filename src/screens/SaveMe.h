#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Weak.h"

namespace eng {
class GameObject;
class Image;
}  // namespace eng

// The continue offer: watch a video to clear a block of the board, or end the game.
class SaveMe : public eng::Component {
public:
    static inline eng::Weak<SaveMe> instance;
    // The player turned the continue down (the controller subscribes when it starts).
    std::function<void()> onDeclined;

    eng::Image* imageShadow = nullptr;
    eng::GameObject* Frame = nullptr;

    void Awake() override;

    void Show();
    // Also the Escape key while the offer is open.
    void Hide();
    void ButtonOK();
    void ButtonNoThank();

private:
    void EndGame();
    // Gone without its pop (the video covers it from the same frame).
    void HideAtOnce();
    // Open and not yet hidden: its two answers act once per offer.
    bool isShown_ = false;
};
