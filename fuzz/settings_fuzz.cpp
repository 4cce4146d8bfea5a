// The build settings file: any text loads or is refused with the defaults kept, never a crash.
#include "FuzzData.h"
#include "engine/core/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzPutFile("settings.json", FuzzText(data, size));
    eng::Settings::Clear();
    eng::Settings::LoadFile(FuzzDataDir() + "/settings.json");
    eng::Settings::GetInt("interstitial_minutes", 3);
    eng::Settings::GetBool("ads_enabled", true);
    eng::Settings::Get("leaderboard_url", "");
    return 0;
}
