/*
 * Turns the live state of the special items into one JSON object for inspection. DumpItems asks
 * each pool and the clock for its instance and hands those that exist to a small helper, which
 * copies the values out. It reads only and changes no item. The ordered JSON type keeps keys in
 * the order they are added, so dumps of equal states can be compared as text.
 */
#include "items/ItemsDump.h"

#include "engine/core/GameObject.h"
#include "items/Bomb.h"
#include "items/PoolAddTime.h"
#include "items/PoolsBomb.h"
#include "items/PoolsRocket.h"
#include "items/Rocket.h"
#include "items/RocketFly.h"
#include "items/TimeAdd.h"
#include "items/TimeCount.h"

namespace {

nlohmann::ordered_json Bombs(const PoolsBomb& pool) {
    // Created as an array so that a pool without bombs gives an empty list and not null.
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    for (const Bomb* b : pool.Bombs())
        out.push_back({{"i", b->IBomb()}, {"j", b->JBomb()}, {"count", b->Count()}, {"eaten", b->IsEat()}});
    return out;
}

nlohmann::ordered_json Rockets(const PoolsRocket& pool) {
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    for (const Rocket* r : pool.Rockets()) out.push_back({{"i", r->IRocket()}, {"j", r->JRocket()}});
    return out;
}

// The index is the flight's PCurrent, while saving goes by NextIndex, so the two need not show the
// same number.
nlohmann::ordered_json Flights(const PoolsRocket& pool) {
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    for (const RocketFly* f : pool.Flights())
        out.push_back(
            {{"i", f->IRocket()}, {"j", f->JRocket()}, {"z", f->ZRocket()}, {"index", f->PCurrent}});
    return out;
}

nlohmann::ordered_json Jewels(const PoolAddTime& pool) {
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    for (const TimeAdd* t : pool.Jewels())
        out.push_back(
            {{"i", t->IAddTime()}, {"j", t->JAddTime()}, {"count", t->Count()}, {"eaten", t->IsEat()}});
    return out;
}

nlohmann::ordered_json Clock(const TimeCount& clock) {
    // A clock without a frame counts as not shown.
    return {{"shown", clock.frame && clock.frame->activeSelf()},
            {"running", clock.IsRunning()},
            {"seconds", clock.countTimeLeft}};
}

}  // namespace

nlohmann::ordered_json DumpItems() {
    // A missing key means that the pool is absent, whereas an empty array means that the pool
    // holds nothing.
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    if (const PoolsBomb* pool = PoolsBomb::instance.Get()) out["bombs"] = Bombs(*pool);
    if (const PoolsRocket* pool = PoolsRocket::instance.Get()) {
        out["rockets"] = Rockets(*pool);
        out["flights"] = Flights(*pool);
    }
    if (const PoolAddTime* pool = PoolAddTime::instance.Get()) out["addTime"] = Jewels(*pool);
    if (const TimeCount* clock = TimeCount::instance.Get()) out["clock"] = Clock(*clock);
    return out;
}
