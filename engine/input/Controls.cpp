/*
 * Maps each action to one key and one pad button, and answers whether either went down this frame.
 * All queries and changes go through one shared table that starts as a copy of the defaults.
 * Binding checks for another owner first, and loading fills a separate table that replaces the
 * live one only after it passes every check, so no key or button ever serves two actions. Down
 * also goes quiet while a new binding is being chosen.
 */
#include "engine/input/Controls.h"

#include <sstream>
#include <utility>

#include "engine/core/Time.h"

namespace eng {

namespace {

// Indexed by Action, so the order must follow the enum. Serialize writes these words and Parse
// matches them exactly: after a rename, text holding the old word is refused.
constexpr const char* ACTION_NAMES[Controls::COUNT] = {
    "up", "down", "left", "right", "next", "previous", "confirm", "place", "back", "slot1", "slot2", "slot3"};

// Letters and digits are absent because KeyName and KeyFromName compute them. Any other key added
// to the enum needs a row here, or KeyName calls it "None".
constexpr std::pair<KeyCode, const char*> NAMED_KEYS[] = {
    {KeyCode::Escape, "Escape"}, {KeyCode::Return, "Return"},
    {KeyCode::Space, "Space"},   {KeyCode::Backspace, "Backspace"},
    {KeyCode::F1, "F1"},         {KeyCode::F2, "F2"},
    {KeyCode::F3, "F3"},         {KeyCode::F12, "F12"},
    {KeyCode::Up, "Up"},         {KeyCode::Down, "Down"},
    {KeyCode::Left, "Left"},     {KeyCode::Right, "Right"},
    {KeyCode::Tab, "Tab"}};

constexpr std::pair<PadButton, const char*> NAMED_BUTTONS[] = {{PadButton::A, "A"},
                                                               {PadButton::B, "B"},
                                                               {PadButton::X, "X"},
                                                               {PadButton::Y, "Y"},
                                                               {PadButton::Back, "Back"},
                                                               {PadButton::Start, "Start"},
                                                               {PadButton::LeftShoulder, "LB"},
                                                               {PadButton::RightShoulder, "RB"},
                                                               {PadButton::DpadUp, "DpadUp"},
                                                               {PadButton::DpadDown, "DpadDown"},
                                                               {PadButton::DpadLeft, "DpadLeft"},
                                                               {PadButton::DpadRight, "DpadRight"}};

// One row per action in enum order; "previous", for example, has no key and only the left
// shoulder. ResetToDefaults copies this in unchecked, so the rows themselves must satisfy Valid.
const Controls::Table DEFAULTS = {{
    {KeyCode::Up, PadButton::DpadUp},
    {KeyCode::Down, PadButton::DpadDown},
    {KeyCode::Left, PadButton::DpadLeft},
    {KeyCode::Right, PadButton::DpadRight},
    {KeyCode::Tab, PadButton::RightShoulder},
    {KeyCode::None, PadButton::LeftShoulder},
    {KeyCode::Return, PadButton::A},
    {KeyCode::Space, PadButton::None},
    {KeyCode::Escape, PadButton::B},
    {KeyCode::Alpha1, PadButton::None},
    {KeyCode::Alpha2, PadButton::None},
    {KeyCode::Alpha3, PadButton::None},
}};

Controls::Table& Current() {
    static Controls::Table table = DEFAULTS;
    return table;
}

struct Listen {
    bool on = false;
    // The frame on which listening was last switched off; -1 until that happens.
    long endedFrame = -1;
};

Listen& ListenState() {
    static Listen state;
    return state;
}

int Index(Action a) {
    return static_cast<int>(a);
}

// No key or button, None aside, serves two actions, and every key is one an action may have.
bool Valid(const Controls::Table& t) {
    for (int a = 0; a < Controls::COUNT; ++a) {
        if (t[a].key != KeyCode::None && !Controls::Bindable(t[a].key)) return false;
        // Starting at a + 1 compares each pair once and never a row with itself.
        for (int b = a + 1; b < Controls::COUNT; ++b) {
            if (t[a].key != KeyCode::None && t[a].key == t[b].key) return false;
            if (t[a].button != PadButton::None && t[a].button == t[b].button) return false;
        }
    }
    return true;
}

}  // namespace

bool Controls::Down(Action action) {
    if (Listening()) return false;
    const Binding& b = Of(action);
    // Either half is enough: by default Confirm answers to Return or to pad button A. A half set
    // to None is skipped.
    return (b.key != KeyCode::None && Input::GetKeyDown(b.key)) ||
           (b.button != PadButton::None && Input::GetButtonDown(b.button));
}

// The index is not range-checked, so the action must be a real one, not Count.
const Binding& Controls::Of(Action action) {
    return Current()[Index(action)];
}

const Controls::Table& Controls::Bindings() {
    return Current();
}

const Controls::Table& Controls::Defaults() {
    return DEFAULTS;
}

// Passing the action being rebound as `except` lets it keep its own key: with the defaults, Return
// has no owner other than Confirm, but asked for Next it is owned by Confirm.
std::optional<Action> Controls::KeyOwner(KeyCode key, std::optional<Action> except) {
    if (key == KeyCode::None) return std::nullopt;
    for (int a = 0; a < COUNT; ++a)
        if (Current()[a].key == key && (!except || Index(*except) != a)) return static_cast<Action>(a);
    return std::nullopt;
}

std::optional<Action> Controls::ButtonOwner(PadButton button, std::optional<Action> except) {
    if (button == PadButton::None) return std::nullopt;
    for (int a = 0; a < COUNT; ++a)
        if (Current()[a].button == button && (!except || Index(*except) != a)) return static_cast<Action>(a);
    return std::nullopt;
}

// A key in use is refused rather than taken over, so its owner must be given another key or None
// first. None passes both tests, which is how an action loses its key.
bool Controls::BindKey(Action action, KeyCode key) {
    if ((key != KeyCode::None && !Bindable(key)) || KeyOwner(key, action)) return false;
    Current()[Index(action)].key = key;
    return true;
}

bool Controls::BindButton(Action action, PadButton button) {
    if (ButtonOwner(button, action)) return false;
    Current()[Index(action)].button = button;
    return true;
}

void Controls::ResetToDefaults() {
    Current() = DEFAULTS;
}

// The range test relies on the enum listing F1, F2, F3 and F12 side by side; a key inserted
// between them would become unbindable too.
bool Controls::Bindable(KeyCode key) {
    return key != KeyCode::None && !(key >= KeyCode::F1 && key <= KeyCode::F12);
}

void Controls::SetListening(bool listening) {
    Listen& l = ListenState();
    // Only the change from on to off records the frame; a repeated false must not silence a later
    // frame.
    if (l.on && !listening) l.endedFrame = Time::frameCount;
    l.on = listening;
}

bool Controls::Listening() {
    const Listen& l = ListenState();
    // If choosing ends on frame 120, this still holds for the rest of frame 120 and is false from
    // 121.
    return l.on || l.endedFrame == Time::frameCount;
}

std::string Controls::Serialize() {
    std::string out;
    for (int a = 0; a < COUNT; ++a) {
        out += ACTION_NAMES[a];
        out += '=';
        out += KeyName(Current()[a].key);
        out += '/';
        out += ButtonName(Current()[a].button);
        out += '\n';
    }
    return out;
}

bool Controls::Parse(const std::string& text) {
    // Filled apart from the live table, so each early return leaves the bindings untouched.
    Table t;
    std::array<bool, COUNT> seen{};
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        // The slash is looked for after the equals sign. In "slot1=1/None" they are at 5 and 7,
        // giving the key "1" and the button "None".
        const size_t eq = line.find('='), slash = line.find('/', eq == std::string::npos ? 0 : eq);
        if (eq == std::string::npos || slash == std::string::npos) return false;
        const std::string action = line.substr(0, eq);
        int a = 0;
        while (a < COUNT && action != ACTION_NAMES[a]) ++a;
        // An unknown action or a second line for the same one rejects the whole text.
        if (a == COUNT || seen[a]) return false;
        const std::string key = line.substr(eq + 1, slash - eq - 1), button = line.substr(slash + 1);
        t[a] = {KeyFromName(key), ButtonFromName(button)};
        // The lookups return None for an unknown word as well as for "None", so the word itself
        // tells a deliberate blank from a damaged name.
        if ((t[a].key == KeyCode::None && key != "None") ||
            (t[a].button == PadButton::None && button != "None"))
            return false;
        seen[a] = true;
    }
    // An action without a line would otherwise silently end up unbound.
    for (bool s : seen)
        if (!s) return false;
    if (!Valid(t)) return false;
    Current() = t;
    return true;
}

