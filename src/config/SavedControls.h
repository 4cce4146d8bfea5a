#pragma once
#include <string>

// The player's keys and buttons (eng::Controls), kept in the preferences in the controls' text
// form. No entry is the defaults; a damaged entry is the defaults too, and the player is told.
class SavedControls {
public:
    static inline const std::string KEY = "OptionControls";
    static inline const std::string DAMAGED_TEXT = "SAVED CONTROLS WERE DAMAGED: DEFAULTS IN USE";

    // Puts the stored table in force. False when the entry was damaged: the defaults are in
    // force, Problem() says so, and one notice is owed.
    static bool Load();
    // Stores and flushes the table in force; the problem, if any, is over.
    static void Save();
    // The damaged-entry line, empty when the last load was sound or a save followed.
    static const std::string& Problem();
    // True once per damaged entry: the first screen to ask shows a notice.
    static bool TakeNotice();
};
