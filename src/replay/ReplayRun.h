#pragma once
#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "replay/Replay.h"

// Plays a replay from its start in the board scene, headless: the one way the checker, the
// headless command line and the tests play one. The world steps in the rules' fixed ticks;
// nothing is drawn or heard, and the store lives in memory. Stops by itself: at most
// MAX_TICKS ticks in all, and SETTLE_TICKS past the tick where the replay says the game is
// at its end. Needs the assets folder to be set (eng::Resources) for the piece catalogue.
class ReplayRun {
public:
    static constexpr uint64_t MAX_TICKS = 4ull * 3600 * Replay::TICKS_PER_SECOND;
    static constexpr uint32_t SETTLE_TICKS = 30 * Replay::TICKS_PER_SECOND;
    // Each stretch's opening (the board built, the tray dealt) before its first tick.
    static constexpr uint32_t OPENING_TICKS = 20 * Replay::TICKS_PER_SECOND;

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
        int width = 540;
        int height = 960;
        // Called where the play ends, with its last frame still in the world (a screenshot).
        std::function<void()> atEnd;
    };

    // Checks what can be checked without playing (versions, the first stretch), plays it and
    // compares the score it came to with the one the replay claims.
    static Outcome Play(const Replay& replay, const Options& options);
    // Only what can be refused without playing; empty when nothing is wrong.
    static std::string RefusalBeforePlay(const Replay& replay);
};
