/*
 * Checks that the tip of a game type opens once per installation and then stays away. Opening a
 * game shows the tip and records it as seen, closing it clears the popup number after a short
 * animation, and NextRun imitates a restart by reloading the stored flags. The tests need NextRun
 * before each game is opened, since the decision depends on the static flags in Data.
 */
#include "engine/ui/Graphic.h"
#include "game/screens/ScreensFixture.h"
#include "screens/TipController.h"

namespace {

class TipTest : public ScreensFixture {
protected:
    bool TipShown() { return TipController::instance->frame->activeSelf(); }
    // A later run of the game on the same installation.
    void NextRun() {
        // The loaded store is dropped first, so that InitStatic fills the flags from the file and
        // not from memory.
        Restart();
        Data::InitStatic();
    }
};

TEST_F(TipTest, TheTipOpensOncePerInstallationAndGameType) {
    struct Case {
        int type;
        bool hasTip;
        const char* picture;
        const char* text;
    };
    for (Case c : {Case{9, true, "Sprites/tip_time", "Sprites/tip_text_time"},
                   Case{11, true, "Sprites/tip_bomb", "Sprites/tip_text_bomb"}, Case{8, false, "", ""},
                   Case{10, false, "", ""}}) {
        SCOPED_TRACE(c.type);
        NextRun();
        OpenGame(c.type);
        EXPECT_EQ(TipShown(), c.hasTip);
        EXPECT_EQ(Data::idPopup, c.hasTip ? 11 : 0);
        if (!c.hasTip) continue;
        EXPECT_EQ(TipController::instance->icon->sprite()->name, c.picture);
        EXPECT_EQ(TipController::instance->txt->sprite()->name, c.text);
        EXPECT_TRUE(TipController::instance->blackImage->enabled);
        TipController::instance->SetActive(false);
        // One frame beyond the 0.4 s closing time, so that the step which hides the tip has run.
        Run(0.4f + FRAME);
        EXPECT_FALSE(TipShown());
        EXPECT_FALSE(TipController::instance->blackImage->enabled);
        EXPECT_EQ(Data::idPopup, 0);

        NextRun();
        OpenGame(c.type);
        EXPECT_FALSE(TipShown()) << "seen once on this installation";
    }
    NextRun();
    EXPECT_TRUE(Data::isTipTime);
    EXPECT_TRUE(Data::isTipBoomb);
}

TEST_F(TipTest, EachTypeRemembersOnlyItsOwnTip) {
    NextRun();
    OpenGame(11);
    ASSERT_TRUE(TipShown());
    NextRun();
    EXPECT_TRUE(Data::isTipBoomb);
    EXPECT_FALSE(Data::isTipTime);
    OpenGame(9);
    EXPECT_TRUE(TipShown());
}

}  // namespace
