#pragma once
#include <string>

#include "replay/Replay.h"

// The command line's replays: `--headless --replay FILE [--dump OUT]` plays one and writes
// the state (the headless dump, with the replay's outcome and the state after each drop);
// `--replay FILE` in the window opens the board with the replay as its only input.
class ReplayCommand {
public:
    // Exit code: 0 played to the score it claims, 2 refused or unreadable, 1 no dump written.
    // With `screenshotPath`, a PNG of where the play ended.
    static int RunHeadless(const std::string& path, const std::string& dumpPath,
                           const std::string& screenshotPath = "");
    // The same for the replay a link carries (`--replay-link TEXT`).
    static int RunLinkHeadless(const std::string& link, const std::string& dumpPath,
                               const std::string& screenshotPath = "");
    // Sets the game up to play the replay in the board scene that opens next: its type, a
    // store in memory (the player's own saved game is left alone), no recording. False, with
    // the reason logged, when the file is not a replay.
    static bool StartInWindow(const std::string& path);
    // Setting "replay_trace": each recorded drop appends the game's state (one JSON line) to
    // the file, for the tests that hold a game played in the window against its replay.
    static void TraceDrops(const std::string& path);
    // The same for the drops of a replay being watched (the browser's page test).
    static void TraceWatchedDrops(const std::string& path);

private:
    static int PlayHeadless(const Replay& replay, const std::string& path, const std::string& dumpPath,
                            const std::string& screenshotPath);
};
