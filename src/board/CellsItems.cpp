// The board's side of the special items: placing them on cells, counting them down, and the
// seams through which emptying, clearing and the snapshot reach them.
#include <string>

#include "board/Cells.h"
#include "config/Data.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "items/Bomb.h"
#include "items/ItemLists.h"
#include "items/PoolAddTime.h"
#include "items/PoolsBomb.h"
#include "items/PoolsRocket.h"
#include "items/Rocket.h"
#include "items/TimeAdd.h"

namespace {

// Cells carrying an item are slightly see-through.
const eng::Color ITEM_TINT = eng::Color::FromBytes(255, 255, 255, 200);
constexpr float NEW_ITEM_Z = 0.3f;
constexpr float RESTORED_BOMB_Z = 0.1f;
constexpr int NEW_BOMB_COUNT = 10;
constexpr int MIN_ADD_TIME = 5;
constexpr int MAX_ADD_TIME = 10;

}  // namespace

// Picks are independent and may repeat, so the search can fail although a suitable cell exists;
// with n = 10 it gives up after 100 tries. Cells that already hold an item are refused, which
// keeps them to one item each. On failure i and j keep their former values.
bool Cells::FindItemCell(int& i, int& j) const {
    const int n = Data::MATRIX_N;
    for (int attempt = 0; attempt < n * n; ++attempt) {
        const int pi = eng::Random::Range(0, n);
        const int pj = eng::Random::Range(0, n);
        const Cell* cell = GetCell(pi, pj);
        if (!cell || !IsActiveCell(pi, pj) || CellStatus::IsItem(cell->status)) continue;
        i = pi;
        j = pj;
        return true;
    }
    return false;
}

// ---- bombs ----

bool Cells::SetActiveBomb() {
    int i = 0, j = 0;
    PoolsBomb* pool = PoolsBomb::instance.Get();
    // The pool is tested before the search, so no cell is turned into a bomb cell when there is no
    // pool to supply the bomb.
    if (!pool || !FindItemCell(i, j)) return false;
    cells[i][j]->SetStatus(CellStatus::BOMB);
    cells[i][j]->ChangeColor(ITEM_TINT);
    Bomb* bomb = pool->GetObjectForType();
    if (!bomb) return true;
    bomb->SetTranform(transformsCells[i][j]->position() - eng::Vector3(0, 0, NEW_ITEM_Z), i, j);
    bomb->SetCount(NEW_BOMB_COUNT);
    return true;
}

// Places only the bomb object, with the given count, and leaves the cell's status and tint alone.
// The cell must therefore hold the BOMB status already, unlike in CreateRocket and CreateAddTime,
// which set the status themselves.
void Cells::CreateBomb(int i, int j, int count) {
    PoolsBomb* pool = PoolsBomb::instance.Get();
    if (!pool || !GetCell(i, j)) return;
    if (Bomb* bomb = pool->GetObjectForType()) {
        bomb->SetTranform(transformsCells[i][j]->position() - eng::Vector3(0, 0, RESTORED_BOMB_Z), i, j);
        bomb->SetCount(count);
    }
}

bool Cells::CheckExplose() {
    PoolsBomb* pool = PoolsBomb::instance.Get();
    if (!pool) return false;
    for (Bomb* bomb : pool->Bombs()) {
        // An eaten bomb can stay listed until the clearing wave returns it to the pool, and must
        // not explode in the meantime.
        if (bomb->IsEat()) continue;
        bomb->SetCount(bomb->Count() - 1);
        // A new bomb starts at 10, so the tenth countdown brings it to 0. The first explosion ends
        // the pass, and bombs later in the list keep their count.
        if (bomb->Count() <= 0 && IsActiveCell(bomb->IBomb(), bomb->JBomb())) {
            bomb->SetState(2);
            return true;
        }
    }
    return false;
}

// ---- rockets ----

bool Cells::SetActiveRocket(int max) {
    bool result = false;
    for (int k = 0; k < max; ++k) {
        int i = 0, j = 0;
        // A failed search uses up one of the max tries, so fewer rockets than asked for may
        // appear; the result is true if at least one was placed.
        if (!FindItemCell(i, j)) continue;
        CreateRocket(i, j);
        result = true;
    }
    return result;
}

void Cells::CreateRocket(int i, int j) {
    Cell* cell = GetCell(i, j);
    if (!cell) return;
    cell->SetStatus(CellStatus::ROCKET);
    cell->ChangeColor(ITEM_TINT);
    if (PoolsRocket* pool = PoolsRocket::instance.Get())
        if (Rocket* rocket = pool->GetRocket())
            rocket->SetTranform(transformsCells[i][j]->position() - eng::Vector3(0, 0, NEW_ITEM_Z), i, j);
}

