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
};
