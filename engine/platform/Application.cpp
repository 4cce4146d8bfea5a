/*
 * Finds the data and cache folders from overrides or the environment, creates them when asked for,
 * and keeps a random identifier for this installation in a file. Both folder functions end in
 * Ensure, and the identifier's file lies in the persistent folder. The overrides and the cached
 * identifier are file-scope variables without a lock.
 */
#include "engine/platform/Application.h"

#include <pwd.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>

#include "engine/core/Log.h"
#include "engine/platform/FileIO.h"

namespace eng {

namespace {

const char* const kAppFolder = "mirrowen";
const char* const kDeviceIdFile = "device-id";

std::string dataOverride;
std::string cacheOverride;
std::optional<std::string> deviceId;

std::string HomeDirectory() {
    // An empty HOME counts as unset; the password database comes next, and the current directory
    // is the last resort.
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return ".";
}

// The base directory rules ignore unset, empty and relative values.
std::string XdgBase(const char* variable, const char* homeRelative) {
    const char* value = std::getenv(variable);
    if (value && value[0] == '/') return value;
    return HomeDirectory() + "/" + homeRelative;
}

// A folder that already exists is no error. When creation fails the path is returned all the same,
// so callers must still check their own file operations.
std::string Ensure(const std::string& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) Log::Warning("application: cannot create " + dir + ": " + ec.message());
    return dir;
}

bool IsDeviceId(const std::string& text) {
    if (text.size() != 36) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        // Dashes split the 36 characters into groups of 8, 4, 4, 4 and 12. Upper-case hex digits
        // pass too, although MakeDeviceId writes lower case.
        bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? c != '-' : !std::isxdigit(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

// Version 4 layout: random except for the version and variant digits.
std::string MakeDeviceId() {
    std::random_device device;
    std::uniform_int_distribution<int> digit(0, 15);
    const char* hex = "0123456789abcdef";
    std::string id;
    for (int i = 0; i < 32; ++i) {
        // Here i counts digits, not characters: the dashes before digits 8, 12, 16 and 20 land at
        // text positions 8, 13, 18 and 23, where IsDeviceId looks for them.
        if (i == 8 || i == 12 || i == 16 || i == 20) id += '-';
        int d = digit(device);
        if (i == 12) d = 4;
        // Sets the top two bits to binary 10 and keeps two random ones: 7 gives 8 | 3 = 11,
        // written "b". The digit is thus 8, 9, a or b.
        if (i == 16) d = 8 | (d & 3);
        id += hex[d];
    }
    return id;
}

}  // namespace

std::string Application::PersistentDataPath() {
    return Ensure(dataOverride.empty() ? XdgBase("XDG_DATA_HOME", ".local/share") + "/" + kAppFolder
                                       : dataOverride);
}

std::string Application::TemporaryCachePath() {
    return Ensure(cacheOverride.empty() ? XdgBase("XDG_CACHE_HOME", ".cache") + "/" + kAppFolder
                                        : cacheOverride);
}

void Application::SetDataPaths(const std::string& dataPath, const std::string& cachePath) {
    dataOverride = dataPath;
    cacheOverride = cachePath;
    // The identifier belongs to the data folder, so the next request must look in the new one.
    deviceId.reset();
}

std::string Application::DeviceUniqueIdentifier() {
    if (deviceId) return *deviceId;
    const std::string path = PersistentDataPath() + "/" + kDeviceIdFile;
    std::string text;
    if (ReadFile(path, text)) {
        while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
        if (IsDeviceId(text)) {
            deviceId = text;
            return *deviceId;
        }
        Log::Warning("application: " + path + " is damaged, making a new device identifier");
    }
    deviceId = MakeDeviceId();
    // Without the file the identifier still holds for this run.
    if (!AtomicWriteFile(path, *deviceId + "\n")) Log::Warning("application: cannot write " + path);
    return *deviceId;
}

}  // namespace eng
