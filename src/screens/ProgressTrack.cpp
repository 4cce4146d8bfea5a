/*
 * Turns pointer events on the track into fractions of its width and hands them to the two
 * callbacks. A press clears dragEnded_ and the end of a drag sets it, so one gesture commits once.
 */
#include "screens/ProgressTrack.h"

#include <algorithm>

#include "engine/ui/UI.h"

float ProgressTrack::FractionAt(eng::Vector2 screen) const {
    const eng::ScreenRect r = eng::UI::ScreenRectOf(gameObject());
    if (r.width <= 0) return 0;
    // With the track starting at 100 and 200 wide, x = 150 gives 0.25; points past either end
    // stick to 0 or 1.
    return std::clamp((screen.x - r.x) / r.width, 0.0f, 1.0f);
}

void ProgressTrack::OnPointerDown(const eng::PointerEvent& e) {
    dragEnded_ = false;
    if (onPreview) onPreview(FractionAt(e.position));
}

void ProgressTrack::OnPointerClick(const eng::PointerEvent& e) {
    // A drag released over the track has already asked for its jump.
    if (dragEnded_) return;
    if (onCommit) onCommit(FractionAt(e.position));
}

void ProgressTrack::OnDrag(const eng::PointerEvent& e) {
    dragging_ = true;
    if (onPreview) onPreview(FractionAt(e.position));
}

void ProgressTrack::OnEndDrag(const eng::PointerEvent& e) {
    dragging_ = false;
    dragEnded_ = true;
    if (onCommit) onCommit(FractionAt(e.position));
}
