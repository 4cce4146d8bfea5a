#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/Input.h"

namespace eng {

// Screen pixels, origin at the bottom-left corner.
struct ScreenRect {
    float x = 0, y = 0, width = 0, height = 0;
};

// The platform's part in editing a line of text. While a field edits, the keys that edit
// text are its own (see Input::GetEditKeyDown), so that typing a name never reaches the
// game's own key handling. The platform is told where the field is: an input method puts its
// window there, and the browser puts a real text box there so that a phone's keyboard opens.
// Such a box reports its whole text and the Return or Escape pressed in it.
class TextInput {
public:
    struct Platform {
        std::function<void(const std::string& text, ScreenRect where, int characterLimit)> begin;
        std::function<void()> end;
        // Called by the edited field every frame, to collect what the platform's box reported.
        std::function<void()> poll;
    };
    static void SetPlatform(Platform platform);

    static void Begin(const std::string& text, ScreenRect where, int characterLimit);
    static void End();
    static bool Editing() { return editing_; }

    // From the platform's own box: its text now (the field takes it in its next step).
    static void ReportText(std::string text);
    // From the platform's own box: Return or Escape, delivered with the next frame's keys.
    static void ReportKey(KeyCode key);
    // From the platform's own box: it lost the focus (a phone's keyboard was put away).
    static void ReportLeft();
    static void Poll();
    static std::optional<std::string> TakeText();
    static std::vector<KeyCode> TakeKeys();
    static bool TakeLeft();

    // Forgets the editing state and the platform (tests).
    static void Reset();

private:
    static bool editing_;
    static Platform platform_;
    static std::optional<std::string> reportedText_;
    static std::vector<KeyCode> reportedKeys_;
    static bool left_;
};

}  // namespace eng
