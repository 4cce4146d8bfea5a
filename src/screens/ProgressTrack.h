#pragma once
#include <functional>

#include "engine/ui/Selectable.h"

// The playback bar's track: a press or a drag along it shows where the jump would land
// (`onPreview`, 0 to 1 along the track); the release asks for the jump (`onCommit`).
class ProgressTrack : public eng::PointerHandler {
public:
    std::function<void(float)> onPreview;
    std::function<void(float)> onCommit;

    bool WantsDrag() const override { return true; }
    void OnPointerDown(const eng::PointerEvent& e) override;
    void OnPointerClick(const eng::PointerEvent& e) override;
    void OnDrag(const eng::PointerEvent& e) override;
    void OnEndDrag(const eng::PointerEvent& e) override;

    // Where a screen point falls along the track, 0 to 1.
    float FractionAt(eng::Vector2 screen) const;
    bool Dragging() const { return dragging_; }

private:
    bool dragging_ = false;
    bool dragEnded_ = false;
};
