/*
 * Plays named clips on a tree of objects. Clip names are resolved here, state_ keeps the time, and
 * LateUpdate samples the playing entries onto the bones. Bones are looked up by path when first
 * needed, and the pose they have then is kept as the set-up pose to return to. Setting, adding and
 * updating first call NoteActivity, which clears old state if the skeleton was off in between.
 */
#include "engine/skeleton/Skeleton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace eng {

void Skeleton::AddClip(SkeletonClip clip) {
    // Copied first, because the clip is moved from in the next statement.
    std::string key = clip.name;
    clips_[key] = std::make_unique<SkeletonClip>(std::move(clip));
}

const SkeletonClip* Skeleton::FindClip(const std::string& name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : it->second.get();
}

void Skeleton::Awake() {
    Initialize(false);
}

void Skeleton::Initialize(bool overwrite) {
    if (valid_ && !overwrite) return;
    valid_ = true;
    ClearState();
    if (!startingAnimation.empty()) SetAnimation(0, startingAnimation, startingLoop);
}

AnimationState::Entry Skeleton::SetAnimation(int track, const std::string& name, bool loop) {
    // Comes before the new entry is set; otherwise a clear still owed from time spent off would
    // drop that entry at the next update.
    NoteActivity();
    const SkeletonClip* clip = FindClip(name);
    if (!clip) {
        state_.ClearTrack(track);
        return nullptr;
    }
    return state_.SetAnimation(track, clip, loop);
}

AnimationState::Entry Skeleton::AddAnimation(int track, const std::string& name, bool loop, float delay) {
    NoteActivity();
    const SkeletonClip* clip = FindClip(name);
    if (!clip) return nullptr;
    return state_.AddAnimation(track, clip, loop, delay);
}

void Skeleton::Update(float seconds) {
    NoteActivity();
    if (freeze) return;
    state_.Update(seconds * timeScale);
}

void Skeleton::LateUpdate() {
    // Tracks come lowest first, so where two drive the same channel of a bone the later write
    // wins.
    for (const auto& entry : state_.Playing()) {
        const float time = entry->AnimationTime();
        for (const auto& timeline : entry->animation->bones) ApplyTimeline(timeline, time);
    }
}

void Skeleton::Update() {
    NoteActivity();
    // Activity is noted above even with autoUpdate off, so frames stepped by hand do not look like
    // a gap.
    if (!autoUpdate) return;
    Update(Time::deltaTime);
    LateUpdate();
}

void Skeleton::ClearState() {
    state_.ClearTracks();
    SetToSetupPose();
}

void Skeleton::SetToSetupPose() {
    // Covers just the bones resolved so far; the others were never written by a timeline.
    for (auto& [path, bone] : bones_) {
        GameObject* go = bone.object.Get();
        if (!go) continue;
        Transform* t = go->transform();
        t->SetLocalPosition(bone.position);
        t->SetLocalEulerAngles(bone.rotation);
        t->SetLocalScale(bone.scale);
        WriteColor(go, bone.color);
        WriteSprite(go, bone.sprite);
    }
}

Skeleton::Bone* Skeleton::FindBone(const std::string& path) {
    auto it = bones_.find(path);
    if (it != bones_.end()) {
        // A bone whose object is gone is forgotten and looked up again, and the pose of the object
        // found then becomes its set-up pose.
        if (it->second.object) return &it->second;
        bones_.erase(it);
    }
    // An empty path means the skeleton's own object.
    Transform* t = path.empty() ? transform() : transform()->Find(path);
    if (!t) return nullptr;
    GameObject* go = t->gameObject();
    Bone bone{go->WeakSelf(),  t->localPosition(), t->localEulerAngles(),
              t->localScale(), ReadColor(go),      ReadSprite(go)};
    return &(bones_[path] = bone);
}

void Skeleton::ApplyTimeline(const SkeletonClip::BoneTimeline& timeline, float time) {
    Bone* bone = FindBone(timeline.bone);
    if (!bone) return;
    GameObject* go = bone->object.Get();
    Transform* t = go->transform();
    // A channel without keys is left alone, so it keeps what a lower track or the set-up pose gave
    // it.
    if (!timeline.position.empty()) t->SetLocalPosition(SkeletonClip::Sample(timeline.position, time));
    if (!timeline.rotation.empty()) t->SetLocalEulerAngles(SkeletonClip::Sample(timeline.rotation, time));
    if (!timeline.scale.empty()) t->SetLocalScale(SkeletonClip::Sample(timeline.scale, time));
    if (!timeline.color.empty()) WriteColor(go, SkeletonClip::Sample(timeline.color, time));
    if (!timeline.sprite.empty()) WriteSprite(go, SkeletonClip::Sample(timeline.sprite, time));
}

// Finds time spent off in two ways: by being called while off, or by a gap in frame numbers. Last
// active in frame 10 and seen next in 12, it was off in 11; seen in 11, it was not. The first
// activation does not count as a return, since lastActiveFrame_ is still 0.
void Skeleton::NoteActivity() {
    const long frame = Time::frameCount;
    if (!IsActiveAndEnabled()) {
        // Clears once per time off. An animation set after that, while still off, survives because
        // clearedWhileOff_ stops a second clear on return.
        if (seenActive_ && clearStateOnDisable && !clearedWhileOff_) {
            ClearState();
            clearedWhileOff_ = true;
        }
        seenActive_ = false;
        return;
    }
    // The component is stepped every frame it is on, so a gap means it was off in between.
    const bool wasOff = seenActive_ ? frame > lastActiveFrame_ + 1 : lastActiveFrame_ > 0;
    if (wasOff && clearStateOnDisable && !clearedWhileOff_) ClearState();
    seenActive_ = true;
    clearedWhileOff_ = false;
    lastActiveFrame_ = frame;
}

}  // namespace eng
