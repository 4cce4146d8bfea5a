#include "leaderboard/LeaderBoardItem.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "leaderboard/LeaderBoardItemData.h"

namespace {

// The podium rows show their icon instead of their number.
constexpr int PODIUM_ROWS = 3;

void Show(eng::Component* c, bool visible) {
    if (c) c->gameObject()->SetActive(visible);
}

void Paint(eng::Text* t, eng::Color c) {
    if (t) t->SetColor(c);
}

}  // namespace

void LeaderBoardItem::Init() {
    gameObject()->SetActive(true);
}

void LeaderBoardItem::SetItemData(const LeaderBoardItemData& itemData, int itemIndex) {
    mItemDataIndex = itemIndex;
    if (mSTT) mSTT->SetText(std::to_string(itemIndex + 1));
    const bool podium = itemIndex >= 0 && itemIndex < PODIUM_ROWS;
    if (podium && mIcon) {
        mIcon->SetSprite(itemData.mIcon);
        mIcon->SetNativeSize();
    }
    Show(mIcon, podium);
    Show(mSTT, !podium);
    const eng::Color ink = podium ? GOLD : WHITE;
    Paint(mNameText, ink);
    Paint(mScore, ink);
    if (mNameText) mNameText->SetText(itemData.mName);
    if (mScore) mScore->SetText(std::to_string(itemData.mScore));
    Show(mVerified, itemData.mVerified);
}
