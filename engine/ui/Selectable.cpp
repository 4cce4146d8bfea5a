/*
 * Passes button presses on as events and runs the editing of a text field. A press activates the
 * field, which ends any other field's edit, registers itself with UI and opens a TextInput
 * session; Update then takes typing each frame until a key, the platform box or lost
 * interactability ends the edit. UI's focused field, the session and focused_ have to change
 * together, so activation, deactivation and destruction each handle all three.
 */
#include "engine/ui/Selectable.h"

#include <cmath>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/TextInput.h"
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

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so a two-byte letter counts
// once.
size_t CodePoints(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

// Cuts only where a new code point starts: a limit of 2 on a one-byte, a two-byte and a one-byte
// character keeps the first 3 bytes.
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

// The lead byte tells the length and each later byte carries six bits: U+00E9 becomes C3 A9.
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

// Drops continuation bytes until the lead byte is gone too, so no half character remains.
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
    // The text is stored and shown before the event, so a listener reading text() sees the new
    // value.
    text_ = v;
    Sync();
    onValueChanged.Invoke(text_);
}

void InputField::Sync() {
    if (textComponent) textComponent->SetText(text_);
    if (placeholder && placeholder->enabled != text_.empty()) {
        placeholder->enabled = text_.empty();
        // enabled is written directly here, so the change has to be counted by hand.
        ++Graphic::changeCounter;
    }
}

void InputField::ActivateInputField() {
    if (focused_) return;
    // The other field must finish first: its TextInput::End would otherwise close the session
    // begun below.
    if (InputField* other = UI::FocusedInputField(); other && other != this) other->DeactivateInputField();
    focused_ = true;
    focusTime_ = Time::unscaledTime;
    textBeforeEdit_ = text_;
    UI::SetFocusedInputField(this);
    TextInput::Begin(text_, UI::ScreenRectOf(gameObject()), characterLimit);
    ++Graphic::changeCounter;
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before onEndEdit runs, so a listener that deactivates the field again returns at
    // once.
    focused_ = false;
    if (UI::FocusedInputField() == this) UI::SetFocusedInputField(nullptr);
    TextInput::End();
    ++Graphic::changeCounter;
    onEndEdit.Invoke(text_);
}

bool InputField::CaretVisible() const {
    if (!focused_) return false;
    double t = Time::unscaledTime - focusTime_;
    return std::fmod(std::max(0.0, t), 1.0) < 0.5;
}

void InputField::OnPointerDown(const PointerEvent&) {
    ActivateInputField();
}

// Closes the session like DeactivateInputField but does not fire onEndEdit.
void InputField::OnDestroy() {
    if (!focused_) return;
    if (UI::FocusedInputField() == this) UI::SetFocusedInputField(nullptr);
    TextInput::End();
}

bool InputField::TakeTyping(std::string& v) const {
    const std::string before = v;
    // The platform's whole text replaces the value first, then typed characters are appended, then
    // Backspace removes the last one. A character typed and deleted in one frame therefore reports
    // no change.
    if (std::optional<std::string> whole = TextInput::TakeText()) v = *whole;
    for (char32_t c : Input::TypedText()) {
        if (c < 0x20 || c == 0x7F) continue;
        if (characterLimit > 0 && CodePoints(v) >= static_cast<size_t>(characterLimit)) break;
        AppendUtf8(v, c);
    }
    if (Input::GetEditKeyDown(KeyCode::Backspace)) PopCodePoint(v);
    // Filters the platform's text as well, which skipped the loop's checks; bytes of multi-byte
    // characters are all 0x80 or above and stay.
    std::erase_if(v, [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
    if (characterLimit > 0) v = Truncate(v, static_cast<size_t>(characterLimit));
    return v != before;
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
    TextInput::Poll();
    std::string v = text_;
    if (TakeTyping(v)) {
        text_ = v;
        focusTime_ = Time::unscaledTime;  // the caret stays lit while typing
        Sync();
        onValueChanged.Invoke(text_);
    }
    // Keys are handled after typing, so Return submits this frame's characters too. Escape
    // restores the text before ending, so onEndEdit receives the old text; on Return onEndEdit
    // fires before onSubmit.
    if (Input::GetEditKeyDown(KeyCode::Escape)) {
        SetText(textBeforeEdit_);
        DeactivateInputField();
    } else if (Input::GetEditKeyDown(KeyCode::Return)) {
        DeactivateInputField();
        onSubmit.Invoke(text_);
    } else if (TextInput::TakeLeft()) {
        DeactivateInputField();
    }
}

}  // namespace eng
