/*
 * Takes a jewel from its cell to the clock: Fly hops it, the end of the hop starts the flight, and
 * the end of the flight adds the count to the clock and hands the jewel to the pool. Both
 * callbacks hold a weak reference, so the chain simply ends if the jewel is gone by then.
 */
#include "items/TimeAdd.h"

#include <string>

#include "config/PlayerOptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/TextMesh.h"
#include "engine/tween/Anim.h"
#include "items/PoolAddTime.h"
#include "items/TimeCount.h"

void TimeAdd::SetTranform(eng::Vector3 position, int i, int j) {
    if (txtCount) txtCount->gameObject()->SetActive(true);
    transform()->SetPosition(position);
    iAddTime_ = i;
    jAddTime_ = j;
    isEat_ = false;
}

void TimeAdd::SetCount(int count) {
    count_ = count;
    SetTxtCount();
}

void TimeAdd::SetTxtCount() {
    if (txtCount) txtCount->SetText(std::to_string(count_));
}

void TimeAdd::Fly() {
    // The preview rocking must not fight the hop.
    Idle();
    eng::Weak<TimeAdd> self = WeakSelf<TimeAdd>();
    eng::Anim::MoveY(transform(), transform()->position().y + HOP_HEIGHT, HOP_TIME)
        .SetEase(eng::Ease::OutBounce)
        .OnComplete([self] {
            if (self) self->FlyToClock();
        });
}

void TimeAdd::FlyToClock() {
    // The time grows with the distance, so near and far jewels keep one pace: 3 units take 0.3 s.
    const float distance = (CLOCK_POINT - transform()->position()).Length();
    eng::Weak<TimeAdd> self = WeakSelf<TimeAdd>();
    eng::Anim::Move(transform(), CLOCK_POINT, FLIGHT_PACE * distance)
        .SetDelay(FLIGHT_DELAY)
        .OnComplete([self] {
            if (self) self->Arrive();
        });
}

void TimeAdd::Arrive() {
    if (TimeCount* clock = TimeCount::instance.Get()) clock->AddTime(count_);
    if (PoolAddTime* pool = PoolAddTime::instance.Get()) pool->PoolObject(this, 0);
}

void TimeAdd::Shake() {
    isShake = true;
    // isShake is already set, so with reduced motion a later Idle still resets the angle and the
    // flag.
    if (PlayerOptions::ReducedMotion()) return;
    eng::Anim::LocalRotate(transform(), {0, 0, ROCK_ANGLE}, ROCK_TIME).SetLoops(-1, eng::LoopType::Yoyo);
}

void TimeAdd::Idle() {
    if (!isShake) return;
    eng::Anim::Kill(transform());
    transform()->SetLocalEulerAngles({0, 0, 0});
    isShake = false;
}
