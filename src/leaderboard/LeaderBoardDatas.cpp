/*
 * Turns reply text into records in two stages: ParseObject guards and parses the text, then small
 * readers copy the members out. The readers write only when a member has the expected kind, so
 * defaults survive otherwise. Structural gaps, such as an absent tab, make the whole parse return
 * null instead.
 */
#include "leaderboard/LeaderBoardDatas.h"

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::json;

// Counts brackets outside strings; the parser's own depth is not bounded.
bool ShallowEnough(const std::string& text) {
    // Depth 32 passes and the 33rd open bracket fails. Brackets inside strings are skipped, and an
    // escaped quote does not end a string, so a player name such as "[[" costs nothing.
    int depth = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > LeaderBoardDatas::MAX_DEPTH) return false;
        } else if (c == ']' || c == '}') {
            // Stray closers can take this below zero; the parser rejects such text at the first of
            // them.
            --depth;
        }
    }
    return true;
}

std::optional<Json> ParseObject(const std::string& text) {
    // The cheap size check comes first, then the scan, and both come before the parser sees the
    // text.
    if (text.size() > LeaderBoardDatas::MAX_REPLY_BYTES || !ShallowEnough(text)) return std::nullopt;
    // The last argument turns exceptions off: malformed text yields a discarded value, tested on
    // the next line.
    Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    return j;
}

void ReadInt(const Json& o, const char* key, int32_t& out) {
    auto it = o.find(key);
    if (it == o.end()) return;
    // Unsigned must be tested first, since the library counts unsigned numbers as integers too.
    // Read as signed, 18446744073709551615 would become -1; here it ends as 2147483647. Fractions
    // such as 5.0 match neither branch and leave out as it was.
    if (it->is_number_unsigned()) {
        out = static_cast<int32_t>(
            std::min<uint64_t>(it->get<uint64_t>(), std::numeric_limits<int32_t>::max()));
    } else if (it->is_number_integer()) {
        const int64_t v = it->get<int64_t>();
        out = static_cast<int32_t>(
            std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
    }
}

void ReadText(const Json& o, const char* key, std::string& out) {
    auto it = o.find(key);
    if (it != o.end() && it->is_string()) out = it->get<std::string>();
}

std::vector<LeaderBoardDatas::Player> ReadPlayers(const Json& list) {
    std::vector<LeaderBoardDatas::Player> out;
    if (!list.is_array()) return out;
    for (const Json& p : list) {
        // An entry that is not an object is dropped and the ones after it move up, while an object
        // without any known member still becomes a row of defaults.
        if (!p.is_object()) continue;
        LeaderBoardDatas::Player player;
        ReadText(p, "player_name", player.player_name);
        ReadInt(p, "score", player.score);
        ReadInt(p, "avt", player.avt);
        ReadInt(p, "rank", player.rank);
        ReadInt(p, "position", player.position);
        if (auto v = p.find("verified"); v != p.end() && v->is_boolean()) player.verified = v->get<bool>();
        out.push_back(std::move(player));
    }
    return out;
}

// False only when the tab is absent or not an object. A tab without a player list still succeeds,
// with no players.
bool ReadRank(const Json& ranks, const char* key, LeaderBoardDatas::Rank& out) {
    auto it = ranks.find(key);
    if (it == ranks.end() || !it->is_object()) return false;
    ReadInt(*it, "score", out.score);
    ReadInt(*it, "position", out.position);
    ReadInt(*it, "avt", out.avt);
    if (auto p = it->find("players"); p != it->end()) out.players = ReadPlayers(*p);
    return true;
}

}  // namespace

std::optional<LeaderBoardDatas::Data> LeaderBoardDatas::ParseData(const std::string& text) {
    std::optional<Json> j = ParseObject(text);
    if (!j) return std::nullopt;
    auto ranks = j->find("ranks");
    if (ranks == j->end() || !ranks->is_object()) return std::nullopt;
    Data data;
    ReadInt(*j, "status", data.status);
    ReadText(*j, "message", data.message);
    // All three tabs are required; a failure on a later one discards what was already read, so
    // callers never get a partly filled record.
    if (!ReadRank(*ranks, "rankday", data.ranks.rankday) ||
        !ReadRank(*ranks, "rankweek", data.ranks.rankweek) ||
        !ReadRank(*ranks, "rankall", data.ranks.rankall))
        return std::nullopt;
    return data;
}

std::optional<LeaderBoardDatas::DataMore> LeaderBoardDatas::ParseDataMore(const std::string& text) {
    std::optional<Json> j = ParseObject(text);
    if (!j) return std::nullopt;
    auto players = j->find("players");
    // Stricter than for a tab: the list must be there and be an array. An empty array is valid and
    // means a page without rows.
    if (players == j->end() || !players->is_array()) return std::nullopt;
    DataMore more;
    ReadInt(*j, "status", more.status);
    ReadText(*j, "message", more.message);
    more.players = ReadPlayers(*players);
    return more;
}
