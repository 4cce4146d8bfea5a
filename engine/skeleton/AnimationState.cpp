/*
 * Keeps time for clips played on numbered tracks. Set and Add place entries, and Update moves each
 * track's current entry on, fires its completions and hands over to queued entries that are due. A
 * completion listener may change the tracks in the middle of this, so the code holds entries by
 * shared pointer and looks the track up again after callbacks.
 */
#include "engine/skeleton/AnimationState.h"

#include <algorithm>

#include "engine/skeleton/SkeletonClip.h"

namespace eng {

// Makes missing tracks up to this one. The reference holds only until tracks_ grows or is cleared,
// and callers rule out negative numbers.
AnimationState::Track& AnimationState::At(int track) {
    if (track >= static_cast<int>(tracks_.size())) tracks_.resize(track + 1);
    return tracks_[track];
}

AnimationState::Entry AnimationState::SetAnimation(int track, const SkeletonClip* clip, bool loop) {
    if (track < 0) return nullptr;
    Track& t = At(track);
    t.queue.clear();
    auto entry = std::make_shared<TrackEntry>();
    entry->animation = clip;
    entry->trackIndex = track;
    entry->loop = loop;
    t.current = entry;
    return entry;
}

AnimationState::Entry AnimationState::AddAnimation(int track, const SkeletonClip* clip, bool loop,
                                                   float delay) {
    if (track < 0) return nullptr;
    Track& t = At(track);
    Entry last = t.queue.empty() ? t.current : t.queue.back();
    auto entry = std::make_shared<TrackEntry>();
    entry->animation = clip;
    entry->trackIndex = track;
    entry->loop = loop;
    if (!last) {
        // Time before the start is negative: a delay of 0.5 begins at -0.5 and reaches the clip's
        // start after half a second at normal speed.
        entry->trackTime = -std::max(delay, 0.0f);
        t.current = entry;
        return entry;
    }
    // The stored delay is a time on the previous entry's clock. After a clip of 1 second, a delay
    // of -0.2 becomes 0.8, and one of -3 is held at 0.
    entry->delay = delay > 0 ? delay : std::max(last->Duration() + delay, 0.0f);
    t.queue.push_back(entry);
    return entry;
}

AnimationState::Entry AnimationState::GetCurrent(int track) const {
    if (track < 0 || track >= static_cast<int>(tracks_.size())) return nullptr;
    return tracks_[track].current;
}

void AnimationState::ClearTrack(int track) {
    if (track < 0 || track >= static_cast<int>(tracks_.size())) return;
    tracks_[track].current.reset();
    tracks_[track].queue.clear();
}

void AnimationState::ClearTracks() {
    tracks_.clear();
}

void AnimationState::Update(float seconds) {
    if (seconds <= 0) return;
    // The size is read again each round because a listener may clear or add tracks.
    for (size_t i = 0; i < tracks_.size(); ++i) AdvanceTrack(static_cast<int>(i), seconds);
}

bool AnimationState::Advance(int track, const Entry& entry, double seconds) {
    const double from = entry->trackTime;
    entry->trackTime += seconds * entry->timeScale;
    const int ends = entry->PassEndsCrossed(from, entry->trackTime);
    // A long step can cross several pass ends, and each one fires. The rest are skipped once a
    // listener takes the entry off its track.
    for (int n = 0; n < ends; ++n) {
        entry->FireComplete();
        if (track >= static_cast<int>(tracks_.size()) || tracks_[track].current != entry) return false;
    }
    return true;
}

void AnimationState::AdvanceTrack(int track, double seconds) {
    Entry entry = tracks_[track].current;
    if (!entry) return;
    if (!Advance(track, entry, seconds)) return;
    // Hand over to queued entries whose start has come, carrying the time left over.
    while (track < static_cast<int>(tracks_.size()) && !tracks_[track].queue.empty()) {
        Track& t = tracks_[track];
        Entry next = t.queue.front();
        // Advance returned true, so current is still set here. The small tolerance lets a start
        // missed by rounding alone happen in this step.
        if (t.current->trackTime + 1e-5 < next->delay) break;
        // With a delay of 1.0 and a track time of 1.03, the next entry starts 0.03 in, so chained
        // clips do not drift by a frame. A short entry can be passed within the same step.
        const double leftOver = std::max(t.current->trackTime - next->delay, 0.0);
        t.queue.pop_front();
        t.current = next;
        if (!Advance(track, next, leftOver)) return;
    }
}

std::vector<AnimationState::Entry> AnimationState::Playing() const {
    std::vector<Entry> out;
    for (const auto& t : tracks_)
        if (t.current && t.current->animation) out.push_back(t.current);
    return out;
}

}  // namespace eng
