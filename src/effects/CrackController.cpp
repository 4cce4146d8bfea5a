/*
 * Places a crack marker and starts its looping animation, each only if its component is set.
 */
#include "effects/CrackController.h"

#include "config/Data.h"
#include "engine/core/Transform.h"
#include "engine/skeleton/SkeletonAnimation.h"

void CrackController::SetTranform(float scale, eng::Vector3 position, int idSprite) {
    if (mTransform) {
        mTransform->SetLocalScale(eng::Vector3::One() * scale * Data::scaleBlockTypeGame);
        mTransform->SetPosition(position - eng::Vector3(0, 0, 0.2f));
    }
    // An id outside 0 to 5 still moves the marker but leaves its animation unchanged.
    if (!mSkeletonGraphic || idSprite < 0 || idSprite >= static_cast<int>(mStatus.size())) return;
    mSkeletonGraphic->SetAnimation(0, mStatus[idSprite], true);
}
