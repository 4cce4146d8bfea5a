#pragma once
#include <string>

namespace eng {
struct Sprite;
}

// One row of the leaderboard list.
struct LeaderBoardItemData {
    int mId = 0;
    const eng::Sprite* mIcon = nullptr;
    std::string mName;
    int mScore = 0;
    bool mVerified = false;
    // Its number in its own list (yesterday's under today's); -1: from its row index.
    int mPlace = -1;
    // A caption between two lists, not a player.
    bool mHeading = false;
};
