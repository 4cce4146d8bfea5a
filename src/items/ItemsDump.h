#pragma once
#include <nlohmann/json.hpp>

// The special items for the headless dump: bombs, rockets waiting and flights under way,
// add-time jewels and the clock. An object without members when the pools are absent.
nlohmann::ordered_json DumpItems();
