#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {
class GameObject;
class SpriteRenderer;
class TextMesh;
}  // namespace eng

// The countdown clock of the timed board: 120 s that tick away on scaled time, one second per
// tick, the first tick 2 s after the clock starts or resumes. The game ends one tick after the
// display has shown 0; a bonus that lands before that tick keeps it going.
class TimeCount : public eng::Component {
public:
    static inline eng::Weak<TimeCount> instance;
    static constexpr float FIRST_TICK = 2.0f;
    static constexpr float TICK = 1.0f;
    static constexpr float BAR_WIDTH = 2.52f;
    static constexpr float BAR_HEIGHT = 0.32f;
    static constexpr float TICK_VOLUME = 0.3f;
    static constexpr float LOW_TIME = 10.0f;
    static constexpr int LOW_TICKS_PER_SOUND = 4;
    static constexpr float END_DELAY = 1.0f;
    static constexpr eng::Vector3 BONUS_START = {1.35f, 0.05f, -0.2f};
    static constexpr float BONUS_TOP_Y = 0.52f;
    static constexpr float BONUS_TIME = 0.5f;

    eng::GameObject* frame = nullptr;
    eng::TextMesh* txtTime = nullptr;
    // Template of the floating bonus number; stays hidden itself.
    eng::TextMesh* addTime = nullptr;
    // The bar; its left end stays at `barLeft` (local x) while its width follows the time.
    eng::SpriteRenderer* sprRender = nullptr;
    float barLeft = 0;
    float countTimeLeft = 0;
    float maxTime = 120.0f;
    int countPlaySound = 0;

    void Awake() override;

    void SetActive(bool isActive, float countTimeLeft);
    void CountTime();
    void PauseTime(bool isPause);
    void AddTime(int addTime);

    // Ticks are scheduled.
    bool IsRunning() const { return isRunning_; }
    // Seconds of the bonus numbers still on their way: the clock holds them once they land.
    int SecondsRising() const;
    // The settings dialog, the continue offer and the tip stop the clock of the timed board
    // while they are open; other boards have no clock.
    static void PauseForDialog(bool isPause);

private:
    void StartTicks();
    void StopTicks();
    void ShowTime();
    void TickSound(float value);
    void TimeOut();
    void LandBonus(eng::GameObject* copy, int seconds);

    bool isRunning_ = false;
    struct Rising {
        eng::Weak<eng::GameObject> label;
        int seconds = 0;
    };
    std::vector<Rising> rising_;
};
