#pragma once
#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "replay/Replay.h"
#include "replay/ReplayLimits.h"

// Plays a replay from its start in the board scene, headless: the one way the checker, the
// headless command line and the tests play one. The world steps in the rules' fixed ticks;
// nothing is drawn or heard, the store lives in memory, and unless asked for the cosmetic
// effects are left out (they decide nothing the rules see). Stops by itself: at most
// MAX_TICKS ticks in all, and SETTLE_TICKS past the tick where the replay says the game is
// at its end (ReplayLimits). Needs the assets folder to be set (eng::Resources) for the piece
// catalogue.
class ReplayRun {
public:
    struct Outcome {
        bool ok = false;
        std::string reason;  // why the replay was refused
        int score = 0;       // the score the game played again came to
        int drops = 0;
        uint64_t ticks = 0;
        // With `keepStates`: the game's state after each drop, and at the end.
        nlohmann::ordered_json drops_states = nlohmann::ordered_json::array();
        nlohmann::ordered_json finalState;
    };

    struct Options {
        bool keepStates = false;
        // Makes the board's cosmetic effects too: a screenshot shows them, a dump counts them.
        bool effects = false;
        int width = 540;
        int height = 960;
        // Called where the play ends, with its last frame still in the world (a screenshot).
        std::function<void()> atEnd;
    };

    // Checks what can be checked without playing (versions, the first stretch), plays it and
    // compares the score it came to with the one the replay claims.
    static Outcome Play(const Replay& replay, const Options& options);
};
