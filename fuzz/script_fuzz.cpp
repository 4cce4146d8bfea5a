// The headless script: any text is refused with a message or plays; short scripts are run on
// an empty world with a camera, so every event kind is delivered.
#include <cstdlib>

#include "FuzzData.h"
#include "engine/core/World.h"
#include "engine/host/ScriptRunner.h"
#include "engine/input/Camera.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzDataDir();
    eng::HeadlessHost host(1, 540, 960);
    eng::World::Create("cam")->AddComponent<eng::Camera>()->orthographicSize = 4.8f;
    eng::ScriptRunner runner(
        host, [] { return nlohmann::ordered_json::object(); }, [](const std::string&) { return true; });
    std::string error;
    if (!runner.Load(FuzzText(data, size), error)) {
        if (error.empty()) std::abort();
        return 0;
    }
    // A long script is as valid as a short one, but too slow to play for every input.
    if (runner.Frames() <= 600) runner.Run();
    return 0;
}
