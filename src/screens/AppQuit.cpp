#include "screens/AppQuit.h"

#include "engine/host/SdlHost.h"
#include "engine/platform/Services.h"

void AppQuit::Quit() {
    eng::Services::Quit();
    // The window's loop listens for its own request.
    eng::RequestQuit();
}