// ---- add-time jewels ----

void Cells::SetActiveAddTime(int max) {
    for (int k = 0; k < max; ++k) {
        int i = 0, j = 0;
        // The + 1 is there to keep MAX_ADD_TIME within the draw, matching the half-open use of
        // Range for the cell indices above.
        if (FindItemCell(i, j)) CreateAddTime(i, j, eng::Random::Range(MIN_ADD_TIME, MAX_ADD_TIME + 1));
    }
}

void Cells::CreateAddTime(int i, int j, int time) {
    Cell* cell = GetCell(i, j);
    if (!cell) return;
    cell->SetStatus(CellStatus::ADD_TIME);
    cell->ChangeColor(ITEM_TINT);
    if (PoolAddTime* pool = PoolAddTime::instance.Get()) {
        if (TimeAdd* jewel = pool->GetObjectForType()) {
            jewel->SetCount(time);
            jewel->SetTranform(transformsCells[i][j]->position() - eng::Vector3(0, 0, NEW_ITEM_Z), i, j);
        }
    }
}

void Cells::CheckAddTime() {
    PoolAddTime* pool = PoolAddTime::instance.Get();
    if (!pool) return;
    // The pass runs over a copy: an expiring jewel leaves the list without changing who else
    // is counted down on this tick.
    for (TimeAdd* jewel : pool->Jewels()) {
        if (jewel->IsEat()) continue;
        jewel->SetCount(jewel->Count() - 1);
        // A count going from 2 to 1 keeps the jewel; from 1 to 0 it expires. The square then stays
        // filled as a plain jewel, so it still counts toward lines and may be picked for a new
        // item.
        if (jewel->Count() >= 1) continue;
        if (Cell* cell = GetCell(jewel->IAddTime(), jewel->JAddTime())) {
            cell->SetStatus(CellStatus::JEWEL);
            cell->ChangeColor(eng::Color::White());
        }
        pool->PoolObject(jewel, 0);
    }
}

// ---- seams of emptying, clearing and the snapshot ----

void Cells::OnRocketInLine(int /*i*/, int /*j*/) {
    // Raised while the line is being checked, before anything is cleared; the rocket itself is set
    // off later by OnCellCleared.
    Data::isHaveRocketFly = true;
}

// Items are marked here, not removed: the countdowns and the snapshot skip them from now on, yet
// OnCellCleared can still find them by position and let them leave with the wave.
void Cells::OnCellEmptied(int i, int j) {
    if (Data::HasBombs())
        if (PoolsBomb* pool = PoolsBomb::instance.Get())
            for (Bomb* bomb : ItemsAt(pool->listBomb, i, j)) bomb->SetIsEat(true);
    if (Data::HasClock())
        if (PoolAddTime* pool = PoolAddTime::instance.Get())
            for (TimeAdd* jewel : ItemsAt(pool->listAddTime, i, j)) jewel->SetIsEat(true);
}

// Receives both forms of the wave: rockets take the signed distance, while bombs and add-time
// jewels take the finished delay t, so they vanish together with their square.
void Cells::OnCellCleared(int i, int j, int delta, float t) {
    if (PoolsRocket* pool = PoolsRocket::instance.Get())
        for (Rocket* rocket : ItemsAt(pool->pooledObjects, i, j)) rocket->SetInvisible(delta);
    if (Data::HasBombs())
        if (PoolsBomb* pool = PoolsBomb::instance.Get())
            for (Bomb* bomb : ItemsAt(pool->listBomb, i, j)) pool->PoolObject(bomb, t);
    if (Data::HasClock())
        if (PoolAddTime* pool = PoolAddTime::instance.Get())
            for (TimeAdd* jewel : ItemsAt(pool->listAddTime, i, j)) pool->PoolObject(jewel, t);
}

int Cells::BombCount(int i, int j) const {
    int count = 0;
    // Eaten bombs are passed over, so one still waiting for the wave is not saved with its square;
    // without a live bomb the count stays 0.
    if (PoolsBomb* pool = PoolsBomb::instance.Get())
        for (Bomb* bomb : ItemsAt(pool->listBomb, i, j))
            if (!bomb->IsEat()) count = bomb->Count();
    return count;
}

int Cells::AddTimeCount(int i, int j) const {
    int count = 0;
    if (PoolAddTime* pool = PoolAddTime::instance.Get())
        for (TimeAdd* jewel : ItemsAt(pool->listAddTime, i, j))
            if (!jewel->IsEat()) count = jewel->Count();
    return count;
}

void Cells::RemoveAllItems() {
    if (PoolsBomb* pool = PoolsBomb::instance.Get()) pool->PoolObject();
    if (PoolAddTime* pool = PoolAddTime::instance.Get()) pool->PoolObject();
}
