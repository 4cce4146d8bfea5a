// The plain form of the key/value store: whatever the file holds, loading never crashes, and
// what a flush writes loads back to the same table.
#include <cstdlib>

#include "FuzzData.h"
#include "storage/PlayerPrefs.h"

using Utilities::PlayerPrefs;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzClearDataDir();
    FuzzPutFile("PlayerPrefs.txt", FuzzText(data, size));
    PlayerPrefs::Reset();
    PlayerPrefs::HasKey("MapData");
    PlayerPrefs::DeleteKey("");  // makes the flush write
    PlayerPrefs::DeleteKey("MapData");
    const std::string written = PlayerPrefs::Serialize();
    PlayerPrefs::Flush();
    PlayerPrefs::Reset();
    PlayerPrefs::HasKey("MapData");
    if (PlayerPrefs::Serialize() != written) std::abort();
    PlayerPrefs::Reset();
    return 0;
}
