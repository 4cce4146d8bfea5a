#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Weak.h"
#include "engine/tween/AnimHandle.h"

namespace eng {
class GameObject;
class Image;
class RectTransform;
class Text;
struct Sprite;
}  // namespace eng

// The game-over screen: the score and best score counting up, a title for the game type,
// and play again, home, watch the game again, rate, share and leaderboard.
class GameOver : public eng::Component {
public:
    static inline eng::Weak<GameOver> instance;
    // What the player asks of the game (the controller subscribes when it starts): a new game,
    // and leaving for the menu, before the scene fades out.
    std::function<void()> onPlayAgain;
    std::function<void()> onHome;
    static constexpr float COUNT_SECONDS = 2;
    static constexpr float TICK_SECONDS = 0.287f;
    static constexpr float TICK_VOLUME = 0.8f;
    static constexpr float RESUME_SECONDS = 0.2f;
    static constexpr float HIGH_SCORE_DELAY = 2.5f;
    static constexpr float NEW_BEST_VOLUME = 0.6f;
    static constexpr float FADE_SECONDS = 0.5f;

    eng::Text* txtScore = nullptr;
    eng::Text* txtHighScore = nullptr;
    int score = 0;
    int bestScore = 0;
    eng::GameObject* frame = nullptr;
    eng::RectTransform* buttonResume = nullptr;
    const eng::Sprite* title88 = nullptr;
    const eng::Sprite* title1010 = nullptr;
    const eng::Sprite* titleBomb = nullptr;
    const eng::Sprite* titleTime = nullptr;
    eng::Image* title = nullptr;

    int Score() const { return score; }
    void Score(int value);
    int Best() const { return bestScore; }
    void Best(int value);

    void Awake() override;

    void SetActive(bool isActive, bool isHigh);
    void SetScore(int score);
    void SetBest(int bestScore);
    void ResetScore();
    void StepTime();
    // Brings the play-again button in (after the panel, or when the celebration closes).
    void ShowResumeButton();

    void ReSetButton();
    void HomeButton();
    void RateButton();
    void ShareButton();
    void RankButton();
    // Watches the game just played (its replay), then goes to the menu.
    void WatchButton();

    // The title of a game type.
    const eng::Sprite* TitleFor(int idTypeGame) const;

private:
    void StopTicking();
    void CountTo(eng::AnimHandle& count, int from, int to, void (GameOver::*write)(int));
    eng::InvokeHandle ticking_;
    // Open and not yet closing: the play-again button acts once per opening.
    bool isOpen_ = false;
    eng::AnimHandle celebration_;
    eng::AnimHandle scoreCount_;
    eng::AnimHandle bestCount_;
};
