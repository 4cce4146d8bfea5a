/*
 * Plays the game scene through queued keys and touches and checks what the back key, the settings
 * button and a switch to the background do to it. The tests set the game's static Data flags once
 * the tray is open, send the input, run frames and read the same flags back. Time has to be run
 * after a dialog is told to close, because its flags change at the end of the animation.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/scenes/GamePlayFixture.h"

using eng::TouchPhase;

namespace {

// One press of the back key: the state before it and the dialog number and pause flag expected
// after it. A dialog number of 0 means none is open, and a countHelp below 4 means the tutorial is
// still going on.
struct EscapeCase {
    int countHelp;
    int idPopup;
    bool paused;
    int idPopupAfter;
    bool pausedAfter;
};

class EscapeTest : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(EscapeTest, TheBackKeyActsOnTheOpenDialog) {
    const EscapeCase c = GetParam();
    GamePlayFixture f;
    f.OpenTray();
    Data::countHelp = c.countHelp;
    Data::idPopup = c.idPopup;
    Data::isPauseGame = c.paused;
    Data::isPlayEffect = c.paused;
    // A queued key takes effect in the next frame, so the frame has to follow before time is run
    // for the dialog.
    f.host.QueueKey(eng::KeyCode::Escape);
    f.host.Frame();
    // Dialogs open and close with a 0.4 s pop; closing clears the flags at its end.
    f.host.RunFor(0.45f);
    EXPECT_EQ(Data::idPopup, c.idPopupAfter);
    EXPECT_EQ(Data::isPauseGame, c.pausedAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, EscapeTest,
    ::testing::Values(EscapeCase{4, 0, false, 1, true},   // opens the settings
                      EscapeCase{4, 12, false, 1, true},  // an unknown number counts as none
                      EscapeCase{4, -1, false, 1, true},
                      EscapeCase{4, 1, true, 0, false},   // closes the settings
                      EscapeCase{4, 5, false, 5, false},  // numbers without a dialog
                      EscapeCase{4, 6, false, 6, false}, EscapeCase{4, 8, false, 8, false},
                      EscapeCase{4, 9, false, 9, false},
                      EscapeCase{3, 0, false, 0, false},  // the tutorial ignores it
                      EscapeCase{0, 1, true, 1, true}));

// Counts the plays of one sound in the log, so that a second press can be told from the first.
int Plays(const std::string& name) {
    const auto sounds = GamePlayFixture::Sounds();
    return static_cast<int>(std::count(sounds.begin(), sounds.end(), name));
}

eng::Vector3 SettingButton() {
    return eng::World::FindWithTag("ButtonSetting")->transform()->position();
}

TEST(SettingButton, APressPausesPlayAndAPressDuringItsAnimationDoesNothing) {
    GamePlayFixture f;
    f.OpenTray();
    f.Touch(TouchPhase::Began, SettingButton());
    f.Touch(TouchPhase::Ended, SettingButton());
    EXPECT_FLOAT_EQ(f.VolumeOf("btn"), 0.6f);
    EXPECT_EQ(Data::idPopup, 1);
    EXPECT_TRUE(Data::isPauseGame);

    // While paused a piece cannot be picked up.
    f.Touch(TouchPhase::Began, f.GrabPoint(f.tray()[0]));
    // The touch was on a piece, so the pause is what kept the drag from starting.
    EXPECT_FALSE(f.manager().touchPlay.isBlockTouched);

    f.host.QueueKey(eng::KeyCode::Escape);
    f.host.Frame();
    f.host.RunFor(0.45f);  // the dialog closes with its pop
    ASSERT_FALSE(Data::isPauseGame);
    eng::Transform* button = eng::World::FindWithTag("ButtonSetting")->transform();
    button->SetLocalScale(eng::Vector3::Uniform(1.05f));  // as in the middle of its press pop
    f.Touch(TouchPhase::Began, SettingButton());
    // The button ignores a touch while its scale is not back at 1, so neither the dialog nor the
    // sound count changes.
    EXPECT_EQ(Data::idPopup, 0);
    EXPECT_EQ(Plays("btn"), 1);

    // The same touch works once the scale is 1 again, which shows that the scale alone held it
    // back.
    button->SetLocalScale(eng::Vector3::Uniform(1));
    f.Touch(TouchPhase::Began, SettingButton());
    EXPECT_EQ(Data::idPopup, 1);
    EXPECT_EQ(Plays("btn"), 2);
}

TEST(SettingButton, DoesNothingDuringTheTutorial) {
    GamePlayFixture f;
    f.OpenTray();
    Data::countHelp = 2;
    f.Touch(TouchPhase::Began, SettingButton());
    EXPECT_EQ(Data::idPopup, 0);
    EXPECT_TRUE(f.Sounds().empty());
}

TEST(Background, GoingToTheBackgroundDuringADragSendsThePieceBack) {
    GamePlayFixture f;
    f.OpenTray();
    TrayPiece piece = f.tray()[1];
    f.CarryTo(piece, 2, 2);
    eng::World::SendApplicationPause(true);
    // No time is run after the pause call: the piece must be in its slot at once, not on a glide
    // towards it.
    EXPECT_FALSE(f.manager().touchPlay.blockTouched);
    const eng::Vector3 p = piece->mTranform->position();
    EXPECT_NEAR(p.x, piece->SlotPosition().x, 1e-4f);
    EXPECT_NEAR(p.y, piece->SlotPosition().y, 1e-4f);
}

}  // namespace
