#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Weak.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/SkeletonClip.h"

namespace eng {

class GameObject;
struct Sprite;

// A skeleton: named clips, the tracks that play them, and the bones they drive. The world
// (SkeletonAnimation) and UI (SkeletonGraphic) kinds differ only in how a bone shows its
// sprite and colour.
//
// Each frame the component moves its tracks on by the frame's scaled time and applies the
// pose (Update(dt) then LateUpdate()), unless `autoUpdate` is off: then only whoever calls
// those two advances it (a frame-rate limiter).
class Skeleton : public Component {
public:
    // Played on track 0 by Initialize when not empty.
    std::string startingAnimation;
    bool startingLoop = true;
    float timeScale = 1;
    // A frozen skeleton ignores Update(dt) and keeps its current pose.
    bool freeze = false;
    bool autoUpdate = true;
    // After a frame spent disabled or inactive, drop every track and return to the set-up pose.
    bool clearStateOnDisable = true;

    void AddClip(SkeletonClip clip);
    const SkeletonClip* FindClip(const std::string& name) const;
    bool HasAnimation(const std::string& name) const { return FindClip(name) != nullptr; }

    // Without `overwrite`, an initialised skeleton is left as it is. Otherwise the tracks are
    // dropped, the bones return to their set-up pose and the starting animation is played.
    void Initialize(bool overwrite);
    bool IsValid() const { return valid_; }

    // An unknown name clears the track and answers null.
    AnimationState::Entry SetAnimation(int track, const std::string& name, bool loop);
    AnimationState::Entry AddAnimation(int track, const std::string& name, bool loop, float delay);
    AnimationState& state() { return state_; }

    // Moves the tracks on by `seconds` × timeScale (nothing while frozen).
    void Update(float seconds);
    // Applies the current pose to the bones.
    void LateUpdate();
    void SetToSetupPose();
    void ClearState();

    void Awake() override;
    void Update() override;

protected:
    virtual const Sprite* ReadSprite(GameObject* bone) const = 0;
    virtual void WriteSprite(GameObject* bone, const Sprite* sprite) = 0;
    virtual Color ReadColor(GameObject* bone) const = 0;
    virtual void WriteColor(GameObject* bone, Color color) = 0;

private:
    struct Bone {
        Weak<GameObject> object;
        Vector3 position, rotation, scale;
        Color color;
        const Sprite* sprite = nullptr;
    };
    // Resolved on first use, when the set-up pose is read.
    Bone* FindBone(const std::string& path);
    void ApplyTimeline(const SkeletonClip::BoneTimeline& timeline, float time);
    // Notes that the skeleton is seen active now; clears it when it was off in between.
    void NoteActivity();

    std::map<std::string, std::unique_ptr<SkeletonClip>> clips_;
    std::map<std::string, Bone> bones_;
    AnimationState state_;
    bool valid_ = false;
    bool seenActive_ = false;
    bool clearedWhileOff_ = false;
    long lastActiveFrame_ = 0;
};

}  // namespace eng
