/*
 * Changes what one board cell shows and holds: its face sprite and colour, its status, and the
 * effects around it. Filling, previewing and clearing act on sprFront at once, while bursts, fades
 * and delayed mask switches are scheduled. The shared pools and sprite resources are looked up
 * when needed, and a missing one just leaves out its part of the effect.
 */
#include "board/Cell.h"

#include <cstdlib>
#include <string>

#include "board/MyResources.h"
#include "config/Data.h"
#include "effects/BlockEndGame.h"
#include "effects/CrackController.h"
#include "effects/PoolCrack.h"
#include "effects/Pools.h"
#include "effects/PoolsBlockEnd.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Anim.h"
#include "items/PoolAddTime.h"
#include "items/PoolsBomb.h"
#include "items/PoolsRocket.h"

namespace {

// Gives null when there is no MyResources, as JewelSprite does; the face is then set to no sprite.
const eng::Sprite* NetSprite() {
    MyResources* res = MyResources::instance.Get();
    return res ? res->EmptyCell() : nullptr;
}

const eng::Sprite* JewelSprite(int idSprite) {
    MyResources* res = MyResources::instance.Get();
    return res ? res->Jewel(idSprite) : nullptr;
}

}  // namespace

void Cell::SetStatus(int value) {
    status = gameObject()->activeSelf() ? value : 0;
}

// Works in two ways. A non-zero newStatus fills the cell, and isActive switches the object on or
// off. Zero empties the cell, and isActive instead becomes isAbilityFull while the object's own
// active state stays as it was.
void Cell::SetActive(bool isActive, int idSprite, int newStatus) {
    // Kept so that ResetSprite can bring the jewel back after a preview.
    idSprite_ = idSprite;
    if (newStatus != 0) {
        sprFront->SetSprite(JewelSprite(idSprite));
        // Written directly, because SetStatus would store 0 if the object were still inactive at
        // this point.
        status = newStatus;
        gameObject()->SetActive(isActive);
        isAbilityFull = true;
        return;
    }
    sprFront->SetColor(eng::Color::White());
    sprFront->SetSprite(NetSprite());
    status = CellStatus::EMPTY;
    isAbilityFull = isActive;
}

void Cell::Effect(eng::Color color, int index) {
    // The callback runs later, when the cell may be gone, so it holds a weak reference and checks
    // it first. The other delayed effects here do the same.
    eng::Weak<Cell> self = WeakSelf<Cell>();
    // Index 0 starts after 0.5 s and index 4 after 0.7 s, so a run of cells changes one after
    // another.
    float delay = 0.5f + 0.05f * static_cast<float>(index);
    eng::Anim::DelayedCall(delay, [self, color] {
        if (self) eng::Anim::Color(self->sprFront, color, 0.1f);
    }).SetOwner(Life());
}

void Cell::Clear() {
    // A fade still under way (a game-over dissolve lasts up to 6 s) would take the face back.
    eng::Anim::Kill(sprFront);
    sprFront->SetColor(eng::Color::Clear());
}

void Cell::Reset() {
    Clear();
    // Worked out again from status, so a full mark set on an empty cell is dropped.
    isAbilityFull = status != CellStatus::EMPTY;
}

void Cell::ChangeColor(eng::Color color) {
    sprFront->SetColor(color);
}

void Cell::SetSpriteMask(bool isActive, float time) {
    if (time == 0) {
        if (spriteMask) spriteMask->SetEnabled(isActive);
        return;
    }
    eng::Weak<Cell> self = WeakSelf<Cell>();
    eng::Anim::DelayedCall(time, [self, isActive] {
        if (self && self->spriteMask) self->spriteMask->SetEnabled(isActive);
    }).SetOwner(Life());
}

