// A replay link from a page's address: any text is refused with a reason or decodes to at
// most the bound, and what it decodes to makes the same link again.
#include <cstdlib>

#include "FuzzData.h"
#include "replay/ReplayLink.h"

namespace {
constexpr size_t MAX_BYTES = 4096;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = FuzzText(data, size);
    std::string bytes, error;
    if (!ReplayLink::Decode(text, MAX_BYTES, bytes, error)) {
        if (error.empty()) std::abort();
        return 0;
    }
    if (bytes.size() > MAX_BYTES) std::abort();
    std::string again, why;
    if (!ReplayLink::Decode(ReplayLink::Fragment(bytes), MAX_BYTES, again, why) || again != bytes)
        std::abort();
    return 0;
}
