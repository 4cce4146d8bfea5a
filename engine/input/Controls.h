#pragma once
#include <array>
#include <optional>
#include <string>

#include "engine/input/Input.h"

namespace eng {

// What the player asks for, whatever key or button says it. Each action has one key and one
// pad button (either may be None); no key and no button serves two actions.
enum class Action {
    Up,
    Down,
    Left,
    Right,
    Next,      // the next item: focus, tray piece
    Previous,  // the previous one
    Confirm,   // press the focused button; pick up or drop
    Place,     // a second confirm key (drop, press)
    Back,      // close, cancel, put back
    Slot1,
    Slot2,
    Slot3,
    Count,
};

struct Binding {
    KeyCode key = KeyCode::None;
    PadButton button = PadButton::None;
    bool operator==(const Binding&) const = default;
};

// The bindings in force. Down() is true on the frame its key or its button went down.
class Controls {
public:
    static constexpr int COUNT = static_cast<int>(Action::Count);
    using Table = std::array<Binding, COUNT>;

    static bool Down(Action action);
    static const Binding& Of(Action action);
    static const Table& Bindings();
    static const Table& Defaults();
    // False, and nothing changes, when another action already has the key (None is free).
    static bool BindKey(Action action, KeyCode key);
    static bool BindButton(Action action, PadButton button);
    // The action that has the key or the button, other than `except`.
    static std::optional<Action> KeyOwner(KeyCode key, std::optional<Action> except = std::nullopt);
    static std::optional<Action> ButtonOwner(PadButton button, std::optional<Action> except = std::nullopt);
    static void ResetToDefaults();
    // The window's own keys (function keys: fullscreen, the frame-rate overlay) and None
    // serve no action.
    static bool Bindable(KeyCode key);

    // While a key or button is being chosen for an action, no action is down, nor on the frame
    // the choosing ends: the key chosen must not also press, move or close anything.
    static void SetListening(bool listening);
    static bool Listening();

    // One line "action=key/button" per action. Parse takes a whole table or nothing: a damaged,
    // partial or doubly bound text, or one with a key that cannot be bound, leaves the bindings
    // as they were and returns false.
    static std::string Serialize();
    static bool Parse(const std::string& text);

    static const char* ActionName(Action action);
    static std::string KeyName(KeyCode key);
    static std::string ButtonName(PadButton button);
    static KeyCode KeyFromName(const std::string& name);
    static PadButton ButtonFromName(const std::string& name);
};

}  // namespace eng
