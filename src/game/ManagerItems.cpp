// The game controller's side of the special items: when bombs, rockets and add-time jewels
// appear, the bomb countdown of each drop, restoring items, and the clock of type 9.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "audio/SoundManager.h"
#include "board/Cells.h"
#include "config/Data.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/tween/Anim.h"
#include "game/Manager.h"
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

// Counts drops that complete no line, as only those reach CreateBomb. The sixth one tries to place
// a bomb.
constexpr int BOMB_STEPS = 6;
// The chance grows by 3 before each draw: after a rocket it is 8, then 11, then 14. The 32nd draw
// in a row without a rocket would compare with 101, above the highest draw of 99, so it must pass.
constexpr int ROCKET_RATIO_START = 5;
constexpr int ROCKET_RATIO_STEP = 3;
// Draws of 0 to 19 pass, which is 199 of the 999 possible values, just under one in five.
constexpr int ADD_TIME_CHANCE = 19;
// Draws of 1 to 999 taken by remainder 100, and 1 to 4 items per placement.
constexpr int CHANCE_DRAW_END = 1000;
constexpr int MAX_ITEMS_END = 5;
constexpr float BOMB_END_DELAY = 1.0f;
constexpr int MAX_BOMB_COUNT = 10;
constexpr int MAX_ADD_TIME = 10;

// The result runs from 0 to 99. Remainder 0 comes up 9 times in 1 to 999 and each other remainder
// 10 times, so 0 is slightly rarer.
int ChanceDraw() {
    return eng::Random::Range(1, CHANCE_DRAW_END) % 100;
}

int ItemCountDraw() {
    return eng::Random::Range(1, MAX_ITEMS_END);
}

// Only the item is given up: the cell stays filled, so the restored board keeps its shape.
void DropItem(Cell* cell, const GameData::CellData& c, const std::string& why) {
    eng::Log::Warning("saved cell (" + std::to_string(c.i) + ", " + std::to_string(c.j) + ") " + why +
                      "; it is restored as a plain jewel");
    cell->SetStatus(CellStatus::JEWEL);
}

}  // namespace

void Manager::CreateBomb() {
    if (!Data::HasBombs()) return;
    countStep += 1;
    Cells* cells = Cells::instance.Get();
    // The counter restarts only when a bomb was really placed. If SetActiveBomb fails at 6, the
    // count goes on to 7 and the next drop without a line tries again.
    if (countStep >= BOMB_STEPS && cells && cells->SetActiveBomb()) {
        SoundManager::PlaySound("boomActive", 1.0f);
        countStep = 0;
    }
}

void Manager::CreateRocket() {
    ratioShowRocket += ROCKET_RATIO_STEP;
    if (ChanceDraw() >= ratioShowRocket) return;
    const int n = ItemCountDraw();
    // A failed placement keeps the raised chance, so the next attempt starts from there and not
    // from the beginning.
    if (Cells* cells = Cells::instance.Get(); cells && cells->SetActiveRocket(n))
        ratioShowRocket = ROCKET_RATIO_START;
}

void Manager::CreateAddTime() {
    if (!Data::HasClock()) return;
    if (ChanceDraw() > ADD_TIME_CHANCE) return;
    const int n = ItemCountDraw();
    if (Cells* cells = Cells::instance.Get()) cells->SetActiveAddTime(n);
}

void Manager::CheckBomb() {
    // While rockets fly the step waits for their landing; an ending game counts nothing.
    if (!Data::HasBombs() || Data::isHaveRocketFly || Data::isGameOver || isEndingDecided) return;
    Cells* cells = Cells::instance.Get();
    if (!cells || !cells->CheckExplose()) return;
    // Claimed before the delay, so the test for fitting pieces later in the same drop returns
    // early and cannot start a second ending.
    DecideEnding();
    SoundManager::PlaySound("boomBreak", 1.0f);
    EndAfter(BOMB_END_DELAY);
}

