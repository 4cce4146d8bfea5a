#include "effects/FlashLight.h"

#include "board/Cells.h"
#include "engine/core/Transform.h"
#include "engine/tween/Anim.h"

void FlashLight::Start() {
    InvokeRepeating([this] { LaunchProjectile(); }, FIRST_DELAY, PERIOD);
}

void FlashLight::LaunchProjectile() {
    if (!mTransform) return;
    ++launches;
    if (Cells::instance) Cells::instance->SetSpriteMask(true);
    eng::Transform* t = mTransform;
    eng::Anim::Move(t, END, SWEEP_SECONDS).OnComplete([t] {
        // The tween dies with the streak, so `t` is alive whenever this runs.
        t->SetPosition(START);
        if (Cells::instance) Cells::instance->SetSpriteMask(false);
    });
}
