/*
 * Runs a countdown from repeating ticks: each tick takes a second off, redraws the number and the
 * bar, plays a sound and reports it, until a tick that finds no time left stops the clock and
 * reports the end. Bonus seconds take a longer way: AddTime sends a label flying and notes it in
 * rising_, and LandBonus puts the seconds on the clock when it arrives. StartTicks and StopTicks
 * keep isRunning_ in step with the schedule, which PauseTime relies on.
 */
#include "items/TimeCount.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "audio/SoundManager.h"
#include "config/Data.h"
#include "engine/core/GameObject.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/tween/Anim.h"

namespace {

constexpr float PI = 3.14159265f;

// Whole seconds print without a decimal point ("119"); anything else as it stands.
std::string Seconds(float value) {
    if (value == std::floor(value) && std::abs(value) < 1e9f) return std::to_string(static_cast<long>(value));
    // to_string writes six decimals, so 119.5 comes as "119.500000" and is cut back to "119.5".
    std::string s = std::to_string(value);
    s.erase(s.find_last_not_of('0') + 1);
    return s;
}

}  // namespace

void TimeCount::Awake() {
    eng::ClaimInstance(instance, this);
}

void TimeCount::SetActive(bool isActive, float seconds) {
    if (frame) frame->SetActive(isActive);
    if (txtTime) txtTime->SetText(Seconds(seconds));
    StopTicks();
    if (!isActive) return;
    // During a pause the clock is filled and drawn but does not tick; PauseTime(false) starts it
    // later.
    if (!Data::isPauseGame) StartTicks();
    countTimeLeft = seconds;
    ShowTime();
}

void TimeCount::CountTime() {
    if (countTimeLeft > 0) {
        countTimeLeft -= 1;
        ShowTime();
        TickSound(countTimeLeft);
        if (IsLow()) Pulse(LOW_BEAT_SCALE);
        if (onTick) onTick();
        return;
    }
    TimeOut();
}

// Gets the time after the tick's subtraction. At 10 "Countdown" plays and the counter goes to 0;
// 9, 8 and 7 play "LowTick", 6 brings the counter to 4 and plays "Countdown" again, and so does 2.
void TimeCount::TickSound(float value) {
    if (value > LOW_TIME) {
        SoundManager::PlaySound("ReliveCountdown", TICK_VOLUME);
    } else if (value == LOW_TIME) {
        SoundManager::PlaySound("Countdown", TICK_VOLUME);
        countPlaySound = 0;
    } else if (++countPlaySound >= LOW_TICKS_PER_SOUND) {
        SoundManager::PlaySound("Countdown", TICK_VOLUME);
        countPlaySound = 0;
    } else {
        SoundManager::PlaySound("LowTick", TICK_VOLUME);
    }
}

void TimeCount::TimeOut() {
    // Stopped before the report, so a handler that starts the clock again does not have its new
    // ticks cancelled.
    StopTicks();
    if (onTimeUp) onTimeUp();
}

void TimeCount::PauseTime(bool isPause) {
    if (isPause) {
        StopTicks();
        return;
    }
    // Resuming a running clock would double its ticks; a hidden clock has nothing to resume.
    if (isRunning_ || !frame || !frame->activeSelf()) return;
    StartTicks();
}

void TimeCount::PauseForDialog(bool isPause) {
    if (!Data::HasClock()) return;
    if (TimeCount* clock = instance.Get()) clock->PauseTime(isPause);
}

void TimeCount::StartTicks() {
    // An earlier schedule is dropped first, so two starts in a row still leave one tick a second.
    StopTicks();
    eng::Weak<TimeCount> self = WeakSelf<TimeCount>();
    InvokeRepeating(
        [self] {
            if (self) self->CountTime();
        },
        FIRST_TICK, TICK);
    isRunning_ = true;
}

void TimeCount::StopTicks() {
    CancelInvoke();
    isRunning_ = false;
}

void TimeCount::ShowTime() {
    if (txtTime) txtTime->SetText(Seconds(countTimeLeft));
    if (!sprRender) return;
    // Clamped so that the bar stays between empty and full: 60 of 120 s gives a width of 1.26.
    const float width = BAR_WIDTH * std::clamp(countTimeLeft, 0.0f, maxTime) / maxTime;
    sprRender->size = {width, BAR_HEIGHT};
    // An empty bar is not drawn at all rather than at the sprite's own size.
    sprRender->enabled = width > 0;
    eng::Transform* t = sprRender->transform();
    eng::Vector3 p = t->localPosition();
    // The position is that of the bar's centre, so half the width is added: at 1.26 wide it lies
    // 0.63 right of barLeft, and the left end does not move.
    t->SetLocalPosition({barLeft + width / 2, p.y, p.z});
    ShowColours();
}

