#include "effects/FlashLight.h"

#include "board/Cells.h"
#include "config/PlayerOptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Anim.h"

void FlashLight::Start() {
    InvokeRepeating([this] { LaunchProjectile(); }, FIRST_DELAY, PERIOD);
    // The streak is as long as the board is high: made and turned now, not in the first
    // sweep's frame.
    if (const auto* r = gameObject()->GetComponent<eng::SpriteRenderer>(); r && r->sprite()) {
        const float width = r->size.x > 0 ? r->size.x : r->sprite()->width();
        eng::Renderer::Prepare(gameObject(), r->sprite(), width * transform()->lossyScale().x, true);
    }
}

void FlashLight::LaunchProjectile() {
    if (!mTransform) return;
    ++launches;
    if (PlayerOptions::ReducedMotion()) return;
    if (Cells::instance) Cells::instance->SetSpriteMask(true);
    eng::Transform* t = mTransform;
    eng::Anim::Move(t, END, SWEEP_SECONDS).OnComplete([t] {
        // The tween dies with the streak, so `t` is alive whenever this runs.
        t->SetPosition(START);
        if (Cells::instance) Cells::instance->SetSpriteMask(false);
    });
}
