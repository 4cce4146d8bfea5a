/*
 * Finds the game's folders from SDL's base path; when no installed assets are found there, the
 * asset path falls back to the source tree fixed at build time.
 */
#include "engine/platform/InstallLayout.h"

#include <SDL.h>

#include <filesystem>

namespace eng {

namespace fs = std::filesystem;

std::string InstallLayout::ExecutableDir() {
    char* base = SDL_GetBasePath();
    if (!base) return "";
    std::string dir = base;
    SDL_free(base);
    return dir;
}

std::string InstallLayout::AssetsDir(const std::string& executableDir) {
    if (!executableDir.empty()) {
        std::error_code ec;
        const fs::path installed = fs::path(executableDir) / ".." / SHARE_FOLDER;
        // The folder counts as installed only if it holds settings.json; a failed lookup lands in
        // `ec` and counts as absent.
        if (fs::is_regular_file(installed / "settings.json", ec))
            return fs::weakly_canonical(installed, ec).string();
    }
    return MIRROWEN_SOURCE_DIR "/assets";
}

std::string InstallLayout::AssetsDir() {
    return AssetsDir(ExecutableDir());
}

}  // namespace eng
