#pragma once
#include <functional>

// The back key during play (Escape, a game controller's B): it answers or closes the dialog that
// is open, as that dialog's own close or refusal would, and with none open it opens the
// settings. Silent during the tutorial. The controller hands in what declining the continue
// offer goes on to.
class BackKey {
public:
    std::function<void()> onContinueDeclined;

    // This frame's press, if the key was pressed.
    void Step() const;
    // Closes the settings dialog with its pop; without the dialog the pause ends at once.
    static void CloseSettings();
    // Opens the settings dialog, unless play is paused or an effect runs.
    static void OpenSettings();

private:
    void AnswerDialog(int idPopup) const;
};
