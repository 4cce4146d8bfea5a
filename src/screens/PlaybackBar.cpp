/*
 * Draws the state of PlaybackController on a bar and passes presses on to it. Update calls Refresh
 * each frame, so position, pause icon and speed are read afresh rather than kept here. A drag goes
 * through Preview, which makes Refresh draw the dragged spot in place of the real one until Commit
 * asks for the jump. Timed notices share one text with the failure message, and noticeUntil_
 * settles which of them is shown.
 */
#include "screens/PlaybackBar.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "replay/PlaybackController.h"
#include "replay/ReplayShare.h"
#include "screens/ProgressTrack.h"

namespace {

constexpr int SECONDS_PER_MINUTE = 60;

float FractionOf(uint64_t position, uint64_t length) {
    // A replay of length 0 is drawn as finished, which also avoids a division by zero.
    return length == 0 ? 1.0f : std::clamp(static_cast<float>(position) / length, 0.0f, 1.0f);
}

}  // namespace

void PlaybackBar::Awake() {
    eng::ClaimInstance(instance, this);
}

void PlaybackBar::Update() {
    // Unscaled time lets a notice run out even while the game is held. Zero means no timed notice,
    // so the text is cleared once and then left free.
    if (notice && noticeUntil_ > 0 && eng::Time::unscaledTime > noticeUntil_) {
        noticeUntil_ = 0;
        notice->SetText("");
    }
    Refresh();
}

std::string PlaybackBar::Clock(uint64_t ticks) {
    const uint64_t seconds = ticks / Replay::TICKS_PER_SECOND;
    const uint64_t s = seconds % SECONDS_PER_MINUTE;
    // 65 seconds split into 1 and 5, and the added zero gives "1:05". Minutes aren't carried into
    // hours: 3600 seconds read "60:00".
    return std::to_string(seconds / SECONDS_PER_MINUTE) + ":" + (s < 10 ? "0" : "") + std::to_string(s);
}

void PlaybackBar::ShowAt(float fraction, uint64_t ticks) {
    if (fill) fill->SetFillAmount(fraction);
    // The handle is placed from the track's middle: with a trackWidth of 400, fraction 0 gives
    // -200, 0.25 gives -100 and 1 gives 200.
    if (handle) handle->anchoredPosition.x = (fraction - 0.5f) * trackWidth;
    if (timeLabel) timeLabel->SetText(Clock(ticks) + " / " + Clock(PlaybackController::Length()));
}

void PlaybackBar::Refresh() {
    const uint64_t length = PlaybackController::Length();
    if (previewing_)
        ShowAt(preview_, static_cast<uint64_t>(std::llround(preview_ * static_cast<double>(length))));
    // While a jump is under way (it lands by the next frame) the bar keeps showing its target.
    else if (!PlaybackController::Seeking())
        ShowAt(FractionOf(PlaybackController::Position(), length), PlaybackController::Position());
    if (pauseIcon) pauseIcon->SetSprite(PlaybackController::Paused() ? playSprite : pauseSprite);
    if (speedLabel) speedLabel->SetText(std::to_string(PlaybackController::Speed()) + "x");
    // A failure waits until a timed notice has run out, then is written at each refresh.
    if (notice && PlaybackController::Failed() && noticeUntil_ == 0)
        notice->SetText("The replay stopped: " + PlaybackController::Error());
}

void PlaybackBar::ShowNotice(const std::string& text) {
    if (!notice) return;
    notice->SetText(text);
    noticeUntil_ = eng::Time::unscaledTime + NOTICE_SECONDS;
}

void PlaybackBar::PauseButton() {
    PlaybackController::SetPaused(!PlaybackController::Paused());
    Refresh();
}

void PlaybackBar::SpeedButton() {
    PlaybackController::NextSpeed();
    Refresh();
}

void PlaybackBar::SaveButton() {
    std::string error;
    const std::string path = PlaybackController::Save(error);
    if (path.empty()) {
        eng::Log::Warning(error);
        ShowNotice("Couldn't save the replay");
        return;
    }
    eng::Log::Info("replay saved to " + path);
    // In the browser the data folder is out of the player's reach: the replay goes as a link.
    if (ReplayShare::Offer(PlaybackController::Current()))
        ShowNotice("Replay saved, and shared as a link");
    else
        ShowNotice("Replay saved to " + path);
}

void PlaybackBar::CloseButton() {
    PlaybackController::Close();
}

void PlaybackBar::Preview(float fraction) {
    previewing_ = true;
    preview_ = fraction;
    Refresh();
}

void PlaybackBar::Commit(float fraction) {
    previewing_ = false;
    const double length = static_cast<double>(PlaybackController::Length());
    // Rounded as in Refresh, so the jump lands on the tick the preview showed: half of 101 ticks
    // is 50.5, which becomes 51.
    const uint64_t target = static_cast<uint64_t>(std::llround(fraction * length));
    PlaybackController::SeekTo(target);
    ShowAt(fraction, target);
}
