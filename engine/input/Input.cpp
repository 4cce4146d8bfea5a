/*
 * Holds one frame's input as static lists that the query methods search. SetFrameInput replaces
 * the touches, keys and typed text and empties the buttons, so SetFrameButtons has to follow it;
 * the pointer and wheel are set separately.
 */
#include "engine/input/Input.h"

#include <algorithm>

#include "engine/input/TextInput.h"

namespace eng {

std::vector<Touch> Input::touches_;
std::vector<KeyCode> Input::keys_;
std::vector<KeyCode> Input::editKeys_;
std::vector<char32_t> Input::typed_;
std::vector<PadButton> Input::buttons_;
int Input::padCount_ = 0;
Vector2 Input::mousePosition_;
float Input::scroll_ = 0;

namespace {

// Arrows, Tab and function keys are left out, so they still reach GetKeyDown during editing.
bool EditsText(KeyCode k) {
    return k == KeyCode::Escape || k == KeyCode::Return || k == KeyCode::Space || k == KeyCode::Backspace ||
           (k >= KeyCode::A && k <= KeyCode::Z) || (k >= KeyCode::Alpha0 && k <= KeyCode::Alpha9);
}

}  // namespace

bool Input::GetKeyDown(KeyCode key) {
    return std::find(keys_.begin(), keys_.end(), key) != keys_.end();
}

bool Input::GetButtonDown(PadButton button) {
    return std::find(buttons_.begin(), buttons_.end(), button) != buttons_.end();
}

void Input::SetFrameButtons(std::vector<PadButton> buttonsDown, int padCount) {
    buttons_ = std::move(buttonsDown);
    padCount_ = padCount;
}

bool Input::GetEditKeyDown(KeyCode key) {
    return std::find(editKeys_.begin(), editKeys_.end(), key) != editKeys_.end();
}

void Input::SetFrameInput(std::vector<Touch> touches, std::vector<KeyCode> keysDown,
                          std::vector<char32_t> typed) {
    touches_ = std::move(touches);
    typed_ = std::move(typed);
    keys_.clear();
    editKeys_.clear();
    buttons_.clear();
    // Read once, so all of this frame's keys are sorted by the same state.
    const bool editing = TextInput::Editing();
    for (KeyCode k : keysDown) (editing && EditsText(k) ? editKeys_ : keys_).push_back(k);
    // Keys from the platform's text box go to the field without the editing test.
    for (KeyCode k : TextInput::TakeKeys()) editKeys_.push_back(k);
}

void Input::MarkMoved(int fingerId) {
    // Only a still touch changes; Began, Ended and Canceled must survive for the step to see them.
    for (Touch& t : touches_)
        if (t.fingerId == fingerId && t.phase == TouchPhase::Stationary) t.phase = TouchPhase::Moved;
}

void Input::SetPointer(Vector2 position, float scroll) {
    mousePosition_ = position;
    scroll_ = scroll;
}

// The mouse position and pad count stay as they were.
void Input::Clear() {
    scroll_ = 0;
    touches_.clear();
    keys_.clear();
    editKeys_.clear();
    typed_.clear();
    buttons_.clear();
}

}  // namespace eng
