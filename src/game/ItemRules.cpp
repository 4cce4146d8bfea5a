/*
 * Decides when bombs, rockets and add-time jewels appear, puts saved ones back, and settles a save
 * made while items are still moving. The Create methods ask Cells to place items; countStep and
 * ratioShowRocket carry over between calls and are reset here only when a placement succeeds.
 * Restore works on a board whose cells already have their saved status. Settle changes the record
 * and not the live board.
 */
#include "game/ItemRules.h"

#include <algorithm>
#include <string>
#include <vector>

#include "audio/SoundManager.h"
#include "board/Cells.h"
#include "config/Data.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/Countdown.h"
#include "items/Bomb.h"
#include "items/FlightOutcome.h"
#include "items/ItemLists.h"
#include "items/PoolAddTime.h"
#include "items/PoolsBomb.h"
#include "items/PoolsRocket.h"
#include "items/Rocket.h"
#include "items/RocketFly.h"
#include "items/TimeAdd.h"
#include "items/TimeCount.h"

namespace {

constexpr int BOMB_STEPS = 6;
constexpr int ROCKET_RATIO_STEP = 3;
constexpr int ADD_TIME_CHANCE = 19;
// Draws of 1 to 999 taken by remainder 100, and 1 to 4 items per placement.
constexpr int CHANCE_DRAW_END = 1000;
constexpr int MAX_ITEMS_END = 5;
constexpr int MAX_BOMB_COUNT = 10;
constexpr int MAX_ADD_TIME = 10;

// The results run from 0 to 99. Of the 999 draws, 0 comes from nine (100 to 900) and each other
// remainder from ten.
int ChanceDraw() {
    return eng::Random::Range(1, CHANCE_DRAW_END) % 100;
}

int ItemCountDraw() {
    return eng::Random::Range(1, MAX_ITEMS_END);
}

// The status goes back to JEWEL so that the cell does not claim an item that was never created.
void DropItem(Cell* cell, const GameData::CellData& c, const std::string& why) {
    eng::Log::Warning("saved cell (" + std::to_string(c.i) + ", " + std::to_string(c.j) + ") " + why +
                      "; it is restored as a plain jewel");
    cell->SetStatus(CellStatus::JEWEL);
}

}  // namespace

void ItemRules::CreateBomb() {
    if (!Data::HasBombs()) return;
    countStep += 1;
    Cells* cells = Cells::instance.Get();
    // The counter is cleared only once a bomb stands. If none can be placed at 6, the next call
    // counts 7 and tries again.
    if (countStep >= BOMB_STEPS && cells && cells->SetActiveBomb()) {
        SoundManager::PlaySound("boomActive", 1.0f);
        countStep = 0;
    }
}

void ItemRules::CreateRocket() {
    ratioShowRocket += ROCKET_RATIO_STEP;
    // The chance grows by 3 with each call: from 9 it becomes 12, and draws of 0 to 11 then bring
    // rockets. It starts over only after a rocket was placed.
    if (ChanceDraw() >= ratioShowRocket) return;
    // Drawn only after the chance has passed; an added or moved draw would shift the random
    // numbers that follow it.
    const int n = ItemCountDraw();
    if (Cells* cells = Cells::instance.Get(); cells && cells->SetActiveRocket(n))
        ratioShowRocket = ROCKET_RATIO_START;
}

void ItemRules::CreateAddTime() {
    if (!Data::HasClock()) return;
    // 19 itself still passes, so 199 of the 999 draws, about one in five, bring add-time jewels.
    if (ChanceDraw() > ADD_TIME_CHANCE) return;
    const int n = ItemCountDraw();
    if (Cells* cells = Cells::instance.Get()) cells->SetActiveAddTime(n);
}

bool ItemRules::BombGoesOff() {
    Cells* cells = Cells::instance.Get();
    return cells && cells->CheckExplose();
}

