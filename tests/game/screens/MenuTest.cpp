/*
 * Plays the menu from its entrance to the start of a game and back, on the real scenes with
 * simulated time. Much of it depends on when things happen: the tests stop the clock just before
 * and just after a step of an animation to pin its start and end. Others follow a tap through to
 * the loaded board, the stored settings, the clipboard or the opened address. The last one repeats
 * the round trip and compares object counts.
 */
#include <filesystem>

#include "audio/MusicManager.h"
#include "audio/PoolsSound.h"
#include "engine/ui/RectTransform.h"
#include "game/Manager.h"
#include "game/screens/ScreensFixture.h"
#include "platform/AdsController.h"
#include "screens/GamePlayUI.h"
#include "screens/Menu.h"
#include "screens/Setting.h"
#include "screens/Share.h"

namespace {

class MenuTest : public ScreensFixture {
protected:
    // Looked up at each call because a scene load replaces the menu; it may be used only while the
    // menu scene is loaded.
    Menu& menu() { return *Menu::instance; }
    // The menu built and awake, its first frame not yet run.
    void BuildMenu() { host.LoadScene("Menu"); }
    static bool Shown(const eng::RectTransform* rt) { return rt->gameObject()->activeSelf(); }
};

TEST_F(MenuTest, ANewPlayerSeesOnlyTheEightByEightTileInTheMiddle) {
    struct Case {
        int countHelp;
        bool allTypes;
        eng::Vector2 tile88;
    };
    for (Case c : {Case{0, false, {0, 290}}, Case{1, true, {-155, 435}}, Case{4, true, {-155, 435}}}) {
        BuildMenu();
        // Set after the menu is built but before its first frame, so the layout has to follow the
        // value found once frames run.
        Data::countHelp = c.countHelp;
        Run(2.0f);
        SCOPED_TRACE(c.countHelp);
        EXPECT_TRUE(Shown(menu().button88));
        EXPECT_FLOAT_EQ(ScaleOf(menu().button88), 1);
        EXPECT_EQ(menu().button88->anchoredPosition.x, c.tile88.x);
        EXPECT_EQ(menu().button88->anchoredPosition.y, c.tile88.y);
        for (eng::RectTransform* other : {menu().button1010, menu().buttonBomb, menu().buttonRotate})
            EXPECT_EQ(Shown(other), c.allTypes) << other->gameObject()->name;
        if (c.allTypes) {
            EXPECT_FLOAT_EQ(menu().buttonBomb->anchoredPosition.x, -155);
            EXPECT_FLOAT_EQ(menu().buttonRotate->anchoredPosition.x, 155);
        }
    }
}

TEST_F(MenuTest, AFirstStartOffersOnlyTheEightByEightBoardAndItOpensTheTutorial) {
    // Without the stored key the next start counts as a first one, and countHelp is read back as
    // 0.
    Utilities::PlayerPrefs::DeleteKey(Data::KEY_HELP);
    Utilities::PlayerPrefs::Flush();
    Restart();
    OpenMenu();
    EXPECT_EQ(Data::countHelp, 0);
    for (eng::RectTransform* other : {menu().button1010, menu().buttonBomb, menu().buttonRotate})
        EXPECT_FALSE(Shown(other)) << other->gameObject()->name;
    EXPECT_EQ(menu().button88->anchoredPosition.y, 290);
    Tap(menu().button88->gameObject());
    // Two seconds cover the menu's exit and the scene change; the rest lets the tutorial's first
    // step bring in its hand.
    Run(2.0f + Manager::FirstStepDelay() + 0.7f);
    ASSERT_EQ(eng::World::ActiveSceneName(), "GamePlay");
    EXPECT_EQ(Data::idTypeGame, 8);
    EXPECT_EQ(Data::countHelp, 0);
    EXPECT_TRUE(Manager::instance->guideHand.hand->gameObject()->activeSelf());
    // The tutorial deals a single piece, where a normal game deals three.
    EXPECT_EQ(Manager::instance->LiveBlocks().size(), 1u);

    // Once the tutorial is stored as finished, the next start offers every board, no hand.
    Utilities::PlayerPrefs::SetInt(Data::KEY_HELP, 4);
    Utilities::PlayerPrefs::Flush();
    Restart();
    OpenMenu();
    for (eng::RectTransform* b : {menu().button88, menu().button1010, menu().buttonBomb, menu().buttonRotate})
        EXPECT_TRUE(Shown(b)) << b->gameObject()->name;
    Tap(menu().button88->gameObject());
    Run(2.0f + Manager::FirstStepDelay() + 0.7f);
    EXPECT_FALSE(Manager::instance->guideHand.hand->gameObject()->activeSelf());
    EXPECT_EQ(Manager::instance->LiveBlocks().size(), 3u);
}

TEST_F(MenuTest, TheEntranceBringsEveryPartToItsPlace) {
    BuildMenu();
    // At 0.25 s the title, which starts at 0.3 s, must not have begun.
    Run(0.25f);
    EXPECT_FLOAT_EQ(ScaleOf(menu().title), 0) << "the title waits 0.3 s";
    EXPECT_FLOAT_EQ(ScaleOf(menu().buttonSetting), 0);
    // Now 1.55 s in, between the 1.4 s and 1.7 s of the settings button, so the other parts are in
    // place while it is still growing. The next wait goes to 1.75 s, past its end.
    Run(1.3f);
    EXPECT_FLOAT_EQ(menu().top->anchoredPosition.y, -160);
    EXPECT_FLOAT_EQ(menu().bottom->anchoredPosition.y, 0);
    EXPECT_FLOAT_EQ(menu().character->anchoredPosition.y, 0);
    for (eng::RectTransform* rt : {menu().title, menu().button88, menu().button1010, menu().buttonBomb,
                                   menu().buttonRotate, menu().buttonRate, menu().buttonShare})
        EXPECT_FLOAT_EQ(ScaleOf(rt), 1) << rt->gameObject()->name;
    EXPECT_NE(ScaleOf(menu().buttonSetting), 1) << "the settings button is the last, from 1.4 s to 1.7 s";
    Run(0.2f);
    EXPECT_FLOAT_EQ(ScaleOf(menu().buttonSetting), 1);
}

TEST_F(MenuTest, TwoQuickTapsOnGameTypesStartOneGameOfTheFirstType) {
    OpenMenu();
    // Both points are taken before the first tap, because that tap starts the exit, which moves
    // and shrinks the tiles.
    const eng::Vector2 bomb = ScreenPointOf(menu().buttonBomb->gameObject());
    const eng::Vector2 big = ScreenPointOf(menu().button1010->gameObject());
    eng::AudioDevice::ClearPlayed();
    TapAt(bomb);
    TapAt(big);
    // Type 11 is played on an 8 × 8 board. Had the second tap counted, the type would be 10 and
    // the board 10 × 10.
    EXPECT_EQ(Data::idTypeGame, 11);
    EXPECT_EQ(Data::MATRIX_N, 8);
    EXPECT_EQ(Data::KEY_BEST_SCORE, "BEST0808B");
    EXPECT_EQ(Count("btn"), 1);
    EXPECT_FLOAT_EQ(VolumeOf("btn"), 0.6f);
    // The flag is down while the exit plays, and stays so until the scene changes.
    EXPECT_FALSE(menu().isEndEffect);
    Run(2.0f);
    EXPECT_EQ(eng::World::ActiveSceneName(), "GamePlay");
    EXPECT_EQ(Data::idTypeGame, 11);
}

TEST_F(MenuTest, TheBoardLoadsWhenTheFadeThatStartsAfterOnePointFourSecondsEnds) {
    OpenMenu();
    menu().GotoGame(10);
    eng::GameObject* fade = menu().blackIn->gameObject();
    // The waits add up to 1.38, 1.42, 1.82 and 1.94 s. The fade must start between the first two,
    // and the board must load between the last two, once the fade is done.
    Run(1.38f);
    EXPECT_FALSE(fade->activeSelf());
    Run(0.04f);
    EXPECT_TRUE(fade->activeSelf());
    Run(0.4f);
    EXPECT_EQ(eng::World::ActiveSceneName(), "Menu");
    EXPECT_LT(menu().blackIn->color().a, 1);
    Run(0.12f);
    EXPECT_EQ(eng::World::ActiveSceneName(), "GamePlay");
    EXPECT_EQ(Data::MATRIX_N, 10);
}

TEST_F(MenuTest, TheExitPutsEveryButtonAwayAndTheCharacterOffTheScreen) {
    OpenMenu();
    menu().GotoGame(8);
    // Late enough for the exit to be finished, yet before the fade ends and the menu is replaced
    // by the board.
    Run(1.45f);
    for (eng::RectTransform* rt : {menu().button88, menu().button1010, menu().buttonBomb, menu().buttonRotate,
                                   menu().buttonRate, menu().buttonShare, menu().buttonSetting, menu().title})
        EXPECT_NEAR(ScaleOf(rt), 0, 1e-4) << rt->gameObject()->name;
    // The two lower tiles leave outwards by 200 from their places at -155 and 155.
    EXPECT_FLOAT_EQ(menu().buttonBomb->anchoredPosition.x, -355);
    EXPECT_FLOAT_EQ(menu().buttonRotate->anchoredPosition.x, 355);
    EXPECT_FLOAT_EQ(menu().character->anchoredPosition.x, 700);
    EXPECT_FLOAT_EQ(menu().character->anchoredPosition.y, -315);
    EXPECT_FLOAT_EQ(ScaleOf(menu().character), 2);
}

TEST_F(MenuTest, TheRateButtonStopsThePromptForGoodBeforeTheStorePageOpens) {
    OpenMenu();
    Tap(menu().buttonRate->gameObject());
    ASSERT_EQ(eng::Services::OpenedUrls().size(), 1u);
    EXPECT_EQ(eng::Services::OpenedUrls()[0], Data::LINK_RATE());
    EXPECT_FALSE(Data::ALLOW_RATE);
    Restart();
    // The fallback is true, so false can only be a value that was stored before the restart.
    EXPECT_FALSE(Utilities::PlayerPrefs::GetBool(Data::KEY_ALLOW_RATE, true));
}

TEST_F(MenuTest, SharingFromTheMenuCopiesTheLinkAndAttachesNoPicture) {
    OpenMenu();
    Tap(menu().buttonShare->gameObject());
    host.Frame(FRAME);
    EXPECT_EQ(eng::Services::GetClipboardText(), "Mirrowen\n" + Data::LINK_SHARE());
    // No picture file may exist, since the menu shares the link alone.
    EXPECT_FALSE(std::filesystem::exists(Share::ImagePath()));
    ASSERT_TRUE(Share::instance->noticeRoot->activeSelf());
    EXPECT_EQ(Share::instance->notice->text(), "Link copied to the clipboard");
    Run(Share::NOTICE_SECONDS + Share::NOTICE_FADE_SECONDS + 0.1f);
    EXPECT_FALSE(Share::instance->noticeRoot->activeSelf());
}

TEST_F(MenuTest, AShareNoticeGoesAwayOnTimeEvenWhenAGameStartsMeanwhile) {
    OpenMenu();
    menu().ShareClick();
    host.Frame(FRAME);
    menu().GotoGame(8);  // stops every running animation
    Run(2.0f);
    ASSERT_EQ(eng::World::ActiveSceneName(), "GamePlay");
    EXPECT_TRUE(Share::instance->noticeRoot->activeSelf()) << "over the next scene";
    // The 2 s already spent are taken off, so the whole wait is the notice's normal life plus the
    // one frame after the click. A notice held up by the scene change would still be there.
    Run(Share::NOTICE_SECONDS + Share::NOTICE_FADE_SECONDS - 2.0f);
    EXPECT_FALSE(Share::instance->noticeRoot->activeSelf());
}

TEST_F(MenuTest, TheSettingsButtonOpensTheDialogAndTheMusicStarts) {
    OpenMenu();
    ASSERT_TRUE(MusicManager::instance);
    EXPECT_TRUE(MusicManager::instance->IsPlaying(MusicManager::instance->audioSourceBG));
    Tap(menu().buttonSetting->gameObject());
    EXPECT_EQ(Data::idPopup, 1);
    EXPECT_TRUE(Setting::instance->frame->activeSelf());
    EXPECT_TRUE(Setting::instance->blackImage->enabled);
}

// Objects kept for the whole run exist once, however often the player goes to a game and back.
TEST_F(MenuTest, GoingToAGameAndHomeAgainLeavesNothingBehind) {
    OpenMenu();
    std::vector<size_t> counts;
    for (int round = 0; round < 3; ++round) {
        // The rounds go to the 8, 10 and 8 boards, so the equal counts below also show that board
        // size leaves no trace.
        menu().GotoGame(round % 2 ? 10 : 8);
        Run(2.0f);
        ASSERT_EQ(eng::World::ActiveSceneName(), "GamePlay");
        // The settings button does nothing while an effect plays, so the opening of the board is
        // waited out first.
        Run(Manager::FirstStepDelay() + 0.7f);
        GamePlayUI::instance->SettingClick();
        Run(0.5f);
        Setting::instance->HomeButton();
        Run(0.6f);
        ASSERT_EQ(eng::World::ActiveSceneName(), "Menu");
        // Lets the entrance finish, so that each count is taken with the menu at rest and the next
        // game can be started.
        Run(2.0f);
        counts.push_back(eng::World::ObjectCount());
        EXPECT_EQ(eng::World::FindObjectsOfType<Share>().size(), 1u);
        EXPECT_EQ(eng::World::FindObjectsOfType<AdsController>().size(), 1u);
        EXPECT_EQ(eng::World::FindObjectsOfType<MusicManager>().size(), 1u);
        EXPECT_EQ(eng::World::FindObjectsOfType<PoolsSound>().size(), 1u);
    }
    // The first return is the baseline: the menu before any game is not compared.
    EXPECT_EQ(counts[0], counts[1]);
    EXPECT_EQ(counts[1], counts[2]);
}

}  // namespace
