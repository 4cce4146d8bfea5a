/*
 * Collects frame time and advances a UI skeleton once an interval is reached.
 */
#include "effects/CustomSkeletonUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/skeleton/SkeletonGraphic.h"

void CustomSkeletonUI::Start() {
    // A skeleton assigned beforehand is kept; otherwise the one on the same object is used. With
    // neither, ManualUpdate returns without doing anything.
    if (!skeletonAnimation) skeletonAnimation = gameObject()->GetComponent<eng::SkeletonGraphic>();
    if (!skeletonAnimation) return;
    skeletonAnimation->Initialize(false);
    ManualUpdate();
}

void CustomSkeletonUI::Update() {
    deltaTime += eng::Time::deltaTime;
    if (deltaTime >= timeInterval) ManualUpdate();
}

void CustomSkeletonUI::ManualUpdate() {
    if (!skeletonAnimation) return;
    skeletonAnimation->Update(deltaTime);
    skeletonAnimation->LateUpdate();
    deltaTime -= timeInterval;
}
