#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lbserver {

// The one JSON line the replay checker prints: either the game it played again
// ({"ok":true,"type":8,"player":"dev-1","name":"Ann","score":1234,"daily":"","rules":1}) or why
// it would not ({"ok":false,"reason":"..."}). Members it does not know are skipped.
struct CheckerVerdict {
    static constexpr size_t MAX_TEXT_BYTES = 256;

    bool ok = false;
    std::string reason;  // when not ok
    int type = 0;        // the game type played
    std::string player;  // the device the replay was recorded on (ime)
    std::string name;    // the player's name when recorded
    int64_t score = 0;   // the final score played again
    std::string daily;   // the daily challenge's date, "" for a free game
    std::string seed;    // a daily game: the seed (16 hex digits) its first tray was dealt from
    int rules = 0;       // the rules version

    // None for anything but one such object (trailing white space allowed); `error` says why.
    static std::optional<CheckerVerdict> Parse(std::string_view line, std::string& error);
};

}  // namespace lbserver
