#include "platform/PushController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/World.h"

namespace {

constexpr int LOG_LEVEL_VERBOSE = 6;
constexpr int ALERT_LEVEL_NONE = 0;
constexpr int DISPLAY_NOTIFICATION = 2;

}  // namespace

std::string PushController::APP_ID() {
    return eng::Settings::Get("push_app_id", "3f0c2a71-95b4-4d8e-a6f2-17c9e0b4d5a3");
}

void PushController::Awake() {
    eng::World::DontDestroyOnLoad(gameObject());
}

// Notifications received or opened, in-app message clicks and the permission, subscription
// and e-mail observers have nothing to do on the desktop, so none is registered.
void PushController::Start() {
    eng::Log::Info("push: log level " + std::to_string(LOG_LEVEL_VERBOSE) + ", alert level " +
                   std::to_string(ALERT_LEVEL_NONE) +
                   ", user privacy consent required: " + (requiresUserPrivacyConsent ? "yes" : "no"));
    eng::Log::Info("push: started for application " + APP_ID() + ", in-focus display " +
                   std::to_string(DISPLAY_NOTIFICATION) + " (notification)");
}
