/*
 * Loads and stores the table of controls as text and remembers whether the last load failed,
 * handing out one notice per damaged entry.
 */
#include "config/SavedControls.h"

#include <optional>

#include "engine/core/Log.h"
#include "engine/input/Controls.h"
#include "storage/PlayerPrefs.h"

namespace {

struct State {
    std::string problem;
    bool noticeOwed = false;
    std::string reported;  // the damaged entry already told of: the menu loads it again
};

State& S() {
    static State state;
    return state;
}

}  // namespace

bool SavedControls::Load() {
    using Utilities::PlayerPrefs;
    State& s = S();
    s.problem.clear();
    s.noticeOwed = false;
    // Resetting first makes a missing entry mean the defaults, even when another table was in
    // force before this load.
    eng::Controls::ResetToDefaults();
    const std::optional<std::string> text = PlayerPrefs::GetString(KEY);
    if (!text || eng::Controls::Parse(*text)) return true;
    s.problem = DAMAGED_TEXT;
    // The text itself is compared: loading the same damaged entry again sets the problem line but
    // neither logs nor owes another notice.
    if (s.reported != *text) {
        eng::Log::Warning("the saved controls cannot be read; the default keys and buttons are in use");
        s.noticeOwed = true;
        s.reported = *text;
    }
    return false;
}

void SavedControls::Save() {
    Utilities::PlayerPrefs::SetString(KEY, eng::Controls::Serialize());
    Utilities::PlayerPrefs::Flush();
    S().problem.clear();
}

const std::string& SavedControls::Problem() {
    return S().problem;
}

bool SavedControls::TakeNotice() {
    const bool owed = S().noticeOwed;
    S().noticeOwed = false;
    return owed;
}
