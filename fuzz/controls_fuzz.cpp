// The saved controls' text form: any text is taken whole or not at all, a table taken has no
// key or button on two actions, and it is written back to the same text.
#include <cstdlib>

#include "FuzzData.h"
#include "engine/input/Controls.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using eng::Controls;
    Controls::ResetToDefaults();
    const std::string before = Controls::Serialize();
    if (!Controls::Parse(FuzzText(data, size))) {
        if (Controls::Serialize() != before) std::abort();
        return 0;
    }
    for (int a = 0; a < Controls::COUNT; ++a) {
        const auto action = static_cast<eng::Action>(a);
        if (Controls::KeyOwner(Controls::Of(action).key, action)) std::abort();
        if (Controls::ButtonOwner(Controls::Of(action).button, action)) std::abort();
    }
    const std::string taken = Controls::Serialize();
    Controls::ResetToDefaults();
    if (!Controls::Parse(taken) || Controls::Serialize() != taken) std::abort();
    return 0;
}
