/*
 * Shows the key and pad button of each action and lets the player change them. Choosing a cell
 * starts a wait, Update polls for the answer from the next frame on, and TakeKey or TakeButton
 * refuses it or binds and saves it. While the screen lives, a wait ends through StopWaiting, which
 * turns listening off again and rewrites the cells and the message. Closing or resetting during a
 * wait cancels it first.
 */
#include "screens/ControlsScreen.h"

#include <cctype>

#include "config/Data.h"
#include "config/DialogId.h"
#include "config/SavedControls.h"
#include "engine/core/GameObject.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Graphic.h"
#include "screens/DialogPop.h"
#include "screens/Share.h"

namespace {

using eng::Action;
using eng::Controls;
using eng::KeyCode;
using eng::PadButton;

// Indexed by the numeric value of Action, so the order must match the enum. A new action needs a
// caption here too: a missing entry would be a null pointer, which cannot become a std::string.
constexpr const char* ACTION_CAPTIONS[ControlsScreen::COUNT] = {"UP",   "DOWN",     "LEFT",        "RIGHT",
                                                                "NEXT", "PREVIOUS", "PICK / DROP", "DROP",
                                                                "BACK", "PIECE 1",  "PIECE 2",     "PIECE 3"};
const std::string IDLE_TEXT = "CHOOSE A KEY OR A BUTTON TO CHANGE";
const std::string RESET_TEXT = "DEFAULT KEYS AND BUTTONS RESTORED";
const std::string UNCHANGED_TEXT = "NOT CHANGED";

// The cast to unsigned char matters: toupper is undefined for negative values, which a plain char
// can hold.
std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Every key an action may have, in the enum's order.
KeyCode PressedKey() {
    // When two keys go down in the same frame, the one with the lower enum value wins.
    for (int k = static_cast<int>(KeyCode::Escape); k <= static_cast<int>(KeyCode::Alpha9); ++k)
        if (eng::Input::GetKeyDown(static_cast<KeyCode>(k))) return static_cast<KeyCode>(k);
    return KeyCode::None;
}

// Scans from A to DpadRight, so a button placed outside that range in the enum would not be
// noticed.
PadButton PressedButton() {
    for (int b = static_cast<int>(PadButton::A); b <= static_cast<int>(PadButton::DpadRight); ++b)
        if (eng::Input::GetButtonDown(static_cast<PadButton>(b))) return static_cast<PadButton>(b);
    return PadButton::None;
}

}  // namespace

// A value outside 0 to COUNT - 1 gives an empty caption instead of reading past the table.
std::string ControlsScreen::ActionCaption(Action action) {
    const int a = static_cast<int>(action);
    return a >= 0 && a < COUNT ? ACTION_CAPTIONS[a] : "";
}

std::string ControlsScreen::KeyCaption(KeyCode key) {
    switch (key) {
        case KeyCode::None:
            return "-";
        case KeyCode::Return:
            return "ENTER";
        case KeyCode::Escape:
            return "ESC";
        default:
            return Upper(Controls::KeyName(key));
    }
}

std::string ControlsScreen::ButtonCaption(PadButton button) {
    switch (button) {
        case PadButton::None:
            return "-";
        case PadButton::DpadUp:
            return "D-PAD UP";
        case PadButton::DpadDown:
            return "D-PAD DOWN";
        case PadButton::DpadLeft:
            return "D-PAD LEFT";
        case PadButton::DpadRight:
            return "D-PAD RIGHT";
        default:
            return Upper(Controls::ButtonName(button));
    }
}

void ControlsScreen::Awake() {
    eng::ClaimInstance(instance, this);
}

void ControlsScreen::Start() {
    // A problem with the saved controls takes the place of the usual hint, here and each time the
    // screen opens.
    Say(SavedControls::Problem().empty() ? IDLE_TEXT : SavedControls::Problem());
    Show();
    if (SavedControls::TakeNotice())
        if (Share* share = Share::instance.Get()) share->ShowNotice(SavedControls::DAMAGED_TEXT);
}

void ControlsScreen::OnDestroy() {
    // Listening is a state of Controls, not of this screen, so it would stay on after the screen
    // is gone.
    if (waiting_) Controls::SetListening(false);
}

// Rewrites every cell from the current bindings. The awaited cell shows "?" in its own column
// only: waiting for a pad button for LEFT marks buttonValues[2], while keyValues[2] still shows
// the key. Cells that were not set are skipped.
void ControlsScreen::Show() {
    for (int a = 0; a < COUNT; ++a) {
        const eng::Binding& b = Controls::Bindings()[a];
        const bool waits = waiting_ && static_cast<int>(*waiting_) == a;
        if (keyValues[a]) keyValues[a]->SetText(waits && !waitingForButton_ ? "?" : KeyCaption(b.key));
        if (buttonValues[a])
            buttonValues[a]->SetText(waits && waitingForButton_ ? "?" : ButtonCaption(b.button));
    }
}

void ControlsScreen::Say(const std::string& text) {
    // Kept even when there is no label to show it.
    message_ = text;
    if (message) message->SetText(text);
}

bool ControlsScreen::IsOpen() const {
    return frame && frame->activeSelf();
}

