#pragma once

namespace eng {
class Transform;
}

// Scene data of the screens and dialogs.
//
// BuildGamePlayDialogs() puts into the board scene a canvas with the game-over screen, the
// new-best celebration, the settings dialog, the continue offer, the rate prompt and the
// tip, all closed; it also makes the run-long share object when it is missing.
void BuildGamePlayDialogs();

// The settings dialog under `canvas`; the menu's copy leaves out restart and home.
void BuildSettingDialog(eng::Transform* canvas, bool inGame);
// The options dialog, over the settings (built with them).
void BuildOptionsDialog(eng::Transform* canvas);
// The controls screen, over the options (built with them).
void BuildControlsDialog(eng::Transform* canvas);

// Makes the share object (kept for the whole run) unless it exists.
void CreateShareObject();
