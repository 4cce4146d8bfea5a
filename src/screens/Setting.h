#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Weak.h"

namespace eng {
class GameObject;
class Image;
}  // namespace eng

// The settings dialog: sound and music switches, resume, restart, home, rate, options,
// privacy policy, leaderboard and exit. The menu's copy has no restart or home.
class Setting : public eng::Component {
public:
    static inline eng::Weak<Setting> instance;
    // What the player asks of the game (the controller subscribes when it starts): a restart,
    // and leaving for the menu, before the scene fades out.
    std::function<void()> onRestart;
    std::function<void()> onHome;
    static constexpr float FADE_SECONDS = 0.5f;

    eng::Image* sprSoundOff = nullptr;
    eng::Image* sprMusicOff = nullptr;
    eng::Image* blackImage = nullptr;
    eng::GameObject* frame = nullptr;

    void Awake() override;
    void Start() override;

    void SetActive(bool isActive);
    void SoundButton();
    void MusicButton();
    void ResumeButton();
    void RankButton();
    void HomeButton();
    void RateButton();
    void ReSetButton();
    void ExitButton();
    void OptionsButton();
    void Policy();

private:
    void ShowSwitches();
};
