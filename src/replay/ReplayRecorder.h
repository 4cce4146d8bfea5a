#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "replay/Replay.h"

// Records the game being played. The game controller calls it where a stretch of play begins
// and where a decision takes effect; ticks count the world's steps since that beginning.
// The replay is kept in the store beside the saved game, under the game's key plus "_replay",
// and flushed with it: a game that is killed and resumed keeps one replay; a finished or abandoned game goes
// to the last games (replays/last-<k>.mwr, the newest LAST_KEPT) and, when it beats it, to the best game of
// its type (replays/best-<type>.mwr). Main thread only.
class ReplayRecorder {
public:
    static constexpr int LAST_KEPT = 10;

    // What the rules carry into the stretch besides the board (see Replay::StartFlag).
    struct StartState {
        bool boardHadCells = false;
        bool tipShown = false;
        bool allowHard = true;
        bool haveHard = false;
        bool rateAllowed = false;
        bool tutorial = false;
        int rocketRatio = 5;
    };

    // Off while a replay is played back: nothing is recorded or written.
    static void SetEnabled(bool enabled);
    static bool Enabled();

    // A new game (OPENING, PLAY_AGAIN, RESTART) or the saved game resumed (RESUMED), right
    // before the rules draw its first random number. An abandoned game still recording is
    // filed among the last games first.
    static void Begin(Replay::Start start, const StartState& state, int score);
    // Taken between two frames, an event is kept with the next frame's tick, to act before it.
    static void Record(Replay::Kind kind, int a = 0, int b = 0, int c = 0);
    // The developer keys change the game outside its rules.
    static void MarkDeveloper();
    static void SetScore(int score);
    // The saved game is about to be written and flushed: the replay goes beside it.
    static void Saved(int score);
    // The saved game was deleted: its replay goes with it (the game itself stays recorded).
    static void DropStored();
    // The saved game was deleted without an ending (a new game will follow).
    static void Abandon();
    // The game-over screen opened.
    static void Finished(int score);

    // Called after each recorded drop has run its course in the controller (tests and the
    // window's trace compare the game drop by drop with its replay).
    static void SetDropObserver(std::function<void()> observer);
    static void DropMade();

    static bool Recording();
    static const Replay& Current();
    static uint32_t Tick();

    static std::string Folder();
    // The store's key of the replay of the saved game.
    static std::string StoredKey();
    static std::string LastPath(int k);
    static std::string BestPath(int gameType);

    // Tests start from nothing.
    static void ResetForTests();

private:
    static void File(bool finished);
    static void KeepAsLast();
    static void KeepIfBest();
};