void Cell::EatEffect(int idSprite, int delta, int /*i*/, int /*j*/, bool /*isReset*/) {
    eng::Weak<Cell> self = WeakSelf<Cell>();
    // Only the distance counts: a delta of -3 waits as long as 3.
    float delay = static_cast<float>(std::abs(delta)) * Data::DISTANCE_EFFECT;
    eng::Anim::DelayedCall(delay, [self, idSprite] {
        Pools* pools = Pools::instance.Get();
        if (!self || !pools) return;
        // The pool is keyed by the jewel number as text, so idSprite 3 asks for "3".
        eng::GameObject* burst = pools->GetObjectForType(std::to_string(idSprite));
        if (!burst) return;
        eng::Vector3 at = self->transform()->position();
        // Keeps the cell's x and y but puts the burst at its own fixed depth.
        burst->transform()->SetPosition({at.x, at.y, -4.0f});
        pools->PoolObject(burst, 1.5f);
    }).SetOwner(Life());
}

// Swaps the face for the empty one and lays a crack over it. status and idSprite_ stay untouched,
// which is what lets ResetSprite undo the look. The idSprite given here goes only to the crack.
void Cell::ChangeSprite(int idSprite, int i, int j) {
    sprFront->SetSprite(NetSprite());
    if (PoolCrack* cracks = PoolCrack::instance.Get())
        if (CrackController* m = cracks->GetObjectForType(false, true))
            m->SetTranform(1.0f, transform()->position(), idSprite);
    ShakeItem(i, j, true);
}

// Filled cells are skipped, so their jewels are not overwritten.
void Cell::ShowEmptyFace() {
    if (status == CellStatus::EMPTY && sprFront) sprFront->SetSprite(NetSprite());
}

// Goes by the current status: a filled cell gets its stored jewel back and asks the crack pool to
// take back its cracks, while an empty one just shows the empty face.
void Cell::ResetSprite(int i, int j) {
    if (status != CellStatus::EMPTY) {
        sprFront->SetSprite(JewelSprite(idSprite_));
        if (PoolCrack* cracks = PoolCrack::instance.Get()) cracks->PoolObject(false);
    } else {
        sprFront->SetSprite(NetSprite());
    }
    ShakeItem(i, j, false);
}

void Cell::ShakeItem(int i, int j, bool isShake) {
    // Status 5 goes to the add-time pool, 4 to the rockets and 3 to the bombs; any other value has
    // no item to shake. These numbers have to stay in step with CellStatus.
    switch (status) {
        case 5:
            if (PoolAddTime* pool = PoolAddTime::instance.Get()) pool->Effect(i, j, isShake);
            break;
        case 4:
            if (PoolsRocket* pool = PoolsRocket::instance.Get()) pool->Effect(i, j, isShake);
            break;
        case 3:
            if (PoolsBomb* pool = PoolsBomb::instance.Get()) pool->Effect(i, j, isShake);
            break;
        default:
            break;
    }
}

// The end block is placed immediately and only the fade waits for delta, so the block is already
// there when the face dissolves. status is not changed.
void Cell::Clear(float delta) {
    PoolsBlockEnd* blocks = PoolsBlockEnd::instance.Get();
    BlockEndGame* b = blocks ? blocks->GetObjectForType() : nullptr;
    MyResources* res = MyResources::instance.Get();
    if (b) {
        b->SetTranform(transform());
        if (res && Data::HasBombs()) b->SetSprite(res->spriteCellBomb);
        // Comes after the bomb check, so the clock sprite wins if both hold.
        if (res && Data::HasClock()) b->SetSprite(res->spriteCellTime);
    }
    eng::Weak<Cell> self = WeakSelf<Cell>();
    eng::Anim::DelayedCall(delta, [self] {
        // Each cell draws its own fade time between 1 and 6 s, so the board dissolves unevenly.
        if (self)
            eng::Anim::Color(self->sprFront, eng::Color::Clear(), eng::Random::Effects().Range(1.0f, 6.0f));
    }).SetOwner(Life());
}
