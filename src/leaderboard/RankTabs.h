#pragma once
#include <array>
#include <optional>

#include "leaderboard/LeaderBoardDatas.h"

// Per tab (today, this week, all time) the ranks last received; empty until then. They live
// for the run: a scene change keeps them, the next run starts without them.
class RankTabs {
public:
    static std::array<std::optional<LeaderBoardDatas::Rank>, 3> listRanks;

    // Forgets them, as a new run would (tests).
    static void ResetForTests();
};
