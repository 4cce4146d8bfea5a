// The engine's preference file: loading any text never crashes, and a save after a change
// writes a file that loads back with the change.
#include <cstdlib>

#include "FuzzData.h"
#include "engine/platform/PreferenceStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzClearDataDir();
    FuzzPutFile("engine-prefs.json", FuzzText(data, size));
    eng::PreferenceStore::Reset();
    const std::string name = eng::PreferenceStore::GetString("Name", "");
    eng::PreferenceStore::SetString("fuzz", name + "!");
    if (!eng::PreferenceStore::Save()) std::abort();
    eng::PreferenceStore::Reset();
    if (!eng::PreferenceStore::HasKey("fuzz")) std::abort();
    eng::PreferenceStore::Reset();
    return 0;
}
