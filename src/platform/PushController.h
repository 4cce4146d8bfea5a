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

    void Awake() override;
    void Start() override;
};
