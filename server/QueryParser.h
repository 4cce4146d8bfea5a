#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "LeaderboardRequest.h"

namespace lbserver {

// Bounds of what a request may carry. Anything outside them is answered with 400.
struct QueryLimits {
    static constexpr size_t MAX_QUERY_BYTES = 4096;
    static constexpr size_t MAX_PARAMS = 32;
    static constexpr size_t MAX_IME_BYTES = 128;
    static constexpr size_t MAX_NAME_GAME_BYTES = 64;
    static constexpr size_t MAX_MODE_GAME_BYTES = 32;
    static constexpr size_t MAX_NAME_BYTES_SENT = 512;  // before cleaning
    static constexpr size_t MAX_NAME_CHARS = 24;        // after cleaning, in code points
    static constexpr int64_t MAX_SCORE = 2147483647;    // replies carry 32-bit scores
    static constexpr int MAX_AVT = 1000;
    static constexpr int MAX_TAKE = 50;
    static constexpr int MAX_PAGE = 10000;
    static constexpr int MAX_AROUND = 50;
};

struct QueryParseResult {
    std::optional<LeaderboardRequest> request;
    std::string error;  // why the request was refused, when it was
};

// Splits a raw query string ("a=1&b=x%20y") into decoded values. Refuses bad percent escapes,
// repeated names and too many or too long parameters.
std::optional<std::map<std::string, std::string>> SplitQuery(std::string_view raw, std::string& error);

// Decodes one query value: %XX escapes and '+' for a space. None for a malformed escape.
std::optional<std::string> PercentDecode(std::string_view text);

// The name as shown to other players: valid UTF-8 only (none otherwise), control and
// direction-changing characters removed, outer spaces trimmed, cut to MAX_NAME_CHARS.
std::optional<std::string> CleanPlayerName(std::string_view utf8);

// Checks every parameter the path takes and fills the request.
QueryParseResult ParseLeaderboardQuery(RequestKind kind, std::string_view rawQuery);

}  // namespace lbserver
