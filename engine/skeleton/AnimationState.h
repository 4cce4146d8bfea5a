#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/skeleton/TrackEntry.h"

namespace eng {

class SkeletonClip;

// The tracks of a skeleton. Each track plays one entry and may hold a queue of entries that
// follow it; a later track's channels override an earlier one's when the pose is applied.
// Update only moves time on and fires completion events; the pose is read separately.
class AnimationState {
public:
    using Entry = std::shared_ptr<TrackEntry>;

    // Replaces what the track plays (and its queue) with `clip` from its start.
    Entry SetAnimation(int track, const SkeletonClip* clip, bool loop);
    // Queues `clip` after the track's last entry. `delay` <= 0 counts from the end of that
    // entry's first pass (plus `delay`); an empty track starts it after `delay`.
    Entry AddAnimation(int track, const SkeletonClip* clip, bool loop, float delay);
    Entry GetCurrent(int track) const;
    void ClearTrack(int track);
    void ClearTracks();
    int TrackCount() const { return static_cast<int>(tracks_.size()); }

    // Moves every track on by `seconds` (already scaled by the skeleton). Completion
    // listeners may replace or clear the track they are called from.
    void Update(float seconds);

    // Every playing entry with a clip, lowest track first.
    std::vector<Entry> Playing() const;

private:
    struct Track {
        Entry current;
        std::deque<Entry> queue;
    };
    Track& At(int track);
    void AdvanceTrack(int track, double seconds);
    // Fires the pass ends of `entry` crossed while moving it by `seconds`; false when a
    // listener took the entry off its track.
    bool Advance(int track, const Entry& entry, double seconds);

    std::vector<Track> tracks_;
};

}  // namespace eng