// The colour of a fresh bonus wins over the low-time red, and that over timeColor. The bar's
// picture depends on the time alone.
void TimeCount::ShowColours() {
    if (txtTime)
        txtTime->SetColor(isGainShown_ && addTime ? addTime->color() : IsLow() ? LOW_TIME_COLOR : timeColor);
    if (sprRender && barSprite && barLowSprite) {
        const eng::Sprite* want = IsLow() ? barLowSprite : barSprite;
        if (sprRender->sprite() != want) sprRender->SetSprite(want);
    }
}

// A beat still running is ended and the scale put back to 1, or the new beat would start from a
// swollen number and return to it. Two loops are one swing out and back, 0.24 s together.
void TimeCount::Pulse(float scale) {
    if (!txtTime) return;
    eng::Transform* t = txtTime->transform();
    eng::Anim::Kill(t);
    t->SetLocalScale(eng::Vector3::Uniform(1));
    eng::Anim::Scale(t, scale, BEAT_TIME).SetLoops(2, eng::LoopType::Yoyo);
}

void TimeCount::AddTime(int seconds) {
    if (!addTime || !frame) return;
    eng::GameObject* copy = eng::World::Create("AddTime", frame->transform());
    // Appended, not "+" + ...: GCC 12 warns falsely (-Wrestrict) on that at -O3.
    std::string label = "+";
    label += std::to_string(seconds) + " s";
    auto* text = copy->AddComponent<eng::TextMesh>(label, addTime->fontSize);
    text->SetColor(addTime->color());
    text->outlineWidth = addTime->outlineWidth;
    text->outlineColor = addTime->outlineColor;
    text->sortingOrder = addTime->sortingOrder;
    copy->transform()->SetLocalPosition(BONUS_START);
    eng::Weak<TimeCount> self = WeakSelf<TimeCount>();
    eng::Weak<eng::GameObject> made = copy->WeakSelf();
    // Noted before the flight begins, so SecondsRising counts the bonus from this moment.
    rising_.push_back({made, seconds});
    eng::Anim::Float(0, 1, BONUS_TIME,
                     [self, made](float t) {
                         if (self && made) self->MoveBonus(made->transform(), t);
                     })
        .SetOwner(text->Life())
        .SetEase(eng::Ease::Linear)
        .OnComplete([self, made, seconds] {
            if (self) self->LandBonus(made.Get(), seconds);
        });
}

void TimeCount::MoveBonus(eng::Transform* label, float t) const {
    // An arc from the bar's end over to the number, slow to leave and quick to arrive.
    const eng::Vector3 to = txtTime ? txtTime->transform()->localPosition() : BONUS_START;
    // Sideways the label moves with t squared: at t = 0.5 it is a quarter of the way across, while
    // its height is the mean of both ends plus the whole lift, which is BONUS_TOP_Y.
    const float along = t * t;
    const float lift = BONUS_TOP_Y - (BONUS_START.y + to.y) / 2;
    label->SetLocalPosition({BONUS_START.x + (to.x - BONUS_START.x) * along,
                             BONUS_START.y + (to.y - BONUS_START.y) * t + lift * std::sin(PI * t),
                             BONUS_START.z});
}

// Entries whose label is gone stay in rising_ until the next landing clears them, so they are left
// out here.
int TimeCount::SecondsRising() const {
    int seconds = 0;
    for (const Rising& r : rising_)
        if (r.label && !r.label->IsDestroyed()) seconds += r.seconds;
    return seconds;
}

void TimeCount::LandBonus(eng::GameObject* copy, int seconds) {
    std::erase_if(rising_, [copy](const Rising& r) { return !r.label || r.label.Get() == copy; });
    if (copy) eng::World::Destroy(copy);
    // Once the game is over the label is still removed, but its seconds are dropped.
    if (Data::isGameOver) return;
    // Capped at the full bar: 115 s and a bonus of 10 give 120.
    countTimeLeft = std::min(countTimeLeft + static_cast<float>(seconds), maxTime);
    // Set before ShowTime, which ends in ShowColours and paints the number by this flag.
    isGainShown_ = true;
    ShowTime();
    Pulse(GAIN_SCALE);
    eng::Weak<TimeCount> self = WeakSelf<TimeCount>();
    eng::Anim::DelayedCall(GAIN_FLASH_TIME, [self] {
        if (!self) return;
        self->isGainShown_ = false;
        self->ShowColours();
    }).SetOwner(Life());
}
