#pragma once
#include <map>
#include <string>

namespace eng {

// Build settings: one JSON object of strings in assets/settings.json, overridden by the
// environment (MIRROWEN_<KEY in upper case>) and then by the command line (--set key=value).
class Settings {
public:
    static void LoadFile(const std::string& path);
    static void Set(const std::string& key, const std::string& value);
    // Value of a key after overrides; the fallback when the key is nowhere.
    static std::string Get(const std::string& key, const std::string& fallback = "");
    static bool GetBool(const std::string& key, bool fallback);
    static int GetInt(const std::string& key, int fallback);
    static void Clear();

private:
    static std::map<std::string, std::string>& Values();
    static std::map<std::string, std::string>& Overrides();
};

}  // namespace eng
