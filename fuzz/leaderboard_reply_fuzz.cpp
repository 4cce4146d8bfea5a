// The game's reading of leaderboard replies: no crash on any bytes, and a reply that is read
// keeps the bounds the screen relies on. The first byte picks the reply kind.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "leaderboard/LeaderBoardDatas.h"

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

void CheckPlayers(const std::vector<LeaderBoardDatas::Player>& players, size_t size) {
    // Every row came from at least a pair of braces in the text.
    Require(players.size() * 2 <= size);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const bool more = data[0] & 1;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (more) {
        if (auto page = LeaderBoardDatas::ParseDataMore(text)) {
            Require(text.size() <= LeaderBoardDatas::MAX_REPLY_BYTES);
            CheckPlayers(page->players, text.size());
        }
        return 0;
    }
    if (auto reply = LeaderBoardDatas::ParseData(text)) {
        Require(text.size() <= LeaderBoardDatas::MAX_REPLY_BYTES);
        for (const auto* tab : {&reply->ranks.rankday, &reply->ranks.rankweek, &reply->ranks.rankall})
            CheckPlayers(tab->players, text.size());
    }
    return 0;
}