// Expects the cell to carry its saved status already; a missing cell or a different status is
// passed over. Values are checked before the item is created, and a second entry for the same cell
// is refused by looking in the pool, so one cell never gets two items here.
void Manager::RestoreItem(const GameData::CellData& c) {
    Cells* cells = Cells::instance.Get();
    Cell* cell = cells ? cells->GetCell(c.i, c.j) : nullptr;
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

// Collects the paths still to be flown, from rockets in the air and from those about to launch. A
// flight already under way goes on from NextIndex, so cells it has passed are not visited twice.
std::vector<FlightPath> PendingFlights(const Cells& cells) {
    std::vector<FlightPath> out;
    PoolsRocket* pool = PoolsRocket::instance.Get();
    if (!pool) return out;
    for (const RocketFly* f : pool->Flights())
        out.push_back({f->IRocket(), f->JRocket(), f->ZRocket(), f->NextIndex()});
    // A rocket whose cell was cleared waits for the wave before it launches.
    for (const Rocket* r : pool->Rockets()) {
        // A rocket still standing on its own cell is not pending; it is saved as an ordinary item.
        const Cell* cell = cells.GetCell(r->IRocket(), r->JRocket());
        if (cell && !cell->IsRocket())
            for (const FlightPath& p : LaunchPaths(r->IRocket(), r->JRocket())) out.push_back(p);
    }
    return out;
}

// Adds the seconds already rising to the clock and those of jewels leaving the board. Jewels at
// rest are left out, because they are saved with their cells and would count twice.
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
        auto c = std::find_if(cells.begin(), cells.end(), [bomb](const GameData::CellData& c) {
            return c.status == CellStatus::BOMB && bomb->CheckVisible(c.i, c.j);
        });
        // A bomb with no recorded cell was removed by the flights settled before, so it owes no
        // step.
        if (c == cells.end()) continue;
        // A recorded 3 is saved as 2; a recorded 1 reaches 0 and ends the walk with false. Bombs
        // handled before that one are already lowered in the list.
        if (--c->count <= 0) return false;
    }
    return true;
}

}  // namespace

// Brings the record to the state the board will have once everything moving has landed, while the
// live game goes on untouched. Flights come first, since a bomb they destroy must not be counted
// down. A false result means a bomb runs out at the landing.
bool Manager::SettleItemsForSave(GameData& d) {
    Cells* cells = Cells::instance.Get();
    if (!cells) return true;
    std::vector<FlightPath> flights = PendingFlights(*cells);
    if (!flights.empty()) {
        const int n = static_cast<int>(cells->cells.size());
        std::vector<std::vector<int>> status(n, std::vector<int>(n, 0));
        // Cells absent from the record stay 0, which means empty. Each recorded index must lie
        // inside the n by n grid.
        for (const GameData::CellData& c : d.cells) status[c.i][c.j] = c.status;
        SettleFlights(status, std::move(flights));
        // Whatever the flights brought to 0 leaves the record, so the saved board has those cells
        // empty.
        std::erase_if(d.cells, [&](const GameData::CellData& c) { return status[c.i][c.j] == 0; });
    }
    if (Data::HasClock())
        d.countTimeLeft = std::min(d.countTimeLeft + static_cast<float>(SecondsOnTheWay()), TIME_GAME);
    // CheckBomb waits for the landing while this flag is up.
    if (Data::HasBombs() && Data::isHaveRocketFly) return CountBombsDown(d.cells);
    return true;
}

// ---- the clock ----

float Manager::SavedSeconds(float seconds) {
    // A negative value resumes at 0 and one above the limit at TIME_GAME. NaN and both infinities
    // get the full time; they are caught before the clamp because clamping NaN would give NaN
    // back.
    if (std::isfinite(seconds) && seconds >= 0 && seconds <= TIME_GAME) return seconds;
    const float kept = std::isfinite(seconds) ? std::clamp(seconds, 0.0f, TIME_GAME) : TIME_GAME;
    eng::Log::Warning("saved clock of " + std::to_string(seconds) + " s is out of range; it resumes at " +
                      std::to_string(kept) + " s");
    return kept;
}

void Manager::StartClockAfterHelp() {
    if (Data::HasClock()) StartCountdown(TIME_GAME);
}

void Manager::StartCountdown(float seconds) {
    if (TimeCount* clock = TimeCount::instance.Get()) clock->SetActive(true, seconds);
}

void Manager::PauseCountdown() {
    if (TimeCount* clock = TimeCount::instance.Get()) clock->PauseTime(true);
}

// Without a clock object the answer is 0, the same as for a clock that has run out.
float Manager::CountdownLeft() const {
    TimeCount* clock = TimeCount::instance.Get();
    return clock ? clock->countTimeLeft : 0.0f;
}
