/*
 * Holds the ranks of each tab; a reset empties all three together.
 */
#include "leaderboard/RankTabs.h"

std::array<std::optional<LeaderBoardDatas::Rank>, 3> RankTabs::listRanks;

void RankTabs::ResetForTests() {
    listRanks = {};
}
