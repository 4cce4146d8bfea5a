/*
 * Samples keyframe channels at a given time. KeyAt finds the key in force, Fraction eases the way
 * to the next one and Lerp blends the two values, while sprites switch without blending. Outside
 * its keys a channel holds its first or last value. The keys must be sorted by time, because the
 * lookup is a binary search.
 */
#include "engine/skeleton/SkeletonClip.h"

#include <algorithm>

namespace eng {

namespace {

// Index of the last key at or before `time`; -1 before the first key.
template <class T>
int KeyAt(const std::vector<SkeletonClip::Key<T>>& keys, float time) {
    // Finds the first key after `time` and steps back one: with keys at 0, 0.5 and 1, time 0.5
    // gives index 1. Of keys sharing a time, the last is chosen.
    auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                  [](float t, const SkeletonClip::Key<T>& k) { return t < k.time; });
    return static_cast<int>(after - keys.begin()) - 1;
}

// Eased fraction between key i and key i + 1 at `time`.
template <class T>
float Fraction(const std::vector<SkeletonClip::Key<T>>& keys, int i, float time) {
    const float span = keys[i + 1].time - keys[i].time;
    // Guards the division when two keys share a time.
    if (span <= 0) return 1;
    // The earlier key's ease shapes the stretch up to the next. Between keys at 1 and 3, time 1.5
    // eases 0.25.
    return EaseValue(keys[i].ease, std::clamp((time - keys[i].time) / span, 0.0f, 1.0f));
}

template <class T>
T SampleEased(const std::vector<SkeletonClip::Key<T>>& keys, float time) {
    if (keys.empty()) return T{};
    const int i = KeyAt(keys, time);
    if (i < 0) return keys.front().value;
    if (i + 1 >= static_cast<int>(keys.size())) return keys.back().value;
    return Lerp(keys[i].value, keys[i + 1].value, Fraction(keys, i, time));
}

template <class T>
float LastKeyTime(const std::vector<SkeletonClip::Key<T>>& keys) {
    return keys.empty() ? 0.0f : keys.back().time;
}

}  // namespace

SkeletonClip::BoneTimeline& SkeletonClip::Bone(const std::string& bone) {
    for (auto& b : bones)
        if (b.bone == bone) return b;
    // The returned reference points into `bones`, so adding another bone may invalidate it.
    bones.push_back(BoneTimeline{bone, {}, {}, {}, {}, {}});
    return bones.back();
}

float SkeletonClip::Duration() const {
    // A set duration wins over the keys, even when they run longer.
    if (duration > 0) return duration;
    float last = 0;
    for (const auto& b : bones)
        last = std::max({last, LastKeyTime(b.position), LastKeyTime(b.rotation), LastKeyTime(b.scale),
                         LastKeyTime(b.color), LastKeyTime(b.sprite)});
    return last;
}

SkeletonClip SkeletonClip::Frames(std::string clipName, const std::string& bone,
                                  const std::vector<const Sprite*>& frames, float frameSeconds) {
    // The length is given outright so the last frame gets its full time: 4 frames of 0.1 last 0.4,
    // though the last key is at 0.3.
    SkeletonClip clip(std::move(clipName), frameSeconds * static_cast<float>(frames.size()));
    auto& timeline = clip.Bone(bone);
    for (size_t i = 0; i < frames.size(); ++i)
        timeline.sprite.push_back({frameSeconds * static_cast<float>(i), frames[i], Ease::Linear});
    return clip;
}

Vector3 SkeletonClip::Sample(const std::vector<Key<Vector3>>& keys, float time) {
    return SampleEased(keys, time);
}

Color SkeletonClip::Sample(const std::vector<Key<Color>>& keys, float time) {
    return SampleEased(keys, time);
}

const Sprite* SkeletonClip::Sample(const std::vector<Key<const Sprite*>>& keys, float time) {
    if (keys.empty()) return nullptr;
    const int i = KeyAt(keys, time);
    // Before the first key the index is -1, and the first sprite is shown.
    return keys[std::max(i, 0)].value;
}

}  // namespace eng
