#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Weak.h"

namespace eng {
class Image;
class RectTransform;
class Text;
}  // namespace eng

// The controller of the menu scene: start-up of the game-wide settings, the entrance and
// exit animations, the choice of a game type, and the menu's buttons and Escape key.
class Menu : public eng::Component {
public:
    static inline eng::Weak<Menu> instance;
    static inline const char* const GAME_SCENE = "GamePlay";
    static constexpr float BUTTON_VOLUME = 0.6f;
    static constexpr float FADE_DELAY = 1.4f;
    static constexpr float FADE_SECONDS = 0.5f;

    eng::RectTransform* top = nullptr;
    eng::RectTransform* title = nullptr;
    eng::RectTransform* bottom = nullptr;
    eng::RectTransform* character = nullptr;
    eng::RectTransform* button88 = nullptr;
    eng::RectTransform* buttonBomb = nullptr;
    eng::RectTransform* buttonRotate = nullptr;
    eng::RectTransform* button1010 = nullptr;
    eng::RectTransform* buttonRank = nullptr;
    eng::RectTransform* buttonRate = nullptr;
    eng::RectTransform* buttonShare = nullptr;
    eng::RectTransform* buttonSetting = nullptr;
    // The daily challenge's tile and the calendar's button; shown once the tutorial is done.
    eng::RectTransform* buttonDaily = nullptr;
    eng::RectTransform* buttonCalendar = nullptr;
    eng::Text* dailyInfo = nullptr;
    eng::RectTransform* buttonReplays = nullptr;
    eng::Image* blackIn = nullptr;
    bool isEndEffect = false;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;

    void GotoGame(int typeBlock);
    // The day's challenge, or an earlier day's still in progress.
    void DailyClick();
    void CalendarClick();
    // The line under the Daily tile: the day it opens and the streak.
    static std::string DailyInfoLine();
    void EffectIn();
    void EffectOut();

    void SettingClick();
    void RateClick();
    void LeaderBoardClick();
    void ShareClick();
    void ReplaysClick();

private:
    void HandleEscape();
};
