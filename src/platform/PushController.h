#pragma once
#include <string>

#include "engine/core/Component.h"

// Starts push notifications. The desktop has no push service: each start step is logged and
// every notification handler and observer does nothing. Survives scene changes.
class PushController : public eng::Component {
public:
    // Handed to the push service before it starts.
    static inline bool requiresUserPrivacyConsent = false;
    // The push service's application id, a build setting ("push_app_id").
    static std::string APP_ID();

    // The day the new daily challenge was last announced (file store).
    static inline const std::string KEY_DAILY_ANNOUNCED = "DailyAnnounced";

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;

    // The stand-in's notification of the day's new challenge, once per UTC day: true when it
    // was sent now. The text goes to the log and stays in `lastNotification`.
    bool AnnounceDailyChallenge();
    std::string lastNotification;

private:
    // The day is checked again this often while the game runs, so a night's play still hears
    // of the new day.
    static constexpr float CHECK_SECONDS = 60;
    float sinceCheck = 0;
};
