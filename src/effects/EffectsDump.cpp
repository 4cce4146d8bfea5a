/*
 * Builds a JSON snapshot of the effect pools' counts. A pool without an instance leaves its keys
 * out, so a reader must tell a missing key from a zero. The ordered type keeps keys in insertion
 * order.
 */
#include "effects/EffectsDump.h"

#include <string>

#include "effects/FlashLight.h"
#include "effects/PoolCrack.h"
#include "effects/Pools.h"
#include "effects/PoolsBlockEnd.h"
#include "engine/core/World.h"

nlohmann::ordered_json DumpEffects() {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    if (Pools* pools = Pools::instance.Get()) {
        nlohmann::ordered_json bursts = nlohmann::ordered_json::object();
        // The burst pools are asked for by name, "0" to "5".
        for (int id = 0; id < 6; ++id) bursts[std::to_string(id)] = pools->CountLive(std::to_string(id));
        out["bursts"] = bursts;
        out["explosive"] = pools->CountLive("Explosive");
        out["suggest"] = pools->CountLive("Suggest");
    }
    if (PoolCrack* crack = PoolCrack::instance.Get())
        out["crack"] = {{"current", crack->CountCurrent()}, {"pooled", crack->CountPooled()}};
    if (PoolsBlockEnd* blocks = PoolsBlockEnd::instance.Get()) out["blockEnd"] = blocks->CountLive();
    auto lights = eng::World::FindObjectsOfType<FlashLight>();
    // Only the first light found is reported; the empty test guards front().
    if (!lights.empty()) out["flashLight"] = lights.front()->launches;
    return out;
}
