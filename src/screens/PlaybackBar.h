#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Weak.h"

namespace eng {
class Image;
class RectTransform;
class Text;
struct Sprite;
}  // namespace eng

class ProgressTrack;

// The controls over a replay being watched: play and pause, the speed, the progress bar
// (drag it to jump), save, and close. Shows where the game is and, for a while, what a
// button did. The controller keeps the state; this only shows it and forwards presses, so
// that it still answers while the game is held.
class PlaybackBar : public eng::Component {
public:
    static inline eng::Weak<PlaybackBar> instance;
    static constexpr float NOTICE_SECONDS = 6;

    eng::Image* pauseIcon = nullptr;
    const eng::Sprite* pauseSprite = nullptr;
    const eng::Sprite* playSprite = nullptr;
    eng::Text* speedLabel = nullptr;
    eng::Text* timeLabel = nullptr;
    eng::Text* notice = nullptr;
    eng::Image* fill = nullptr;
    eng::RectTransform* handle = nullptr;
    float trackWidth = 0;
    ProgressTrack* track = nullptr;

    void Awake() override;
    void Update() override;

    void PauseButton();
    void SpeedButton();
    void SaveButton();
    void CloseButton();
    void Preview(float fraction);
    void Commit(float fraction);

    // Shows the controller's state (and the preview of a drag under way).
    void Refresh();
    void ShowNotice(const std::string& text);
    // "m:ss" of a number of ticks.
    static std::string Clock(uint64_t ticks);

private:
    void ShowAt(float fraction, uint64_t ticks);
    bool previewing_ = false;
    float preview_ = 0;
    double noticeUntil_ = 0;
};
