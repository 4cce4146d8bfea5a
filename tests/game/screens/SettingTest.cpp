/*
 * Exercises the settings dialog inside the real menu and game scenes: its stored switches, its pop
 * animation, the conditions under which the bar button opens it, and what its buttons do. A test
 * loads a scene through the fixture, opens the dialog, then taps a child of its frame or calls a
 * handler directly, and lets time run where the dialog animates. The dialog, the bar and the game
 * share state through static fields of Data such as isPauseGame, isPlayEffect and idPopup, which
 * the tests read and in places set.
 */
#include "audio/MusicManager.h"
#include "game/screens/ScreensFixture.h"
#include "screens/GamePlayUI.h"
#include "screens/Menu.h"
#include "screens/Setting.h"

namespace {

class SettingTest : public ScreensFixture {
protected:
    // Looked up on each call and not kept, because a test may load another scene in between. A
    // scene that holds the dialog must be open, as the pointer is not checked.
    Setting& setting() { return *Setting::instance; }
    bool SettingsShown() { return setting().frame->activeSelf(); }
    eng::GameObject* Button(const std::string& name) { return Child(setting().frame, name); }
    // Also false when there is no MusicManager, so a test has to see true first before false can
    // mean paused.
    bool BackgroundMusicPlaying() {
        MusicManager* m = MusicManager::instance.Get();
        return m && m->IsPlaying(m->audioSourceBG);
    }
};

TEST_F(SettingTest, TheSwitchesAreStoredAndReadBackOnTheNextRun) {
    struct Switch {
        const char* button;
        std::string key;
        int* value;
        // Points at the live static value, while offMark is a member pointer that is applied to
        // whichever dialog exists after a scene load.
        eng::Image* Setting::*offMark;
    };
    const Switch switches[] = {{"ButtonSound", Data::KEY_SOUND, &Data::isSound, &Setting::sprSoundOff},
                               {"ButtonMusic", Data::KEY_MUSIC, &Data::isMusic, &Setting::sprMusicOff}};
    for (const Switch& s : switches) {
        SCOPED_TRACE(s.button);
        OpenMenu();
        Menu::instance->SettingClick();
        Run(0.5f);
        eng::Image* mark = setting().*s.offMark;
        EXPECT_EQ(*s.value, 1) << "on for a new player";
        EXPECT_FALSE(mark->gameObject()->activeSelf());
        // Starting from 1, three taps give 0, 1 and 0. Ending on 0 matters: it differs from the
        // default, so the next run can show it only by reading the file.
        for (int expected : {0, 1, 0}) {
            Tap(Button(s.button));
            Run(0.5f);
            EXPECT_EQ(*s.value, expected);
            EXPECT_EQ(mark->gameObject()->activeSelf(), expected == 0);
            // Dropping the loaded store forces the read below to come from disk; -1 would mean the
            // tap was never written.
            Restart();
            EXPECT_EQ(Utilities::PlayerPrefs::GetInt(s.key, -1), expected);
        }
        // The next run reads it back and shows it from the first frame.
        OpenMenu();
        EXPECT_EQ(*s.value, 0);
        EXPECT_TRUE((setting().*s.offMark)->gameObject()->activeSelf());
        Utilities::PlayerPrefs::DeleteAll();
        Utilities::PlayerPrefs::Flush();
    }
}

TEST_F(SettingTest, TheMusicSwitchPausesAndResumesTheBackgroundTrack) {
    OpenMenu();
    ASSERT_TRUE(BackgroundMusicPlaying());
    setting().MusicButton();
    EXPECT_FALSE(BackgroundMusicPlaying());
    setting().MusicButton();
    EXPECT_TRUE(BackgroundMusicPlaying());
}

TEST_F(SettingTest, TheBarButtonIsIgnoredWhilePlayIsPausedOrAnEffectRuns) {
    struct Case {
        bool paused, effect, opens;
    };
    for (Case c : {Case{false, false, true}, Case{true, false, false}, Case{false, true, false}}) {
        SCOPED_TRACE(testing::Message() << "paused " << c.paused << ", effect " << c.effect);
        OpenGame(8);
        // Set after the scene has loaded and taken its first step, so that start-up does not
        // overwrite them.
        Data::isPauseGame = c.paused;
        Data::isPlayEffect = c.effect;
        GamePlayUI::instance->SettingClick();
        Run(0.5f);
        EXPECT_EQ(SettingsShown(), c.opens);
        EXPECT_EQ(Data::idPopup, c.opens ? 1 : 0);
    }
}

TEST_F(SettingTest, TheBarButtonOpensTheDialogOnceAndWorksAgainAfterItCloses) {
    OpenGame(8);
    // Two presses in one frame and a third during the opening animation must still count as one
    // opening.
    GamePlayUI::instance->SettingClick();
    GamePlayUI::instance->SettingClick();
    Run(0.2f);
    GamePlayUI::instance->SettingClick();
    EXPECT_TRUE(SettingsShown());
    EXPECT_TRUE(Data::isPauseGame);
    setting().ResumeButton();
    Run(0.3f);
    EXPECT_TRUE(SettingsShown()) << "the panel pops before it goes";
    EXPECT_TRUE(Data::isPlayEffect) << "so the bar cannot open it meanwhile";
    Run(0.2f);
    EXPECT_FALSE(SettingsShown());
    EXPECT_FALSE(setting().blackImage->enabled);
    EXPECT_FALSE(Data::isPauseGame);
    EXPECT_FALSE(Data::isPlayEffect);
    GamePlayUI::instance->SettingClick();
    Run(0.5f);
    EXPECT_TRUE(SettingsShown());
}

TEST_F(SettingTest, TheDialogPopsToOnePointOneAndBack) {
    OpenGame(8);
    GamePlayUI::instance->SettingClick();
    Run(0.2f);
    EXPECT_NEAR(ScaleOf(setting().frame), 1.1f, 0.01f);
    Run(0.25f);
    EXPECT_FLOAT_EQ(ScaleOf(setting().frame), 1);
}

TEST_F(SettingTest, HomeSavesAGameInProgressAndFadesToTheMenu) {
    struct Case {
        bool gameOver;
        bool saved;
    };
    for (Case c : {Case{false, true}, Case{true, false}}) {
        SCOPED_TRACE(c.gameOver);
        OpenGame(8);
        GamePlayUI::instance->SettingClick();
        Run(0.5f);
        // Set directly instead of playing to the end; a finished game must not be stored for
        // resuming.
        Data::isGameOver = c.gameOver;
        setting().HomeButton();
        EXPECT_EQ(GameSaved(), c.saved);
        Run(0.45f);
        EXPECT_EQ(eng::World::ActiveSceneName(), "GamePlay");
        Run(0.1f);
        EXPECT_EQ(eng::World::ActiveSceneName(), "Menu");
        // Otherwise the game saved by the first case would still be found in the second.
        Utilities::PlayerPrefs::DeleteAll();
    }
}

TEST_F(SettingTest, TheLinkButtonsOpenTheirPagesAndLeaveTheRatePermissionAlone) {
    OpenGame(8);
    GamePlayUI::instance->SettingClick();
    Run(0.5f);
    Tap(Button("ButtonRate"));
    Tap(Button("ButtonPolicy"));
    ASSERT_EQ(eng::Services::OpenedUrls().size(), 2u);
    EXPECT_EQ(eng::Services::OpenedUrls()[0], Data::LINK_RATE());
    EXPECT_EQ(eng::Services::OpenedUrls()[1], Data::LINK_POLICY());
    EXPECT_TRUE(Data::ALLOW_RATE);
    EXPECT_FALSE(Utilities::PlayerPrefs::HasKey(Data::KEY_ALLOW_RATE));
    EXPECT_FALSE(eng::Services::QuitRequested());
    Tap(Button("ButtonExit"));
    EXPECT_TRUE(eng::Services::QuitRequested());
}

TEST_F(SettingTest, RestartClosesTheDialogAndStartsANewGame) {
    OpenGame(8);
    // A score other than 0 is needed for the later 0 to prove a reset.
    Manager::instance->SetScore(40);
    GamePlayUI::instance->SettingClick();
    Run(0.5f);
    Tap(Button("ButtonReset"));
    EXPECT_EQ(Manager::instance->score, 0);
    EXPECT_EQ(Data::idPopup, 0);
    Run(0.5f);
    EXPECT_FALSE(SettingsShown());
    EXPECT_FALSE(Data::isPauseGame);
}

}  // namespace
