/*
 * Looks settings up by key across three layers: values given through Set, then environment
 * variables, then values read from a file. Everything is kept as text, and GetBool and GetInt
 * parse it on each read. A missing or malformed value falls back to the caller's default instead
 * of failing.
 */
#include "engine/core/Settings.h"

#include <cctype>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/FileIO.h"
#include "engine/platform/JsonText.h"

namespace eng {

std::map<std::string, std::string>& Settings::Values() {
    // Created on first use, so the map exists even for a caller that runs during static
    // initialisation.
    static std::map<std::string, std::string> values;
    return values;
}

std::map<std::string, std::string>& Settings::Overrides() {
    static std::map<std::string, std::string> values;
    return values;
}

void Settings::LoadFile(const std::string& path) {
    std::string text;
    if (ReadStatus status = ReadFileLimited(path, text); status != ReadStatus::Ok) {
        Log::Warning("settings: " + path + " " + ReadStatusText(status) + ", using defaults");
        return;
    }
    nlohmann::json doc = ParseJsonLimited(text);
    if (!doc.is_object()) {
        Log::Warning("settings: " + path + " is not a JSON object, using defaults");
        return;
    }
    // Entries are merged into what is already there, so a second file replaces only the keys it
    // names.
    for (auto& [key, value] : doc.items()) {
        if (value.is_string())
            Values()[key] = value.get<std::string>();
        else if (value.is_number() || value.is_boolean())
            Values()[key] = value.dump();
        else
            Log::Warning("settings: ignoring non-text value of " + key);
    }
}

void Settings::Set(const std::string& key, const std::string& value) {
    Overrides()[key] = value;
}

std::string Settings::Get(const std::string& key, const std::string& fallback) {
    if (auto it = Overrides().find(key); it != Overrides().end()) return it->second;
    std::string envName = "MIRROWEN_";
    for (char c : key) envName += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // A variable that is set but empty still counts and hides the file's value.
    if (const char* env = std::getenv(envName.c_str())) return env;
    if (auto it = Values().find(key); it != Values().end()) return it->second;
    return fallback;
}

bool Settings::GetBool(const std::string& key, bool fallback) {
    // The fallback is passed as text, so a missing key parses cleanly and logs no warning.
    std::string v = Get(key, fallback ? "true" : "false");
    for (auto& c : v) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (v == "true" || v == "1" || v == "yes" || v == "on") return true;
    if (v == "false" || v == "0" || v == "no" || v == "off") return false;
    Log::Warning("settings: " + key + " is not a yes/no value, using the default");
    return fallback;
}

int Settings::GetInt(const std::string& key, int fallback) {
    std::string v = Get(key, "");
    if (v.empty()) return fallback;
    char* end = nullptr;
    long n = std::strtol(v.c_str(), &end, 10);
    // Trailing characters are refused, as in "12px". The bounds fit a 32-bit int and also catch
    // overflow, where strtol returns the largest or smallest long.
    if (end == v.c_str() || *end != '\0' || n < -1000000000L || n > 1000000000L) {
        Log::Warning("settings: " + key + " is not a whole number, using the default");
        return fallback;
    }
    return static_cast<int>(n);
}

void Settings::Clear() {
    Values().clear();
    Overrides().clear();
}

}  // namespace eng
