// The leaderboard server's query parsing and checking: no crash, and whatever is accepted keeps
// the bounds the replies and the store rely on. The first byte picks the path.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "Periods.h"
#include "QueryParser.h"

namespace {

using lbserver::QueryLimits;

void Require(bool condition) {
    if (!condition) std::abort();
}

// Counts code points of text already known to be clean UTF-8, refusing control characters.
size_t CleanCodePoints(const std::string& text) {
    size_t count = 0;
    for (unsigned char c : text) {
        Require(c >= 0x20 && c != 0x7F);
        if ((c & 0xC0) != 0x80) ++count;
    }
    return count;
}

void CheckAccepted(const lbserver::LeaderboardRequest& r) {
    Require(!r.ime.empty() && r.ime.size() <= QueryLimits::MAX_IME_BYTES);
    Require(!r.nameGame.empty() && r.nameGame.size() <= QueryLimits::MAX_NAME_GAME_BYTES);
    Require(r.score >= 0 && r.score <= QueryLimits::MAX_SCORE);
    Require(r.take >= 1 && r.take <= QueryLimits::MAX_TAKE);
    Require(r.page >= 0 && r.page <= QueryLimits::MAX_PAGE);
    Require(r.type >= 0 && r.type <= 2);
    Require(r.avt >= 0 && r.avt <= QueryLimits::MAX_AVT);
    Require(CleanCodePoints(r.playerName) <= QueryLimits::MAX_NAME_CHARS);
    Require(r.playerName.empty() || (r.playerName.front() != ' ' && r.playerName.back() != ' '));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    auto kind = static_cast<lbserver::RequestKind>(data[0] % 4);
    std::string_view query(reinterpret_cast<const char*>(data + 1), size - 1);
    lbserver::QueryParseResult result = lbserver::ParseLeaderboardQuery(kind, query);
    Require(result.request.has_value() == result.error.empty());
    if (result.request) CheckAccepted(*result.request);
    if (std::optional<std::string> name = lbserver::CleanPlayerName(query)) {
        Require(CleanCodePoints(*name) <= QueryLimits::MAX_NAME_CHARS);
    }
    if (std::optional<int64_t> t = lbserver::ParseUtcTime(query)) {
        Require(*t >= 0);
        Require(!lbserver::PeriodsAt(*t)[0].key.empty());
    }
    return 0;
}
