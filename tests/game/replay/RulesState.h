#pragma once
#include <nlohmann/json.hpp>

// What the rules decide in a state dump: the board's cells, the tray, the score, the items and
// the clock, the flags. Left out: the pools of effects and the drag's shadows, which follow the
// finger a replay does not have.
inline nlohmann::ordered_json RulesState(const nlohmann::ordered_json& state) {
    nlohmann::ordered_json out;
    for (const char* key : {"scene", "gameType", "score", "flags", "tray", "countStep", "ratioShowRocket", "items"})
        if (state.contains(key)) out[key] = state[key];
    if (state.contains("board") && state["board"].contains("cells")) out["cells"] = state["board"]["cells"];
    return out;
}
