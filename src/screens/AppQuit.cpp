#include "screens/AppQuit.h"

#include "engine/platform/Services.h"

void AppQuit::Quit() {
    // The window's loop ends after this frame; the game is paused first.
    eng::Services::Quit();
}
