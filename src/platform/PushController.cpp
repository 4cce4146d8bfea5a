/*
 * Stands in for a push service by writing its start steps and one daily notice to the log. Start,
 * the timed check in Update and the return from a pause all go through AnnounceDailyChallenge,
 * which compares today's date with the day kept in PlayerPrefs. That stored day is what keeps the
 * three from announcing the same day twice, also across runs.
 */
#include "platform/PushController.h"

#include "config/GameType.h"
#include "daily/DailyClock.h"
#include "daily/DailyGame.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "shared/daily/DailySeed.h"
#include "storage/PlayerPrefs.h"

namespace {

constexpr int LOG_LEVEL_VERBOSE = 6;
constexpr int ALERT_LEVEL_NONE = 0;
constexpr int DISPLAY_NOTIFICATION = 2;

// As the menu's tiles name them.
std::string BoardName(int type) {
    // A type without a case still gets a readable name: 7, if it had none, would become "board 7".
    switch (type) {
        case GameType::PLAIN_8:
            return "classic 8x8";
        case GameType::PLAIN_10:
            return "big 10x10";
        case GameType::BOMBS:
            return "bombs";
        case GameType::TIMED:
            return "against time";
        default:
            return "board " + std::to_string(type);
    }
}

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
    AnnounceDailyChallenge();
}

bool PushController::AnnounceDailyChallenge() {
    const std::string today = DailySeed::FormatDay(DailyClock::Today());
    // A missing key reads as "", which no formatted day equals, so the first run announces.
    if (Utilities::PlayerPrefs::GetString(KEY_DAILY_ANNOUNCED).value_or("") == today) return false;
    // Stored and flushed before the notice is logged, so a run that ends right after it does not
    // announce the day again.
    Utilities::PlayerPrefs::SetString(KEY_DAILY_ANNOUNCED, today);
    Utilities::PlayerPrefs::Flush();
    lastNotification = "Today's daily challenge is ready: " + today + ", " +
                       BoardName(DailyGame::GameType(DailyClock::Today()));
    eng::Log::Info("push: notification: " + lastNotification);
    return true;
}

void PushController::Update() {
    // Unscaled time, so the check keeps its pace whatever the game's time scale is.
    sinceCheck += eng::Time::unscaledDeltaTime;
    if (sinceCheck < CHECK_SECONDS) return;
    sinceCheck = 0;
    AnnounceDailyChallenge();
}

void PushController::OnApplicationPause(bool paused) {
    if (!paused) AnnounceDailyChallenge();
}
