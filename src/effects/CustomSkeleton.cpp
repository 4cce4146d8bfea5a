/*
 * Collects frame time and poses the skeleton only once an interval has gathered. Start must run
 * first, since it finds the skeleton and turns off its own updating.
 */
#include "effects/CustomSkeleton.h"

#include "effects/Effects.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/skeleton/SkeletonAnimation.h"

void CustomSkeleton::Start() {
    if (!skeletonAnimation) skeletonAnimation = gameObject()->GetComponent<eng::SkeletonAnimation>();
    if (!skeletonAnimation) return;
    skeletonAnimation->Initialize(false);
    skeletonAnimation->clearStateOnDisable = false;
    // Only this limiter advances it from now on.
    skeletonAnimation->autoUpdate = false;
    ManualUpdate();
}

void CustomSkeleton::Update() {
    // No time is collected while effects are off, so the wait isn't added to the next pose.
    if (!Effects::Shown()) return;
    deltaTime += eng::Time::deltaTime;
    if (deltaTime >= timeInterval) ManualUpdate();
}

void CustomSkeleton::ManualUpdate() {
    if (!skeletonAnimation) return;
    skeletonAnimation->Update(deltaTime);
    skeletonAnimation->LateUpdate();
    deltaTime -= timeInterval;
}
