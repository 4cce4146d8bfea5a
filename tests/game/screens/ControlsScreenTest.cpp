/*
 * Queues keys and pad buttons on a headless host and checks what the controls screen binds, shows,
 * stores and refuses. The fixture steps the focus to a named button or cell, confirms it, and then
 * queues the input that the waiting cell is to take. The bindings are static state in Controls,
 * shared by the tests and saved as text in PlayerPrefs, so the fixture resets them around each
 * test. The later tests restart on a saved text, sound or damaged, and look at what was read back.
 */
#include <functional>
#include <string>

#include "config/DialogId.h"
#include "config/SavedControls.h"
#include "engine/input/Controls.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Selectable.h"
#include "game/screens/ScreensFixture.h"
#include "screens/ControlsScreen.h"
#include "screens/Menu.h"
#include "screens/Options.h"
#include "screens/Setting.h"
#include "screens/Share.h"

namespace {

using eng::Action;
using eng::Controls;
using eng::KeyCode;
using eng::PadButton;

// One way of getting round the screens without a pointer, and the input a cell waits for.
struct Way {
    const char* name;
    // These callbacks only queue an input; nothing reacts until a frame is run, which Press()
    // does.
    std::function<void(eng::HeadlessHost&)> next, confirm, back;
    const char* column;  // the cells this way changes: "Key_" or "Pad_"
};

// The keys here are the default bindings, so after a rebind of Confirm or Back the matching
// callback no longer works and a test needs a changed copy.
const Way KEYBOARD = {"keyboard", [](eng::HeadlessHost& h) { h.QueueKey(KeyCode::Tab); },
                      [](eng::HeadlessHost& h) { h.QueueKey(KeyCode::Return); },
                      [](eng::HeadlessHost& h) { h.QueueKey(KeyCode::Escape); }, "Key_"};
const Way PAD = {"gamepad", [](eng::HeadlessHost& h) { h.QueueButton(PadButton::RightShoulder); },
                 [](eng::HeadlessHost& h) { h.QueueButton(PadButton::A); },
                 [](eng::HeadlessHost& h) { h.QueueButton(PadButton::B); }, "Pad_"};

class ControlsScreenTest : public ScreensFixture {
protected:
    ControlsScreenTest() { Controls::ResetToDefaults(); }
    ~ControlsScreenTest() override {
        // A failed ASSERT can end a test while a cell still waits for its input, so the listening
        // state is cleared as well as the bindings.
        Controls::SetListening(false);
        Controls::ResetToDefaults();
    }
    ControlsScreen& screen() { return *ControlsScreen::instance; }
    eng::GameObject* Cell(const std::string& name) { return Child(screen().frame, name); }
    // Gives an empty string when nothing has the focus, which matches no button name, so the
    // search in PressThroughFocus() simply goes on.
    static std::string FocusedName() {
        eng::Selectable* s = eng::FocusNavigator::Focused();
        return s ? s->gameObject()->name : "";
    }
    // One frame delivers the queued input, then `after` seconds pass for its effect. The short
    // default is enough for a binding; a press that opens or closes a dialog needs about half a
    // second.
    void Press(const std::function<void(eng::HeadlessHost&)>& input, float after = 0.05f) {
        input(host);
        host.Frame(FRAME);
        Run(after);
    }
    void PressKey(KeyCode key) {
        Press([key](eng::HeadlessHost& h) { h.QueueKey(key); });
    }
    void PressButton(PadButton button, float after = 0.05f) {
        Press([button](eng::HeadlessHost& h) { h.QueueButton(button); }, after);
    }
    // The focus goes round until it stands on the named button, which is then pressed.
    void PressThroughFocus(const Way& way, const std::string& name) {
        // The limit of 40 steps turns a name the focus never reaches into a failed assertion
        // instead of an endless loop. No step is taken when the focus is already there, as after a
        // refusal.
        for (int k = 0; k < 40 && FocusedName() != name; ++k) Press(way.next);
        // The ASSERT leaves this helper before the confirm, so a wrong button is never pressed.
        ASSERT_EQ(FocusedName(), name) << way.name;
        Press(way.confirm, 0.6f);
    }
    // Menu, settings, options, controls: every step by `way` alone.
    void OpenByWay(const Way& way) {
        OpenMenu();
        PressThroughFocus(way, "ButtonSetting");
        ASSERT_EQ(Data::idPopup, DialogId::SETTINGS) << way.name;
        PressThroughFocus(way, "ButtonOptions");
        ASSERT_EQ(Data::idPopup, DialogId::OPTIONS) << way.name;
        PressThroughFocus(way, "ButtonControls");
        ASSERT_EQ(Data::idPopup, DialogId::CONTROLS) << way.name;
        ASSERT_TRUE(screen().IsOpen());
    }
    std::string Shown(const eng::Text* t) { return t->text(); }
    static std::string Stored() { return Utilities::PlayerPrefs::GetString(SavedControls::KEY).value_or(""); }
};

TEST_F(ControlsScreenTest, TheKeyboardAloneReachesTheScreenAndChangesAKeyOrIsRefusedOne) {
    OpenByWay(KEYBOARD);
    PressThroughFocus(KEYBOARD, "Key_up");
    EXPECT_EQ(screen().Waiting(), Action::Up);
    EXPECT_EQ(Shown(screen().keyValues[0]), "?");
    PressKey(KeyCode::W);
    EXPECT_EQ(Controls::Of(Action::Up).key, KeyCode::W);
    EXPECT_EQ(screen().Message(), "UP IS NOW W");
    EXPECT_EQ(Shown(screen().keyValues[0]), "W");
    // An entry reads action=key/button: the key half is now W while the button half keeps its
    // DpadUp.
    EXPECT_NE(Stored().find("up=W/DpadUp"), std::string::npos) << "saved at once: " << Stored();

    // Keys other actions have: refused, and they neither move the focus nor close the screen.
    struct Refusal {
        KeyCode key;
        const char* message;
    };
    // The first case relies on the step above, which gave W to Up. Down, Escape and Return would
    // move the focus, close the screen or press the cell if they were not swallowed by the wait.
    // F3 belongs to no action and is refused as reserved.
    for (const Refusal& r : {Refusal{KeyCode::W, "W IS ALREADY UP: NOT CHANGED"},
                             Refusal{KeyCode::Down, "DOWN IS ALREADY DOWN: NOT CHANGED"},
                             Refusal{KeyCode::Escape, "ESC IS ALREADY BACK: NOT CHANGED"},
                             Refusal{KeyCode::Return, "ENTER IS ALREADY PICK / DROP: NOT CHANGED"},
                             Refusal{KeyCode::F3, "F3 IS THE WINDOW'S OWN KEY: NOT CHANGED"}}) {
        SCOPED_TRACE(r.message);
        // A refusal ends the wait, so the cell has to be confirmed again in each round.
        PressThroughFocus(KEYBOARD, "Key_slot1");
        ASSERT_EQ(screen().Waiting(), Action::Slot1);
        PressKey(r.key);
        EXPECT_EQ(screen().Message(), r.message);
        EXPECT_FALSE(screen().Waiting());
        EXPECT_EQ(Controls::Of(Action::Slot1).key, KeyCode::Alpha1);
        EXPECT_EQ(FocusedName(), "Key_slot1");
        EXPECT_EQ(Data::idPopup, DialogId::CONTROLS);
        EXPECT_EQ(Controls::Of(Action::Up).key, KeyCode::W);
    }
    // A pad button while a key is awaited ends the wait, and presses nothing.
    PressThroughFocus(KEYBOARD, "Key_slot2");
    // A is also the pad's confirm: if it got through, it would press the focused cell and start a
    // new wait, which the check on Waiting() would catch.
    PressButton(PadButton::A);
    EXPECT_EQ(screen().Message(), "NOT CHANGED");
    EXPECT_FALSE(screen().Waiting());

    // With no cell waiting, Escape is the Back key again.
    PressKey(KeyCode::Escape);
    Run(0.5f);
    EXPECT_FALSE(screen().IsOpen());
    EXPECT_EQ(Data::idPopup, DialogId::OPTIONS) << "one step back, to the options";
}

TEST_F(ControlsScreenTest, AGamepadAloneReachesTheScreenAndChangesAButtonOrIsRefusedOne) {
    OpenByWay(PAD);
    PressThroughFocus(PAD, "Pad_slot1");
    PressButton(PadButton::Y);
    EXPECT_EQ(Controls::Of(Action::Slot1).button, PadButton::Y);
    EXPECT_EQ(Shown(screen().buttonValues[static_cast<int>(Action::Slot1)]), "Y");
    PressThroughFocus(PAD, "Pad_slot2");
    // Y went to Slot1 just above, so Slot2 is refused it and stays without a button.
    PressButton(PadButton::Y);
    EXPECT_EQ(screen().Message(), "Y IS ALREADY PIECE 1: NOT CHANGED");
    EXPECT_EQ(Controls::Of(Action::Slot2).button, PadButton::None);
    PressThroughFocus(PAD, "Pad_slot2");
    PressButton(PadButton::B);
    EXPECT_EQ(screen().Message(), "B IS ALREADY BACK: NOT CHANGED");
    EXPECT_TRUE(screen().IsOpen()) << "the refused B closed the screen";
    PressThroughFocus(PAD, "Pad_slot2");
    PressKey(KeyCode::X);
    EXPECT_EQ(screen().Message(), "NOT CHANGED") << "a key while a button is awaited";
    // X must not have been bound on the way: no action owns it.
    EXPECT_EQ(Controls::KeyOwner(KeyCode::X), std::nullopt);

    PressThroughFocus(PAD, "ButtonReset");
    // The reset undoes the Y given to Slot1, both in memory and in the saved text.
    EXPECT_EQ(Controls::Bindings(), Controls::Defaults());
    EXPECT_EQ(Stored(), Controls::Serialize());
    PressButton(PadButton::B, 0.5f);
    EXPECT_EQ(Data::idPopup, DialogId::OPTIONS);
}

TEST_F(ControlsScreenTest, AMovedBackKeyClosesTheScreenAndTheOldOneNoLonger) {
    OpenByWay(KEYBOARD);
    PressThroughFocus(KEYBOARD, "Key_back");
    PressKey(KeyCode::Q);
    ASSERT_EQ(Controls::Of(Action::Back).key, KeyCode::Q);
    // Back has moved to Q, so this press must leave the screen open even after the time a close
    // would take.
    PressKey(KeyCode::Escape);
    Run(0.5f);
    EXPECT_TRUE(screen().IsOpen()) << "Escape is no action's key now";
    PressKey(KeyCode::Q);
    Run(0.5f);
    EXPECT_FALSE(screen().IsOpen());
    EXPECT_EQ(Data::idPopup, DialogId::OPTIONS);
}

TEST_F(ControlsScreenTest, TheChosenKeysComeBackAtTheNextStartAndPlay) {
    OpenByWay(KEYBOARD);
    PressThroughFocus(KEYBOARD, "Key_confirm");
    PressKey(KeyCode::E);
    ASSERT_EQ(Controls::Of(Action::Confirm).key, KeyCode::E);

    // The table in memory is put back first, so the E found after the restart can only have come
    // from the saved text.
    Controls::ResetToDefaults();
    Restart();
    OpenMenu();  // the menu reads the stored settings
    EXPECT_EQ(Controls::Of(Action::Confirm).key, KeyCode::E);
    // Return no longer confirms, so the focus walk needs a copy of the keyboard way that presses
    // E.
    Way withE = KEYBOARD;
    withE.confirm = [](eng::HeadlessHost& h) { h.QueueKey(KeyCode::E); };
    PressThroughFocus(withE, "ButtonSetting");
    EXPECT_EQ(Data::idPopup, DialogId::SETTINGS);
    PressKey(KeyCode::Return);
    EXPECT_EQ(Data::idPopup, DialogId::SETTINGS) << "Enter no longer presses";
}

TEST_F(ControlsScreenTest, ADamagedSavedTableFallsBackToTheDefaultsAndSaysSo) {
    const std::string good = Controls::Serialize();
    std::string doubled = good;
    // Both strings are 7 characters long, so only the key of slot1 changes and the rest of the
    // table stays well formed.
    doubled.replace(doubled.find("slot1=1"), 7, "slot1=2");
    std::string reserved = good;
    // F3 is the window's own key, refused on the screen and therefore also when it is read from a
    // saved table.
    reserved.replace(reserved.find("slot1=1"), 7, "slot1=F3");
    const std::string damaged[] = {"nonsense", doubled, reserved, good.substr(0, good.size() / 2),
                                   std::string("up=\0/A\n", 7)};
    for (const std::string& text : damaged) {
        SCOPED_TRACE(text);
        eng::World::Reset();  // the share notice too
        Utilities::PlayerPrefs::SetString(SavedControls::KEY, text);
        Utilities::PlayerPrefs::Flush();
        // Up is moved off its default first, so finding the defaults afterwards proves that the
        // load put them back, not that the table was never touched.
        Controls::BindKey(Action::Up, KeyCode::W);
        Restart();
        OpenMenu();
        EXPECT_EQ(Controls::Bindings(), Controls::Defaults());
        EXPECT_EQ(Share::instance->notice->text(), SavedControls::DAMAGED_TEXT) << "told at the start";
        Menu::instance->SettingClick();
        Run(0.5f);
        Setting::instance->OptionsButton();
        Run(0.5f);
        Options::instance->ControlsButton();
        Run(0.5f);
        EXPECT_EQ(screen().Message(), SavedControls::DAMAGED_TEXT);
    }
    // The last round left the controls screen open, and its reset button replaces the damaged text
    // in storage.
    Tap(Cell("ButtonReset"));
    Restart();
    OpenMenu();
    EXPECT_EQ(SavedControls::Problem(), "") << "the reset stored a sound table";
}

}  // namespace
