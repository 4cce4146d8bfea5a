#pragma once
#include <nlohmann/json.hpp>

// Live effect objects per pool for the headless dump:
//   {"bursts": {"0": n, …, "5": n}, "explosive": n, "suggest": n,
//    "crack": {"current": n, "pooled": n}, "blockEnd": n, "flashLight": runs started}
// An empty object when the scene has no effect pools.
nlohmann::ordered_json DumpEffects();
