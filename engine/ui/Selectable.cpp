/*
 * Turns presses into button events and presses plus typed characters into edits of a one-line text
 * field. A press focuses a field; from then on Update edits the text each frame until Return, lost
 * interactability or another field's activation ends the edit. Focus is held both in the field's
 * `focused_` and in the UI's record, and ActivateInputField and DeactivateInputField change the
 * two together. Text is UTF-8, so limits and Backspace work on code points, not bytes.
 */
#include "engine/ui/Selectable.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UI.h"

namespace eng {

void Button::OnPointerDown(const PointerEvent&) {
    onPress.Invoke();
}

void Button::OnPointerClick(const PointerEvent&) {
    onClick.Invoke();
}

namespace {

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx): C3 A9 is one code point.
size_t CodePoints(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

// Cuts where code point number limit + 1 starts, so no character is split: limit 2 on 61 C3 A9 62
// keeps the first three bytes.
std::string Truncate(const std::string& s, size_t limit) {
    size_t n = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
            if (n == limit) return s.substr(0, i);
            ++n;
        }
    }
    return s;
}

// U+00E9 takes the second branch: 0xC0 | 3 and 0x80 | 0x29 give C3 A9.
void AppendUtf8(std::string& s, char32_t c) {
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (c >> 18));
        s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Drops continuation bytes up to and including the lead byte; an empty string stays empty.
void PopCodePoint(std::string& s) {
    while (!s.empty()) {
        unsigned char c = static_cast<unsigned char>(s.back());
        s.pop_back();
        if ((c & 0xC0) != 0x80) break;
    }
}

}  // namespace

void InputField::SetText(const std::string& t) {
    std::string v = characterLimit > 0 ? Truncate(t, static_cast<size_t>(characterLimit)) : t;
    if (v == text_) {
        Sync();
        return;
    }
    text_ = v;
    Sync();
    onValueChanged.Invoke(text_);
}

void InputField::Sync() {
    if (textComponent) textComponent->SetText(text_);
    // Sync runs every unfocused frame, so the counter moves only when the placeholder really
    // flips.
    if (placeholder && placeholder->enabled != text_.empty()) {
        placeholder->enabled = text_.empty();
        ++Graphic::changeCounter;
    }
}

void InputField::ActivateInputField() {
    if (focused_) return;
    // The other field ends first, so its onEndEdit runs before this one counts as focused.
    if (InputField* other = UI::FocusedInputField(); other && other != this) other->DeactivateInputField();
    focused_ = true;
    focusTime_ = Time::unscaledTime;
    UI::SetFocusedInputField(this);
    ++Graphic::changeCounter;
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before onEndEdit, so a listener that deactivates the field again returns at once.
    focused_ = false;
    if (UI::FocusedInputField() == this) UI::SetFocusedInputField(nullptr);
    ++Graphic::changeCounter;
    onEndEdit.Invoke(text_);
}

bool InputField::CaretVisible() const {
    if (!focused_) return false;
    double t = Time::unscaledTime - focusTime_;
    // Lit for the first half of each second: 1.2 s gives 0.2, lit; 1.7 s gives 0.7, dark.
    return std::fmod(std::max(0.0, t), 1.0) < 0.5;
}

void InputField::OnPointerDown(const PointerEvent&) {
    ActivateInputField();
}

void InputField::OnDestroy() {
    if (UI::FocusedInputField() == this) UI::SetFocusedInputField(nullptr);
}

void InputField::Update() {
    if (!focused_) {
        Sync();
        return;
    }
    if (!Interactable()) {
        DeactivateInputField();
        return;
    }
    // Edits go to a copy, so several characters in one frame raise onValueChanged once.
    std::string v = text_;
    for (char32_t c : Input::TypedText()) {
        if (c < 0x20 || c == 0x7F) continue;
        if (characterLimit > 0 && CodePoints(v) >= static_cast<size_t>(characterLimit)) break;
        AppendUtf8(v, c);
    }
    if (Input::GetKeyDown(KeyCode::Backspace)) PopCodePoint(v);
    if (v != text_) {
        text_ = v;
        focusTime_ = Time::unscaledTime;  // the caret stays lit while typing
        Sync();
        onValueChanged.Invoke(text_);
    }
    // Comes last, so onEndEdit receives the characters typed in this same frame.
    if (Input::GetKeyDown(KeyCode::Return)) DeactivateInputField();
}

}  // namespace eng
