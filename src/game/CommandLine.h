#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "config/GameType.h"

// What the executable was asked to do. Bad values do not stop the game: they are logged and
// the default is kept. Only a missing data or cache folder is an error (`errors`), since its
// default would be the player's own files.
struct CommandLine {
    bool headless = false;
    bool showFps = false;
    bool help = false;
    uint64_t seed = 0;
    bool seedGiven = false;
    int gameType = GameType::PLAIN_10;
    bool typeGiven = false;  // --type opens the board directly
    // --daily YYYY-MM-DD opens that UTC day's challenge (days since 1970-01-01).
    int64_t dailyDay = 0;
    bool dailyGiven = false;
    int width = 540;
    int height = 960;
    bool sizeGiven = false;  // --size wins over the remembered window size
    bool fullscreen = false;
    bool version = false;
    std::string scene;
    std::string script;
    std::string replay;      // a replay to play: headless with --dump, else in the window
    std::string replayLink;  // the same for the replay a link carries (#replay=...)
    std::string dump;
    std::string clip;       // headless with --replay: an animated WebP of the replay
    std::string clipRange;  // "A:B" seconds of the replay; the last seconds without it
    std::string screenshot;
    std::string gallery;
    std::string dataDir;
    std::string cacheDir;
    std::string assetsDir;
    double seconds = 0;  // headless run length without a script
    // --set KEY=VALUE, and the options that are settings under another name (--renderer).
    std::vector<std::pair<std::string, std::string>> settings;
    std::vector<std::string> warnings;
    std::vector<std::string> errors;

    static CommandLine Parse(const std::vector<std::string>& args);
    static const char* Usage();
};
