#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace lbserver {

enum class RequestKind {
    SendScore,   // "send_score": records the score
    ThreeTab,    // "get_send_score_three_tab": records the score, answers the first page of every period
    MoreRank,    // "get_more_rank": one page of one period
    SendReplay,  // "send_replay": records the score once the replay in the body has been played again
};

// What a request asks for, after every parameter has been checked.
struct LeaderboardRequest {
    RequestKind kind = RequestKind::SendScore;
    std::string ime;         // the player: one device
    std::string nameGame;    // the leaderboard
    std::string modeGame;    // checked, not used
    std::string playerName;  // cleaned; empty when not sent
    bool hasScore = false;
    int64_t score = 0;
    bool hasAvt = false;
    int avt = 0;
    int take = 10;
    int page = 0;
    int type = 0;           // period of get_more_rank: 0 today, 1 this week, 2 all time
    int around = 4;         // checked, not used: rows are numbered by the game from their place in the list
    bool verified = false;  // the score came with a replay that played again to it
    std::string daily;      // the daily board: the date its verified replay was the challenge of
};

// One row of a period, best first.
struct PlayerRow {
    std::string ime;
    std::string playerName;
    int64_t score = 0;
    int avt = 0;
    int64_t rank = 0;       // 1 = best
    bool verified = false;  // this score's replay was played again
};

class RowPage;

// One period as seen by one player: their own score and place (0 and 0 when they have none yet)
// and a page of rows (none: an empty page), which may be shared with other readers.
struct TabResult {
    int64_t score = 0;
    int64_t position = 0;
    int avt = 0;
    std::shared_ptr<const RowPage> page;
};

}  // namespace lbserver
