#pragma once
#include <string>

namespace eng {

// Where the application keeps its files, and the identity of this installation.
class Application {
public:
    // $XDG_DATA_HOME/mirrowen (default ~/.local/share/mirrowen); created on demand.
    static std::string PersistentDataPath();
    // $XDG_CACHE_HOME/mirrowen (default ~/.cache/mirrowen); created on demand.
    static std::string TemporaryCachePath();
    // Points both directories elsewhere (command line, tests); an empty text restores the
    // default of that directory. Forgets the cached device identifier.
    static void SetDataPaths(const std::string& dataPath, const std::string& cachePath);
    // A random identifier made on first use and kept in "device-id" in the persistent
    // directory: 36 characters of lower-case hex digits and dashes, like a UUID.
    static std::string DeviceUniqueIdentifier();
};

}  // namespace eng
