/*
 * Pairs dialog numbers in Data::idPopup with what the Escape key must do about them, on the board
 * and in the menu. For each row a scene is opened, the dialog is brought up or just its number
 * set, Escape is pressed and time runs on so that the panel can close. On the board both the
 * number and the visible panels are compared, since they are separate state and could disagree.
 */
#include <functional>
#include <string>

#include "game/screens/ScreensFixture.h"
#include "leaderboard/DataServer.h"
#include "leaderboard/LeaderBoard.h"
#include "screens/GameOver.h"
#include "screens/GamePlayUI.h"
#include "screens/HighScore.h"
#include "screens/Menu.h"
#include "screens/SaveMe.h"
#include "screens/Setting.h"
#include "screens/TipController.h"

namespace {

class EscapeKeyTest : public ScreensFixture {
protected:
    // The dialog whose panel is up, "" when none.
    static std::string OpenDialog() {
        // Several open panels are joined with '+' in the order of the checks below, so a
        // celebration above the game-over panel reads "game over+high score".
        std::string open;
        auto note = [&open](bool shown, const char* name) {
            if (shown) open += open.empty() ? name : std::string("+") + name;
        };
        // A dialog that has no instance counts as not shown.
        note(Setting::instance && Setting::instance->frame->activeSelf(), "settings");
        note(GameOver::instance && GameOver::instance->frame->activeSelf(), "game over");
        note(HighScore::instance && HighScore::instance->frame->activeSelf(), "high score");
        note(SaveMe::instance && SaveMe::instance->Frame->activeSelf(), "continue");
        note(TipController::instance && TipController::instance->frame->activeSelf(), "tip");
        return open;
    }
};

void OpenSettings() {
    GamePlayUI::instance->SettingClick();
}
void OpenGameOver(bool isHigh) {
    // Sets by hand the state of a finished game, without playing one to its end. With isHigh the
    // celebration follows after HIGH_SCORE_DELAY and idPopup goes from 2 to 10.
    Data::isGameOver = true;
    Data::isPauseGame = true;
    Data::idPopup = 2;
    GameOver::instance->SetActive(true, isHigh);
}

TEST_F(EscapeKeyTest, OnTheBoardEachDialogNumberHasItsAnswer) {
    struct Case {
        int idPopup;
        std::function<void()> open;  // brings the dialog up; null: only the number is set
        std::string shownBefore;
        int idPopupAfter;
        std::string shownAfter;
        std::string soundAfter;
    };
    // On the board 0, -1 and 12 count as no dialog and bring up the settings, while 5, 6, 8 and 9
    // are left alone. The others close what is open; 10 steps back to 2, because the game-over
    // panel lies beneath the celebration.
    const Case cases[] = {
        {0, nullptr, "", 1, "settings", ""},
        {-1, nullptr, "", 1, "settings", ""},
        {12, nullptr, "", 1, "settings", ""},
        {1, OpenSettings, "settings", 0, "", ""},
        {2, [] { OpenGameOver(false); }, "game over", 0, "", ""},
        {3, [] { LeaderBoard::instance->Show(); }, "", 0, "", ""},
        {4,
         [] {
             // OpenDialog does not look at the leaderboard, so this row and the one before it rest
             // on idPopup alone: 3 for the board, 4 once its notice is up.
             LeaderBoard::instance->Show();
             LeaderBoard::instance->SetActiveNoti(true, DataServer::NOTI_MAINTENANCE);
         },
         "", 0, "", ""},
        {5, nullptr, "", 5, "", ""},
        {6, nullptr, "", 6, "", ""},
        {7, [] { Manager::instance->ShowSaveMe(); }, "continue", 0, "", "over"},
        {8, nullptr, "", 8, "", ""},
        {9, nullptr, "", 9, "", ""},
        {10, [] { OpenGameOver(true); }, "game over+high score", 2, "game over", ""},
        {11, [] { TipController::instance->SetActive(true); }, "tip", 0, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.idPopup);
        OpenGame(8);
        if (c.open) {
            c.open();
            Run(c.idPopup == 10 ? GameOver::HIGH_SCORE_DELAY + 0.5f : 0.5f);
        } else {
            Data::idPopup = c.idPopup;
        }
        ASSERT_EQ(Data::idPopup, c.idPopup);
        ASSERT_EQ(OpenDialog(), c.shownBefore);
        // Cleared after the dialog has opened, so that only sounds following the key are counted.
        eng::AudioDevice::ClearPlayed();
        Escape();
        Run(0.6f);
        EXPECT_EQ(Data::idPopup, c.idPopupAfter);
        EXPECT_EQ(OpenDialog(), c.shownAfter);
        // Escape on the continue offer declines it and ends the game, heard as one "over". An
        // empty name means that sounds are not checked, not that there must be none.
        if (!c.soundAfter.empty()) {
            EXPECT_EQ(Count(c.soundAfter), 1);
        }
    }
}

TEST_F(EscapeKeyTest, DuringTheTutorialTheBoardIgnoresIt) {
    OpenGame(8);
    // A count of 3 is still within the tutorial. With idPopup at 0 the key would otherwise open
    // the settings, so an unchanged 0 shows that it was ignored.
    Data::countHelp = 3;
    Escape();
    Run(0.5f);
    EXPECT_EQ(Data::idPopup, 0);
    EXPECT_EQ(OpenDialog(), "");
}

TEST_F(EscapeKeyTest, InTheMenuItClosesTheSettingsIgnoresSomeNumbersAndOtherwiseQuits) {
    struct Case {
        int idPopup;
        bool quits;
    };
    // Quitting is the menu's usual answer: just 1, 3, 4, 5 and 6 hold it back, and numbers that
    // belong to board dialogs, such as 2 or 7, quit as well.
    for (Case c :
         {Case{0, true}, Case{-1, true}, Case{1, false}, Case{2, true}, Case{3, false}, Case{4, false},
          Case{5, false}, Case{6, false}, Case{7, true}, Case{10, true}, Case{11, true}}) {
        SCOPED_TRACE(c.idPopup);
        // A quit request from an earlier row must not carry over into this one. Headless mode is
        // switched on again after the reset, before the menu opens.
        eng::Services::ResetForTests();
        eng::Services::SetHeadless(true);
        OpenMenu();
        // The settings are really opened because their panel is checked afterwards; for the other
        // rows the number alone decides.
        if (c.idPopup == 1)
            Menu::instance->SettingClick();
        else
            Data::idPopup = c.idPopup;
        Run(0.5f);
        Escape();
        Run(0.5f);
        EXPECT_EQ(eng::Services::QuitRequested(), c.quits);
        if (c.idPopup == 1) {
            EXPECT_EQ(Data::idPopup, 0);
            EXPECT_EQ(OpenDialog(), "");
        }
    }
}

}  // namespace
