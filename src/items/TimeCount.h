#pragma once
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {
class GameObject;
struct Sprite;
class SpriteRenderer;
class TextMesh;
class Transform;
}  // namespace eng

// The countdown clock of the timed board: 120 s that tick away on scaled time, one second per
// tick, the first tick 2 s after the clock starts or resumes. The game ends one tick after the
// display has shown 0; a bonus that lands before that tick keeps it going.
//
// A bonus shows as "+N s" that flies from the bar's end into the number, which gains the
// seconds as it arrives. In the last ten seconds the bar and the number turn red, the number
// beats and every tick sounds. None of this moves a tick or a landing.
class TimeCount : public eng::Component {
public:
    static inline eng::Weak<TimeCount> instance;
    // What the clock reports to whoever runs the game (the controller subscribes when it
    // starts): a tick that left time on the clock, and the tick after the display showed 0.
    std::function<void()> onTick;
    std::function<void()> onTimeUp;
    static constexpr float FIRST_TICK = 2.0f;
    static constexpr float TICK = 1.0f;
    static constexpr float BAR_WIDTH = 2.52f;
    static constexpr float BAR_HEIGHT = 0.32f;
    static constexpr float TICK_VOLUME = 0.3f;
    static constexpr float LOW_TIME = 10.0f;
    static constexpr int LOW_TICKS_PER_SOUND = 4;
    static constexpr float END_DELAY = 1.0f;
    static constexpr eng::Vector3 BONUS_START = {1.35f, 0.05f, -0.2f};
    // The top of the bonus's arc, half way to the number.
    static constexpr float BONUS_TOP_Y = 0.52f;
    static constexpr float BONUS_TIME = 0.5f;
    // The number swells as a bonus reaches it and keeps the bonus's colour a moment.
    static constexpr float GAIN_SCALE = 1.8f;
    static constexpr float GAIN_FLASH_TIME = 0.45f;
    // Each tick of the last ten seconds the number beats once.
    static constexpr float LOW_BEAT_SCALE = 1.35f;
    static constexpr float BEAT_TIME = 0.12f;
    static inline const eng::Color LOW_TIME_COLOR = eng::Color::FromBytes(255, 92, 64);

    eng::GameObject* frame = nullptr;
    eng::TextMesh* txtTime = nullptr;
    // Template of the floating bonus number; stays hidden itself.
    eng::TextMesh* addTime = nullptr;
    // The bar; its left end stays at `barLeft` (local x) while its width follows the time.
    eng::SpriteRenderer* sprRender = nullptr;
    // The bar's picture with time to spare, and in the last ten seconds.
    const eng::Sprite* barSprite = nullptr;
    const eng::Sprite* barLowSprite = nullptr;
    // The number's colour with time to spare.
    eng::Color timeColor = eng::Color::White();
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
    // The last ten seconds: the warning colours are on.
    bool IsLow() const { return countTimeLeft <= LOW_TIME; }
    // The settings dialog, the continue offer and the tip stop the clock of the timed board
    // while they are open; other boards have no clock.
    static void PauseForDialog(bool isPause);

private:
    void StartTicks();
    void StopTicks();
    void ShowTime();
    void TickSound(float value);
    void TimeOut();
    void MoveBonus(eng::Transform* label, float t) const;
    void LandBonus(eng::GameObject* copy, int seconds);
    void Pulse(float scale);
    void ShowColours();
    // A bonus has just reached the number.
    bool isGainShown_ = false;

    bool isRunning_ = false;
    struct Rising {
        eng::Weak<eng::GameObject> label;
        int seconds = 0;
    };
    std::vector<Rising> rising_;
};
