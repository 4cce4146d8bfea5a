#pragma once
#include <string>

namespace eng {

// The engine's own small preference store: text values by key in "engine-prefs.json" in the
// persistent data directory, loaded on first use. Changes reach the file only through Save.
class PreferenceStore {
public:
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    // Writes the file when something changed since the last save; false when writing failed.
    static bool Save();
    // Forgets everything in memory; the next call reads the file again (tests, data path change).
    static void Reset();
};

}  // namespace eng
