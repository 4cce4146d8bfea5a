#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {
class Image;
class Text;
}  // namespace eng
struct LeaderBoardItemData;

// The view of one player row: its number (or the icon of rows 1 to 3), name and score, and a
// mark after the score when the server checked it by playing the game's replay again; or of a
// caption between two lists.
class LeaderBoardItem : public eng::Component {
public:
    static constexpr eng::Color GOLD = eng::Color::FromBytes(244, 201, 0, 255);
    static constexpr eng::Color WHITE = eng::Color::FromBytes(255, 255, 255, 255);
    static constexpr eng::Color VERIFIED_GREEN = eng::Color::FromBytes(96, 220, 120, 255);
    static inline const std::string VERIFIED_MARK = "\u2713";

    eng::Text* mSTT = nullptr;
    eng::Text* mNameText = nullptr;
    eng::Text* mScore = nullptr;
    eng::Image* mIcon = nullptr;
    eng::Text* mVerified = nullptr;
    // The row's face, and the caption a heading row shows instead of a player.
    eng::Image* mFace = nullptr;
    eng::Text* mHeading = nullptr;
    int mItemDataIndex = -1;

    void Init();
    void SetItemData(const LeaderBoardItemData& itemData, int itemIndex);
};
