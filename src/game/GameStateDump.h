#pragma once
#include <nlohmann/json.hpp>

// The state of the running game as the scripted headless mode writes it: scene, game type,
// score, best score, flags, board, tray and the live effect objects. The sounds are the
// runner's to add.
nlohmann::ordered_json DumpGameState();
