#pragma once
#include <string>

namespace eng {

// Where an installed game finds its files: the executable in PREFIX/bin, the assets in
// PREFIX/share/mirrowen, found from the executable's own location so that no source tree
// (nor the folder the game was started from) is needed. A build tree keeps using the
// source tree's assets.
class InstallLayout {
public:
    static constexpr const char* SHARE_FOLDER = "share/mirrowen";

    // The folder of the running executable, with a trailing slash; empty when unknown.
    static std::string ExecutableDir();
    // The installed assets next to the executable when they are there, else the source
    // tree's; `executableDir` is ExecutableDir() unless a test says otherwise.
    static std::string AssetsDir(const std::string& executableDir);
    static std::string AssetsDir();
};

}  // namespace eng
