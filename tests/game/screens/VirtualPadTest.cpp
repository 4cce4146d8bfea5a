// The game played and its screens answered with a game controller alone: SDL's virtual
// joystick, through the controller handling the window uses, into the real scenes headless.
#include <memory>
#include <string>

#include "config/DialogId.h"
#include "config/GameType.h"
#include "engine/input/Controls.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Selectable.h"
#include "game/screens/ScreensFixture.h"
#include "screens/ControlsScreen.h"
#include "support/SettingScope.h"
#include "support/VirtualPad.h"

namespace {

using eng::Action;
using eng::Controls;
using eng::PadButton;

// Input takes one path here: Press changes the virtual device, Pump turns what SDL reports into
// PadButtons, and those are queued on the host for its next frame. The tests then judge the result
// by the open popup, the focused object's name and the score.
class VirtualPadTest : public ScreensFixture {
protected:
    VirtualPadTest() {
        // The bindings are static, so they outlast a test object. They go back to defaults before
        // the pad exists, and the Pump below lets pads take in the new device before the test body
        // counts it.
        Controls::ResetToDefaults();
        pad = std::make_unique<VirtualPad>();
        VirtualPad::Pump(pads);
    }
    ~VirtualPadTest() override {
        // A test can stop early, just after asking for a new button, so listening is switched off
        // along with the bindings before the next test starts.
        Controls::SetListening(false);
        Controls::ResetToDefaults();
    }

    // Pressed and let go on the pad; what SDL reports reaches the frame as the window's would.
    void Press(SDL_GameControllerButton b, float after = 0.05f) {
        pad->Button(b, true);
        // The press must be queued before the frame runs, or that frame would see no input.
        for (PadButton p : VirtualPad::Pump(pads)) host.QueueButton(p);
        host.Frame(FRAME);
        pad->Button(b, false);
        // The release is pumped and its result dropped, so it does not turn up in the next Press.
        VirtualPad::Pump(pads);
        Run(after);
    }
    static std::string FocusedName() {
        eng::Selectable* s = eng::FocusNavigator::Focused();
        // With nothing focused the name is empty, which matches no button name and keeps the
        // search loops going.
        return s ? s->gameObject()->name : "";
    }
    // The right shoulder goes round the open screen to the named button; A presses it.
    void PressThroughFocus(const std::string& name, float after = 0.6f) {
        // Forty steps bound the search. If the name is not reached, the ASSERT leaves this helper
        // without pressing A, but the calling test runs on.
        for (int k = 0; k < 40 && FocusedName() != name; ++k) Press(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
        ASSERT_EQ(FocusedName(), name);
        Press(SDL_CONTROLLER_BUTTON_A, after);
    }
    void Back(float after = 0.6f) { Press(SDL_CONTROLLER_BUTTON_B, after); }

    eng::SdlGamepads pads;
    std::unique_ptr<VirtualPad> pad;
    SettingScope noAds{"ads_enabled", "false", "true"};
};

TEST_F(VirtualPadTest, AWholeGameIsPlayedToItsEndAndStartedAgain) {
    ASSERT_TRUE(pad->ok()) << SDL_GetError();
    ASSERT_EQ(pads.Count(), 1);
    OpenGame(GameType::PLAIN_8);
    int drops = 0;
    for (int k = 0; k < 600 && !Data::isGameOver; ++k) {
        const int before = Manager::instance->score;
        Press(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
        Press(SDL_CONTROLLER_BUTTON_A, 0.2f);
        // A drop counts only when the score rose, so a press that placed nothing adds 0.
        drops += Manager::instance->score > before;
    }
    ASSERT_TRUE(Data::isGameOver);
    EXPECT_GT(drops, 5);
    for (int k = 0; k < 200 && Data::idPopup != DialogId::HIGH_SCORE; ++k) {
        if (Data::idPopup == DialogId::CONTINUE_OFFER) Back();
        Run(0.1f);
    }
    ASSERT_EQ(Data::idPopup, DialogId::HIGH_SCORE) << "a first game's score is a new best";
    Back(1);
    ASSERT_EQ(Data::idPopup, DialogId::GAME_OVER);
    // The wait covers the restart delay and the blocks coming in, plus one second, so the new game
    // is judged after it has settled.
    PressThroughFocus("ButtonResume", Manager::RESTART_DELAY + Manager::BLOCKS_IN_TIME + 1);
    EXPECT_FALSE(Data::isGameOver);
    EXPECT_EQ(Manager::instance->score, 0);
}

TEST_F(VirtualPadTest, EveryScreenOpensAndClosesAndAMovedButtonPlaysAfterARestart) {
    ASSERT_TRUE(pad->ok()) << SDL_GetError();
    OpenMenu();
    PressThroughFocus("ButtonSetting");
    ASSERT_EQ(Data::idPopup, DialogId::SETTINGS);
    PressThroughFocus("ButtonOptions");
    ASSERT_EQ(Data::idPopup, DialogId::OPTIONS);
    PressThroughFocus("ButtonControls");
    ASSERT_EQ(Data::idPopup, DialogId::CONTROLS);
    PressThroughFocus("Pad_confirm", 0.05f);
    Press(SDL_CONTROLLER_BUTTON_X);
    EXPECT_EQ(ControlsScreen::instance->Message(), "PICK / DROP IS NOW X");
    // From here X presses; A is no action's.
    Back();
    EXPECT_EQ(Data::idPopup, DialogId::OPTIONS);
    Back();
    Back();
    EXPECT_EQ(Data::idPopup, DialogId::NONE);
    for (int k = 0; k < 40 && FocusedName() != "ButtonRank"; ++k) Press(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
    // A is tried first with the focus already on the button. When X then opens the screen, the
    // focus was right and only the binding made the difference.
    Press(SDL_CONTROLLER_BUTTON_A, 1);
    EXPECT_EQ(Data::idPopup, DialogId::NONE) << "A presses nothing now";
    Press(SDL_CONTROLLER_BUTTON_X, 1);
    EXPECT_TRUE(Data::idPopup == DialogId::LEADERBOARD || Data::idPopup == DialogId::LEADERBOARD_NOTICE)
        << Data::idPopup;
    Back(1);
    EXPECT_EQ(Data::idPopup, DialogId::NONE);

    // The bindings in memory are wiped first, so X can only come back from what was stored.
    Controls::ResetToDefaults();
    Restart();
    OpenMenu();  // the stored controls are read again
    OpenGame(GameType::TIMED);
    ASSERT_EQ(Data::idPopup, DialogId::TIP) << "the clock's tip on a first timed game";
    Back();
    EXPECT_EQ(Data::idPopup, DialogId::NONE);
    Press(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
    Press(SDL_CONTROLLER_BUTTON_A, 0.3f);
    EXPECT_EQ(Manager::instance->score, 0) << "A no longer drops";
    Press(SDL_CONTROLLER_BUTTON_X, 0.3f);
    EXPECT_GT(Manager::instance->score, 0) << "the moved button drops";
}

}  // namespace
