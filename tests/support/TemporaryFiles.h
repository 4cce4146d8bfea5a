#pragma once
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

// Names of the temporary files an atomic write left in the folder of `path` (none, when the
// write finished or was undone).
inline std::vector<std::string> TemporaryFilesNextTo(const std::string& path) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(path).parent_path(), ec))
        if (e.path().extension() == ".tmp") names.push_back(e.path().filename().string());
    return names;
}
