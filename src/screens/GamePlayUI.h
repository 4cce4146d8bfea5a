#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Weak.h"
#include "engine/tween/AnimHandle.h"

namespace eng {
class TextMesh;
}

// The in-game bar: score and best score, counted up or down to each new value.
class GamePlayUI : public eng::Component {
public:
    static constexpr float COUNT_SECONDS = 2;

    static inline eng::Weak<GamePlayUI> instance;
    eng::TextMesh* txtScore = nullptr;
    eng::TextMesh* txtBest = nullptr;
    // The values shown.
    int score = 0;
    int bestScore = 0;
    // Opens the settings dialog; set by whoever builds that dialog.
    std::function<void()> openSetting;

    int Score() const { return score; }
    void Score(int value);
    int Best() const { return bestScore; }
    void Best(int value);

    void Awake() override;

    void SetScore(int score);
    void SetBest(int bestScore);
    // A new game: the score shows 0 and the best score the stored best of the game type, at once.
    void ResetScore();
    // Ignored while play is paused or an effect runs, so the dialog opens once.
    void SettingClick();

private:
    eng::AnimHandle scoreCount_;
    eng::AnimHandle bestCount_;
};
