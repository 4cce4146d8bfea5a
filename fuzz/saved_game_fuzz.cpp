// The saved-game record: any text either is refused with a reason or gives a record that
// validates, writes back and reads back to the same record.
#include <cstdlib>

#include "FuzzData.h"
#include "game/GameData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    GameData record;
    std::string error;
    if (!GameData::FromJson(FuzzText(data, size), record, error)) {
        if (error.empty()) std::abort();
        return 0;
    }
    for (int n : {8, 10}) {
        std::string why;
        if (!record.Validate(n, 14, 6, why)) continue;
        GameData back;
        if (!GameData::FromJson(record.ToJson(), back, why) || !back.Validate(n, 14, 6, why)) std::abort();
        if (back.ToJson() != record.ToJson()) std::abort();
    }
    return 0;
}
