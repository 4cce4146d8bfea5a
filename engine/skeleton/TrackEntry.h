#pragma once
#include <functional>
#include <vector>

namespace eng {

class SkeletonClip;

// One animation playing (or queued) on a track of an AnimationState. Handed out as a
// shared pointer, so a caller may keep it after the track has moved on.
class TrackEntry {
public:
    using Listener = std::function<void(TrackEntry&)>;

    const SkeletonClip* animation = nullptr;
    int trackIndex = 0;
    bool loop = false;
    float timeScale = 1;
    // Queued entries: seconds of the previous entry's track time after which this one starts.
    float delay = 0;
    // Seconds played since the start, negative while a queued start is still ahead.
    double trackTime = 0;

    // Runs at the end of every pass: once for a single play, at each wrap of a loop.
    void OnComplete(Listener fn) { complete_.push_back(std::move(fn)); }
    // Time inside the clip: wrapped when looping, held at the end otherwise.
    float AnimationTime() const;
    float Duration() const;
    int CompletedLoops() const { return completedLoops_; }
    bool IsComplete() const { return completedLoops_ > 0; }

private:
    friend class AnimationState;
    // Number of pass ends crossed moving from `from` to `to`.
    int PassEndsCrossed(double from, double to) const;
    void FireComplete();

    std::vector<Listener> complete_;
    int completedLoops_ = 0;
};

}  // namespace eng
