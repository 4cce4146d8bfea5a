#pragma once
#include "engine/core/Component.h"
#include "engine/core/Weak.h"
#include "engine/tween/AnimHandle.h"

namespace eng {
class GameObject;
class Image;
class SkeletonGraphic;
class Text;
}  // namespace eng

// The new-best celebration over the game-over screen: a dancing figure, the best score
// counting up with ticks, then share and close.
class HighScore : public eng::Component {
public:
    static inline eng::Weak<HighScore> instance;
    static constexpr float GROW_SECONDS = 2;
    static constexpr float COUNT_SECONDS = 1;
    static constexpr float BUTTONS_SECONDS = 1;
    static constexpr float TICK_SECONDS = 0.287f;
    static constexpr float TICK_VOLUME = 0.8f;

    eng::SkeletonGraphic* mSkeletonGraphic = nullptr;
    eng::GameObject* frame = nullptr;
    eng::GameObject* buttonShare = nullptr;
    eng::GameObject* buttonClose = nullptr;
    eng::GameObject* txt = nullptr;
    eng::Image* blackImage = nullptr;
    eng::Text* txtScore = nullptr;
    int bestScore = 0;

    int Best() const { return bestScore; }
    void Best(int value);

    void Awake() override;

    // Also the Escape key while the celebration is open (with false).
    void SetActive(bool isActive);
    void CloseButton();
    void ShareButton();
    void HighScoreSound();

private:
    void Open();
    void Close();
    void CountBest();
    void StopTicking();
    eng::InvokeHandle ticking_;
};
