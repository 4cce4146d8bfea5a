#pragma once
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "engine/platform/Application.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/UserDirs.h"

// A private folder holding the application's data and cache directories while the object
// lives; afterwards the default directories are back and the folder is gone. `root` stays
// empty when the folder could not be made.
class TempDataDir {
public:
    explicit TempDataDir(const std::string& tag) {
        std::string pattern = (std::filesystem::temp_directory_path() / ("mw-" + tag + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data())) root = pattern;
        dataDir = root + "/data";
        cacheDir = root + "/cache";
        eng::Application::SetDataPaths(dataDir, cacheDir);
        // A test never fills the player's own pictures folder.
        eng::UserDirs::SetPicturesPath(root + "/Pictures");
        // The engine's store remembers the folder it was first read from.
        eng::PreferenceStore::Reset();
    }
    ~TempDataDir() {
        eng::Application::SetDataPaths("", "");
        eng::UserDirs::SetPicturesPath("");
        eng::PreferenceStore::Reset();
        std::error_code ec;
        if (!root.empty()) std::filesystem::remove_all(root, ec);
    }
    TempDataDir(const TempDataDir&) = delete;
    TempDataDir& operator=(const TempDataDir&) = delete;

    std::string root, dataDir, cacheDir;
};
