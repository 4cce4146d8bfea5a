/*
 * Places a waiting rocket, spins it for the preview and hands it to PoolsRocket for launch, which
 * destroys it.
 */
#include "items/Rocket.h"

#include <cstdlib>

#include "config/Data.h"
#include "config/PlayerOptions.h"
#include "engine/core/Transform.h"
#include "engine/tween/Anim.h"
#include "items/PoolsRocket.h"

void Rocket::SetTranform(eng::Vector3 position, int i, int j) {
    transform()->SetPosition(position);
    eng::Anim::Scale(transform(), Data::scaleBlockTypeGame, GROW_TIME).SetEase(eng::Ease::OutBack);
    iRocket_ = i;
    jRocket_ = j;
}

void Rocket::SetInvisible(int delta) {
    // A delta of -3 or 3 waits 0.3 s; 0 launches within this call, after which the rocket is
    // marked for destruction.
    if (PoolsRocket* pool = PoolsRocket::instance.Get())
        pool->PoolObject(this, static_cast<float>(std::abs(delta)) * Data::DISTANCE_EFFECT);
}

void Rocket::Shake() {
    isShake = true;
    if (PlayerOptions::ReducedMotion()) return;
    eng::Anim::LocalRotate(transform(), {0, 0, 360}, SPIN_TIME, eng::RotateMode::FastBeyond360)
        .SetLoops(-1, eng::LoopType::Yoyo);
}

void Rocket::Idle() {
    if (!isShake) return;
    // The spin loops without end and would overwrite the angles reset below.
    eng::Anim::Kill(transform());
    transform()->SetLocalEulerAngles({0, 0, 0});
    isShake = false;
}
