#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "replay/Replay.h"

// The replays kept in the data folder's replays/ (the last games, the best of each type and
// the saved ones), as the menu lists them: newest first, each game once, damaged files left out.
class ReplayLibrary {
public:
    static constexpr size_t MAX_LISTED = 8;

    struct Entry {
        std::string path;
        Replay header;  // the header only: the segments are read when it is watched
    };

    static std::vector<Entry> List(const std::string& folder, size_t most = MAX_LISTED);
    // "BIG 10×10 · 1473 · 2027-01-02 14:47 UTC": the type, the score and when it began (UTC,
    // whatever the machine's time zone).
    static std::string Describe(const Replay& header);
    static std::string TypeName(int gameType);
    static std::string UtcDate(int64_t seconds);
};
