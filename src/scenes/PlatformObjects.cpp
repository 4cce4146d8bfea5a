#include "scenes/PlatformObjects.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "platform/AdsController.h"
#include "platform/PushController.h"

void CreatePlatformObjects() {
    // Inside a scene build the components are not awake yet, so look for them too.
    if (!AdsController::instance && eng::World::FindObjectsOfType<AdsController>().empty()) {
        eng::GameObject* go = eng::World::Create("AdsController");
        go->AddComponent<AdsController>();
        eng::World::DontDestroyOnLoad(go);
    }
    if (eng::World::FindObjectsOfType<PushController>().empty())
        eng::World::Create("PushController")->AddComponent<PushController>();
}
