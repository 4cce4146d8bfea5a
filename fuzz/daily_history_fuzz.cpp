// The daily history as the file store keeps it: any text gives a history that writes back and
// reads back to itself, within its bound.
#include <cstdlib>

#include "FuzzData.h"
#include "daily/DailyHistory.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const DailyHistory history = DailyHistory::Parse(FuzzText(data, size));
    if (history.Days().size() > DailyHistory::MAX_DAYS) std::abort();
    const DailyHistory back = DailyHistory::Parse(history.Serialize());
    if (back.Days() != history.Days()) std::abort();
    if (back.LongestStreak() < 0 || back.LongestStreak() > static_cast<int>(back.Days().size())) std::abort();
    return 0;
}
