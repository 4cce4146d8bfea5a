/*
 * Holds one frame's input in static state: the setters replace it, queries read it and Clear
 * empties it, so a key press does not carry over into the next frame.
 */
#include "engine/input/Input.h"

#include <algorithm>

namespace eng {

std::vector<Touch> Input::touches_;
std::vector<KeyCode> Input::keys_;
std::vector<char32_t> Input::typed_;
Vector2 Input::mousePosition_;
float Input::scroll_ = 0;

bool Input::GetKeyDown(KeyCode key) { return std::find(keys_.begin(), keys_.end(), key) != keys_.end(); }

void Input::SetFrameInput(std::vector<Touch> touches, std::vector<KeyCode> keysDown, std::vector<char32_t> typed) {
    touches_ = std::move(touches);
    keys_ = std::move(keysDown);
    typed_ = std::move(typed);
}

void Input::SetPointer(Vector2 position, float scroll) {
    mousePosition_ = position;
    scroll_ = scroll;
}

void Input::Clear() {
    // The mouse position stays, since the pointer remains somewhere between frames.
    scroll_ = 0;
    touches_.clear();
    keys_.clear();
    typed_.clear();
}

}  // namespace eng