const char* Controls::ActionName(Action action) {
    const int a = Index(action);
    return a >= 0 && a < COUNT ? ACTION_NAMES[a] : "";
}

std::string Controls::KeyName(KeyCode key) {
    // Counts from A, so the letters must stay contiguous in the enum, as must the digits below.
    if (key >= KeyCode::A && key <= KeyCode::Z)
        return std::string(1,
                           static_cast<char>('A' + (static_cast<int>(key) - static_cast<int>(KeyCode::A))));
    if (key >= KeyCode::Alpha0 && key <= KeyCode::Alpha9)
        return std::string(
            1, static_cast<char>('0' + (static_cast<int>(key) - static_cast<int>(KeyCode::Alpha0))));
    for (const auto& [k, n] : NAMED_KEYS)
        if (k == key) return n;
    return "None";
}

std::string Controls::ButtonName(PadButton button) {
    for (const auto& [b, n] : NAMED_BUTTONS)
        if (b == button) return n;
    return "None";
}

KeyCode Controls::KeyFromName(const std::string& name) {
    for (const auto& [k, n] : NAMED_KEYS)
        if (name == n) return k;
    if (name.size() == 1) {
        char c = name[0];
        // Lower case is accepted on reading, though KeyName writes capitals: "q" and "Q" both give
        // KeyCode::Q.
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c >= 'A' && c <= 'Z') return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (c - 'A'));
        if (c >= '0' && c <= '9') return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (c - '0'));
    }
    return KeyCode::None;
}

PadButton Controls::ButtonFromName(const std::string& name) {
    for (const auto& [b, n] : NAMED_BUTTONS)
        if (name == n) return b;
    return PadButton::None;
}

}  // namespace eng
