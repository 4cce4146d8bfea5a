/*
 * Fills one reusable row object from a data record, either as a caption or as a player. Since the
 * same object serves different records in turn, each call sets the visibility of all its parts
 * anew. Widgets the row lacks are skipped.
 */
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
    // A recycled row may have been the other kind.
    const bool heading = itemData.mHeading;
    // The face is made transparent rather than deactivated, so its object stays active under a
    // caption.
    if (mFace) mFace->SetColor(heading ? eng::Color::Clear() : eng::Color::White());
    if (mHeading) mHeading->SetText(heading ? itemData.mName : "");
    Show(mHeading, heading);
    Show(mNameText, !heading);
    Show(mScore, !heading);
    if (heading) {
        Show(mIcon, false);
        Show(mSTT, false);
        Show(mVerified, false);
        return;
    }
    // An explicit place wins over the index: yesterday's first row at index 6 has place 0, so it
    // shows the first icon and not the number 7.
    const int place = itemData.mPlace >= 0 ? itemData.mPlace : itemIndex;
    if (mSTT) mSTT->SetText(std::to_string(place + 1));
    const bool podium = place >= 0 && place < PODIUM_ROWS;
    if (podium && mIcon) {
        mIcon->SetSprite(itemData.mIcon);
        // Follows SetSprite because the native size comes from the sprite just set.
        mIcon->SetNativeSize();
    }
    Show(mIcon, podium);
    Show(mSTT, !podium);
    // Set for every player row, or a row that last showed a podium place would stay gold.
    const eng::Color ink = podium ? GOLD : WHITE;
    Paint(mNameText, ink);
    Paint(mScore, ink);
    if (mNameText) mNameText->SetText(itemData.mName);
    if (mScore) mScore->SetText(std::to_string(itemData.mScore));
    Show(mVerified, itemData.mVerified);
}
