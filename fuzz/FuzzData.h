#pragma once
#include <stdlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileIO.h"

// A data folder of its own for the fuzzing process, with a fixed device identifier so the
// encrypted store's key stays the same between runs; logging is silenced.
inline const std::string& FuzzDataDir() {
    static const std::string dir = [] {
        // In memory where possible: syncing each input's files to a disk would be most of the run.
        std::error_code ec;
        const std::filesystem::path base =
            std::filesystem::is_directory("/dev/shm", ec) ? "/dev/shm" : std::filesystem::temp_directory_path();
        std::string pattern = (base / "mw-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        eng::Application::SetDataPaths(pattern, pattern + "/cache");
        eng::AtomicWriteFile(pattern + "/device-id", "0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0\n");
        eng::Log::SetQuiet(true);
        // Outlives the static text, whose destructor runs before this handler.
        static const std::string* const kept = new std::string(pattern);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(*kept, ignored);
        });
        return pattern;
    }();
    return dir;
}

inline std::string FuzzText(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// Replaces `name` in the data folder with the input, or removes it when `present` is false.
inline void FuzzPutFile(const std::string& name, const std::string& text, bool present = true) {
    const std::string path = FuzzDataDir() + "/" + name;
    std::error_code ec;
    std::filesystem::remove(path, ec);
    if (!present) return;
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out) std::abort();
}

// Empties the data folder except the device identifier (a damaged file may have been moved aside).
inline void FuzzClearDataDir() {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(FuzzDataDir(), ec))
        if (entry.path().filename() != "device-id") std::filesystem::remove_all(entry.path(), ec);
}
