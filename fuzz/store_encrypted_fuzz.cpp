// The encrypted form of the key/value store: text that is not Base64 of cipher text under this
// installation's key is refused without a crash; what decrypts loads as the plain form does.
#include <cstdlib>

#include "FuzzData.h"
#include "storage/PlayerPrefs.h"

using Utilities::PlayerPrefs;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzClearDataDir();
    const std::string text = FuzzText(data, size);
    FuzzPutFile("AdvancedPlayerPrefs.txt", text);
    PlayerPrefs::Reset();
    PlayerPrefs::HasKey("MapData");
    // Whatever decrypts must encrypt back to text that decrypts the same.
    if (std::optional<std::string> plain = PlayerPrefs::Decrypt(text)) {
        std::optional<std::string> again = PlayerPrefs::Decrypt(PlayerPrefs::Encrypt(*plain));
        if (!again || *again != *plain) std::abort();
    }
    PlayerPrefs::Reset();
    return 0;
}
