#pragma once
#include <cstdint>
#include <string>

#include "replay/Replay.h"

// Watching a replay in the board scene, in the window, the browser or headless. The game is
// played again in the rules' fixed ticks at 1x, 2x or 4x the recorded pace, or held; a jump
// to any point plays the game again from its start in one frame (a jump forward plays on
// from where it is), without sound or drawing on the way. While watching, the replay is the
// board's only input, the player's own store is left alone (a store in memory stands in) and
// nothing is recorded. Main thread only.
class PlaybackController {
public:
    static constexpr int SPEEDS[] = {1, 2, 4};
    static constexpr const char* SCENE = "GamePlay";

    // Sets up the game for the replay and asks for the board scene (loaded at the end of the
    // frame, or at once outside one). False with a reason for a replay that cannot be played.
    // `returnScene` is where Close goes; without `controls` the board shows no playback bar
    // (a clip's pictures).
    static bool Open(const Replay& replay, std::string& error, const std::string& returnScene = "Menu",
                     bool controls = true);
    static bool Watching();
    static bool ShowsControls();
    // Back to `returnScene` with the player's own store.
    static void Close();

    static void SetPaused(bool paused);
    static bool Paused();
    static void SetSpeed(int speed);
    static int Speed();
    // The next speed of SPEEDS, after the last the first.
    static void NextSpeed();

    // Where the game is, in the replay's ticks (openings of the board take none), and how
    // many the replay has.
    static uint64_t Position();
    static uint64_t Length();
    // Every decision of the replay has been played (the game-over screen may still be opening).
    static bool AtEnd();
    // Jumps to the first frame at or after `tick` (at or past Length(): to where the last
    // decision has been played); done by the next frame.
    static void SeekTo(uint64_t tick);
    static bool Seeking();
    // The replay stopped because the game played again left it (with the reason).
    static bool Failed();
    static const std::string& Error();

    static const Replay& Current();
    // Keeps the replay watched in the data folder's replays/ under a name of its own; the
    // path, or empty with the reason.
    static std::string Save(std::string& error);
    // A file name for a replay started at `startTime` (UTC seconds): saved-<type>-<UTC time>.mwr.
    static std::string SaveName(const Replay& replay);

private:
    // Before each fixed step: the board opened again for the next stretch, the decisions
    // due between frames. False ends the frame's steps (a jump has arrived).
    static bool BeforeStep();
    static void Restart();
    static void LoadBoard();
    static void ApplyPace();
};
