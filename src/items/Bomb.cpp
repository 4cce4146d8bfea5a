/*
 * Keeps a bomb's cell, count and look, and sets off its explosion. A new count refreshes the label
 * and decides through SetHot whether the body pulses, while Shake and Idle start and end the
 * preview bounce on the bomb's own transform. SetTranform has to come before Shake, because the
 * bounce starts from and returns to the localPos it stores.
 */
#include "items/Bomb.h"

#include <string>

#include "config/PlayerOptions.h"
#include "effects/Pools.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/tween/Anim.h"
#include "items/PoolsBomb.h"

namespace {

constexpr float EXPLOSION_LIFE = 0.7f;
constexpr float EXPLOSION_Z = 0.1f;
constexpr float HOT_PULSE_SCALE = 1.12f;
constexpr float HOT_PULSE_TIME = 0.3f;

}  // namespace

void Bomb::SetTranform(eng::Vector3 position, int i, int j) {
    if (txtCount) txtCount->gameObject()->SetActive(true);
    transform()->SetPosition(position);
    iBomb_ = i;
    jBomb_ = j;
    isEat_ = false;
    // Read back after the world position is set, because the bounce moves in the parent's space.
    localPos = transform()->localPosition();
}

void Bomb::SetCount(int count) {
    count_ = count;
    SetTxtCount();
}

void Bomb::SetTxtCount() {
    if (txtCount) txtCount->SetText(std::to_string(count_));
    // The limit itself is hot: a count of 4 is idle, 3 is hot.
    SetHot(count_ <= HOT_COUNT);
}

// The last counts glow and pulse so that the danger reads at a glance. The pulse lives on the
// body: the bomb's own transform belongs to the preview bounce.
void Bomb::SetHot(bool isHot) {
    // Going from 3 to 2 changes nothing here, so the running pulse is not restarted.
    if (isHot == isHot_ || !body) return;
    isHot_ = isHot;
    if (isHot && spriteHot) body->SetSprite(spriteHot);
    if (!isHot && spriteIdle) body->SetSprite(spriteIdle);
    eng::Transform* t = body->transform();
    // The pulse loops without end, so it is killed first and the scale put back to 1; otherwise
    // the body would stay at whatever size it had reached.
    eng::Anim::Kill(t);
    t->SetLocalScale(eng::Vector3::Uniform(1));
    if (isHot && !PlayerOptions::ReducedMotion())
        eng::Anim::Scale(t, HOT_PULSE_SCALE, HOT_PULSE_TIME)
            .SetEase(eng::Ease::InOutSine)
            .SetLoops(-1, eng::LoopType::Yoyo);
}

void Bomb::SetState(int state) {
    if (state != 2) return;
    if (txtCount) txtCount->gameObject()->SetActive(false);
    if (Pools* pools = Pools::instance.Get()) {
        if (eng::GameObject* effect = pools->GetObjectForType("Explosive")) {
            effect->transform()->SetPosition(transform()->position() - eng::Vector3(0, 0, EXPLOSION_Z));
            pools->PoolObject(effect, EXPLOSION_LIFE);
        }
    }
    // Takes every bomb of the board, this one included, so it comes last.
    if (PoolsBomb* pool = PoolsBomb::instance.Get()) pool->PoolObject();
}

void Bomb::Shake() {
    // Set even when reduced motion skips the bounce, so Idle still pairs with it.
    isShake = true;
    if (PlayerOptions::ReducedMotion()) return;
    const float rise = eng::Random::Effects().Range(0.05f, 0.08f);
    const float time = eng::Random::Effects().Range(0.5f, 0.8f);
    eng::Anim::LocalMoveY(transform(), localPos.y + rise, time)
        .SetEase(eng::Ease::OutBounce)
        .SetLoops(-1, eng::LoopType::Yoyo);
}

void Bomb::Idle() {
    if (!isShake) return;
    eng::Anim::Kill(transform());
    transform()->SetLocalPosition(localPos);
    isShake = false;
}