void ItemRules::Restore(const GameData::CellData& c) {
    Cells* cells = Cells::instance.Get();
    Cell* cell = cells ? cells->GetCell(c.i, c.j) : nullptr;
    // The cells have to be restored before their items: a cell that is missing or has another
    // status gets no item.
    if (!cell || cell->status != c.status) return;
    if (c.status == CellStatus::BOMB && Data::HasBombs()) {
        PoolsBomb* pool = PoolsBomb::instance.Get();
        if (c.count < 1 || c.count > MAX_BOMB_COUNT)
            DropItem(cell, c, "holds a bomb count of " + std::to_string(c.count));
        else if (pool && FirstItemAt(pool->listBomb, c.i, c.j))
            DropItem(cell, c, "is listed twice");
        else
            cells->CreateBomb(c.i, c.j, c.count);
    } else if (c.status == CellStatus::ROCKET) {
        // A rocket carries no number to check, so only a second one on the same cell is turned
        // down.
        PoolsRocket* pool = PoolsRocket::instance.Get();
        if (pool && FirstItemAt(pool->pooledObjects, c.i, c.j))
            DropItem(cell, c, "is listed twice");
        else
            cells->CreateRocket(c.i, c.j);
    } else if (c.status == CellStatus::ADD_TIME && Data::HasClock()) {
        PoolAddTime* pool = PoolAddTime::instance.Get();
        if (c.addTime < 1 || c.addTime > MAX_ADD_TIME)
            DropItem(cell, c, "holds an add-time value of " + std::to_string(c.addTime));
        else if (pool && FirstItemAt(pool->listAddTime, c.i, c.j))
            DropItem(cell, c, "is listed twice");
        else
            cells->CreateAddTime(c.i, c.j, c.addTime);
    }
}

// ---- saving while items move ----

namespace {

// Rockets in the air go on from their next index, while those still waiting to launch count with
// all the paths LaunchPaths gives for their cell.
std::vector<FlightPath> PendingFlights(const Cells& cells) {
    std::vector<FlightPath> out;
    PoolsRocket* pool = PoolsRocket::instance.Get();
    if (!pool) return out;
    for (const RocketFly* f : pool->Flights())
        out.push_back({f->IRocket(), f->JRocket(), f->ZRocket(), f->NextIndex()});
    // A rocket whose cell was cleared waits for the wave before it launches.
    for (const Rocket* r : pool->Rockets()) {
        const Cell* cell = cells.GetCell(r->IRocket(), r->JRocket());
        if (cell && !cell->IsRocket())
            for (const FlightPath& p : LaunchPaths(r->IRocket(), r->JRocket())) out.push_back(p);
    }
    return out;
}

// Adds the seconds already rising to the clock and those of jewels that are leaving. A jewel that
// is not leaving adds nothing.
int SecondsOnTheWay() {
    int seconds = 0;
    if (TimeCount* clock = TimeCount::instance.Get()) seconds += clock->SecondsRising();
    if (PoolAddTime* pool = PoolAddTime::instance.Get())
        for (const TimeAdd* jewel : pool->Jewels())
            if (jewel->IsLeaving()) seconds += jewel->Count();
    return seconds;
}

// The countdown step that the landing owes the drop, on the recorded bombs that the flights
// leave standing; false when one of them runs out.
bool CountBombsDown(std::vector<GameData::CellData>& cells) {
    PoolsBomb* pool = PoolsBomb::instance.Get();
    if (!pool) return true;
    for (const Bomb* bomb : pool->Bombs()) {
        if (bomb->IsEat()) continue;
        // A bomb whose cell the flights cleared has no entry left and is skipped, which is why
        // Settle removes cleared cells before it counts down.
        auto c = std::find_if(cells.begin(), cells.end(), [bomb](const GameData::CellData& c) {
            return c.status == CellStatus::BOMB && bomb->CheckVisible(c.i, c.j);
        });
        if (c == cells.end()) continue;
        // Lowered before the test: a recorded count of 3 becomes 2 and goes on, while 1 becomes 0
        // and ends the count at once.
        if (--c->count <= 0) return false;
    }
    return true;
}

}  // namespace

// Brings the record to the state after the landing: first the flights, then the clock, then the
// bombs. False means that a bomb runs out, and the record is then only partly counted down.
bool ItemRules::Settle(GameData& d) {
    Cells* cells = Cells::instance.Get();
    if (!cells) return true;
    std::vector<FlightPath> flights = PendingFlights(*cells);
    if (!flights.empty()) {
        const int n = static_cast<int>(cells->cells.size());
        // A square grid as wide as the board, with 0 for cells the record does not list. The
        // record's coordinates index it directly, so they must lie on this board.
        std::vector<std::vector<int>> status(n, std::vector<int>(n, 0));
        for (const GameData::CellData& c : d.cells) status[c.i][c.j] = c.status;
        SettleFlights(status, std::move(flights));
        std::erase_if(d.cells, [&](const GameData::CellData& c) { return status[c.i][c.j] == 0; });
    }
    // Seconds still on the way are added now, up to the full clock: 115 s with 10 more coming is
    // saved as 120.
    if (Data::HasClock())
        d.countTimeLeft =
            std::min(d.countTimeLeft + static_cast<float>(SecondsOnTheWay()), Countdown::FULL_SECONDS);
    // The bomb countdown waits for the landing while this flag is up.
    if (Data::HasBombs() && Data::isHaveRocketFly) return CountBombsDown(d.cells);
    return true;
}
