#pragma once
#include <string>
#include <string_view>

#include "replay/Replay.h"

// A replay to watch that comes from outside the game: a link that carries it (`#replay=...`)
// or a file the player picked. Either is checked as every replay we read is; what is wrong
// comes back as a sentence the player can read, and nothing in the text can crash the game.
class ReplaySource {
public:
    // Where the browser's page writes a file the player picked before asking to watch it.
    static constexpr const char* PICKED_PATH = "/cache/picked.mwr";

    static bool FromLink(std::string_view text, Replay& out, std::string& error);
    static bool FromFile(const std::string& path, Replay& out, std::string& error);
    // The board watching the replay of the link or the file; false with the reason.
    static bool WatchLink(std::string_view text, std::string& error);
    static bool WatchFile(const std::string& path, std::string& error);
    // Tells the player the replay could not be opened: the page shows it in the browser (with
    // a way to pick the replay's file instead); elsewhere it goes to the log.
    static void Report(const std::string& error);
};
