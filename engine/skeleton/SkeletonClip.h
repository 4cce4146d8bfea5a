#pragma once
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Ease.h"

namespace eng {

// One named animation: keyframes over time for the "bones" of a skeleton, which are the
// skeleton object itself ("") or its descendants by path ("arm/hand"). A bone timeline may
// drive local position, rotation (Euler degrees), scale and colour, each eased between two
// keys, and swap the sprite it shows (held until the next key: a frame animation).
// Before the first key a channel shows the first key, after the last one the last key.
class SkeletonClip {
public:
    template <class T>
    struct Key {
        float time = 0;
        T value{};
        // Curve from this key to the next.
        Ease ease = Ease::Linear;
    };

    struct BoneTimeline {
        std::string bone;
        std::vector<Key<Vector3>> position;
        std::vector<Key<Vector3>> rotation;
        std::vector<Key<Vector3>> scale;
        std::vector<Key<Color>> color;
        std::vector<Key<const Sprite*>> sprite;
    };

    std::string name;
    // Length of one pass; 0 means the time of the last key.
    float duration = 0;
    std::vector<BoneTimeline> bones;

    SkeletonClip() = default;
    explicit SkeletonClip(std::string clipName, float clipDuration = 0)
        : name(std::move(clipName)), duration(clipDuration) {}

    // The timeline of `bone`, made on first use.
    BoneTimeline& Bone(const std::string& bone);
    float Duration() const;

    // A frame animation: `frames` shown one after another on `bone`, `frameSeconds` each.
    static SkeletonClip Frames(std::string clipName, const std::string& bone,
                               const std::vector<const Sprite*>& frames, float frameSeconds);

    static Vector3 Sample(const std::vector<Key<Vector3>>& keys, float time);
    static Color Sample(const std::vector<Key<Color>>& keys, float time);
    static const Sprite* Sample(const std::vector<Key<const Sprite*>>& keys, float time);
};

}  // namespace eng
