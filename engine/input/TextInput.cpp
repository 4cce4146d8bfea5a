/*
 * Passes what a platform's text box reports to the field being edited. Begin starts with empty
 * slots, the Report calls fill them only while editing_ is set, and the Take calls read a slot
 * once and empty it. A later text replaces an earlier one, while keys queue up in order.
 */
#include "engine/input/TextInput.h"

namespace eng {

bool TextInput::editing_ = false;
TextInput::Platform TextInput::platform_;
std::optional<std::string> TextInput::reportedText_;
std::vector<KeyCode> TextInput::reportedKeys_;
bool TextInput::left_ = false;

void TextInput::SetPlatform(Platform platform) {
    platform_ = std::move(platform);
}

void TextInput::Begin(const std::string& text, ScreenRect where, int characterLimit) {
    editing_ = true;
    reportedText_.reset();
    reportedKeys_.clear();
    left_ = false;
    if (platform_.begin) platform_.begin(text, where, characterLimit);
}

void TextInput::End() {
    if (!editing_) return;
    editing_ = false;
    // Only the text is dropped: keys and the left flag reported before End can still be taken,
    // until Begin or Reset clears them.
    reportedText_.reset();
    if (platform_.end) platform_.end();
}

void TextInput::ReportText(std::string text) {
    if (editing_) reportedText_ = std::move(text);
}

void TextInput::ReportKey(KeyCode key) {
    if (editing_) reportedKeys_.push_back(key);
}

void TextInput::ReportLeft() {
    if (editing_) left_ = true;
}

void TextInput::Poll() {
    if (editing_ && platform_.poll) platform_.poll();
}

bool TextInput::TakeLeft() {
    const bool left = left_;
    left_ = false;
    return left;
}

std::optional<std::string> TextInput::TakeText() {
    std::optional<std::string> t = std::move(reportedText_);
    // A moved-from optional still holds a value, so without this the next call would return a text
    // nobody reported.
    reportedText_.reset();
    return t;
}

std::vector<KeyCode> TextInput::TakeKeys() {
    std::vector<KeyCode> keys = std::move(reportedKeys_);
    reportedKeys_.clear();
    return keys;
}

void TextInput::Reset() {
    editing_ = false;
    platform_ = {};
    reportedText_.reset();
    reportedKeys_.clear();
    left_ = false;
}

}  // namespace eng
