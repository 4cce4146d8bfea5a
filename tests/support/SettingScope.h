#pragma once
#include <string>
#include <utility>

#include "engine/core/Settings.h"

// Replaces a build setting while it lives; `fallback` is its value when nothing sets it.
class SettingScope {
public:
    SettingScope(std::string key, const std::string& value, const std::string& fallback)
        : key_(std::move(key)), old_(eng::Settings::Get(key_, fallback)) {
        eng::Settings::Set(key_, value);
    }
    ~SettingScope() { eng::Settings::Set(key_, old_); }
    SettingScope(const SettingScope&) = delete;
    SettingScope& operator=(const SettingScope&) = delete;

private:
    std::string key_;
    std::string old_;
};