void ControlsScreen::SetActive(bool isActive) {
    if (isActive) {
        // Remembers which dialog was current, so that closing can hand idPopup back to it.
        idPopupBefore_ = Data::idPopup;
        Data::idPopup = DialogId::CONTROLS;
        Say(SavedControls::Problem().empty() ? IDLE_TEXT : SavedControls::Problem());
        Show();
        if (blackImage) blackImage->enabled = true;
        if (frame) frame->SetActive(true);
        DialogPop::Play(frame ? frame->transform() : nullptr);
        return;
    }
    // Closing a closed screen must do nothing, or it would put an old idPopupBefore_ into
    // Data::idPopup.
    if (!IsOpen()) return;
    if (waiting_) StopWaiting(UNCHANGED_TEXT);
    Data::idPopup = idPopupBefore_;
    // idPopup is restored at once, but hiding is left to the callback given to DialogPop. The
    // screen may be destroyed before that runs, hence the weak pointer.
    eng::Weak<ControlsScreen> self = WeakSelf<ControlsScreen>();
    DialogPop::Play(frame->transform(), [self] {
        ControlsScreen* c = self.Get();
        if (!c) return;
        if (c->blackImage) c->blackImage->enabled = false;
        if (c->frame) c->frame->SetActive(false);
    });
}

void ControlsScreen::ChooseKey(Action action) {
    Wait(action, false);
}

void ControlsScreen::ChooseButton(Action action) {
    Wait(action, true);
}

// Choosing another cell during a wait simply replaces the action and column; Show then moves the
// "?" there.
void ControlsScreen::Wait(Action action, bool forButton) {
    waiting_ = action;
    waitingForButton_ = forButton;
    // The press that chose the cell is this frame's; the answer comes from a later one.
    waitFrom_ = eng::Time::frameCount + 1;
    Controls::SetListening(true);
    Say(std::string(forButton ? "PRESS A PAD BUTTON FOR " : "PRESS A KEY FOR ") + ActionCaption(action));
    Show();
}

void ControlsScreen::StopWaiting(const std::string& text) {
    waiting_.reset();
    Controls::SetListening(false);
    Say(text);
    Show();
}

void ControlsScreen::Update() {
    // A cell chosen in frame 100 is answered from frame 101 on, so the Enter or click that chose
    // it is not taken as the answer.
    if (!waiting_ || eng::Time::frameCount < waitFrom_) return;
    const KeyCode key = PressedKey();
    const PadButton button = PressedButton();
    // A press of the wrong kind cancels the wait. If both kinds arrive in one frame, the awaited
    // kind wins.
    if (waitingForButton_) {
        if (button != PadButton::None)
            TakeButton(button);
        else if (key != KeyCode::None)
            StopWaiting(UNCHANGED_TEXT);
        return;
    }
    if (key != KeyCode::None)
        TakeKey(key);
    else if (button != PadButton::None)
        StopWaiting(UNCHANGED_TEXT);
}

// Called only during a wait, as it reads *waiting_. The key is refused if it cannot be bound, then
// if another action owns it; both refusals leave the bindings as they were and end the wait.
void ControlsScreen::TakeKey(KeyCode key) {
    const Action action = *waiting_;
    if (!Controls::Bindable(key)) {
        StopWaiting(KeyCaption(key) + " IS THE WINDOW'S OWN KEY: NOT CHANGED");
        return;
    }
    if (auto owner = Controls::KeyOwner(key, action)) {
        StopWaiting(KeyCaption(key) + " IS ALREADY " + ActionCaption(*owner) + ": NOT CHANGED");
        return;
    }
    // Has to be read before BindKey, which overwrites the old key. Pressing the key the action
    // already has saves nothing and reports no change.
    const bool same = Controls::Of(action).key == key;
    Controls::BindKey(action, key);
    if (!same) SavedControls::Save();
    StopWaiting(same ? UNCHANGED_TEXT : ActionCaption(action) + " IS NOW " + KeyCaption(key));
}

// Works as TakeKey does, but without a Bindable check, so a button is refused only when another
// action owns it.
void ControlsScreen::TakeButton(PadButton button) {
    const Action action = *waiting_;
    if (auto owner = Controls::ButtonOwner(button, action)) {
        StopWaiting(ButtonCaption(button) + " IS ALREADY " + ActionCaption(*owner) + ": NOT CHANGED");
        return;
    }
    const bool same = Controls::Of(action).button == button;
    Controls::BindButton(action, button);
    if (!same) SavedControls::Save();
    StopWaiting(same ? UNCHANGED_TEXT : ActionCaption(action) + " IS NOW " + ButtonCaption(button));
}

void ControlsScreen::ResetButton() {
    // Comes first so that the reset message, said below, replaces "NOT CHANGED" and not the other
    // way round.
    if (waiting_) StopWaiting(UNCHANGED_TEXT);
    Controls::ResetToDefaults();
    SavedControls::Save();
    Say(RESET_TEXT);
    Show();
}

// Goes through SetActive, so a pending wait is cancelled and the previous dialog id comes back.
void ControlsScreen::CloseButton() {
    SetActive(false);
}
