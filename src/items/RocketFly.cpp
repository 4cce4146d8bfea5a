#include "items/RocketFly.h"

#include "board/Cells.h"
#include "config/BPoint.h"
#include "config/Data.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "items/PoolsRocket.h"

void RocketFly::Awake() {
    mTransform = transform();
}

void RocketFly::SetTranform(eng::Vector3 position, int i, int j, int z) {
    mTransform->SetPosition(position);
    mTransform->SetLocalScale(eng::Vector3::Uniform(Data::scaleBlockTypeGame));
    iRocket_ = i;
    jRocket_ = j;
    zRocket_ = z;
    eng::Vector3 e = mTransform->localEulerAngles();
    mTransform->SetLocalEulerAngles({e.x, e.y, e.z + static_cast<float>(z) * 90.0f});
    const eng::Vector3 p = mTransform->position();
    switch (z) {
        case 0:
            target = {p.x, TOP_Y, p.z};
            break;
        case 1:
            target = {LEFT_X, p.y, p.z};
            break;
        case 2:
            target = {p.x, BOTTOM_Y, p.z};
            break;
        default:
            target = {RIGHT_X, p.y, p.z};
            break;
    }
    PCurrent = OwnIndex();
    PPre = OwnIndex() - Step();
}

void RocketFly::Fly(float /*time*/) {
    isFly = true;
}

void RocketFly::Update() {
    if (!isFly) return;
    const eng::Vector3 p = mTransform->position();
    const eng::Vector3 to = target - p;
    const float left = to.Length();
    const float reach = SPEED * eng::Time::deltaTime;
    mTransform->SetPosition(left <= reach ? target : p + to * (reach / left));
    // Cleared before the landing is handled: the last cells of a long frame still count, and a
    // rocket they set off joins the flights before this one leaves the list.
    ClearCells();
    if ((target - mTransform->position()).Length() < LANDED) {
        isFly = false;
        if (PoolsRocket* pool = PoolsRocket::instance.Get()) pool->PoolObject(this);
    }
}

void RocketFly::ClearCells() {
    const BPoint under = Data::PosToMatrix(mTransform->position());
    PCurrent = IsVertical() ? under.x : under.y;
    Cells* cells = Cells::instance.Get();
    const int step = Step();
    // Only forwards: the index never runs back, and the walk stops at the board's edge.
    while ((PCurrent - PPre) * step > 0) {
        const int k = PPre + step;
        if (k < 0 || k >= Data::MATRIX_N) break;
        if (cells) {
            if (IsVertical())
                cells->EatCells(k, jRocket_);
            else
                cells->EatCells(iRocket_, k);
        }
        PPre = k;
    }
}
