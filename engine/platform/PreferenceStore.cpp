#include "engine/platform/PreferenceStore.h"

#include <map>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileIO.h"
#include "engine/platform/JsonText.h"

namespace eng {

namespace {

struct Store {
    bool loaded = false;
    bool changed = false;
    std::string path;
    std::map<std::string, std::string> values;
};

Store& Storage() {
    static Store store;
    return store;
}

Store& TheStore() {
    Store& store = Storage();
    if (!store.loaded) {
        store.loaded = true;
        store.path = Application::PersistentDataPath() + "/engine-prefs.json";
        std::string text;
        if (ReadStatus status = ReadFileLimited(store.path, text); status != ReadStatus::Ok) {
            // Kept for the player rather than overwritten by the next save.
            if (status != ReadStatus::Missing)
                Log::Warning("preferences: " + store.path + " " + ReadStatusText(status) + "; moved to " +
                             MoveFileAside(store.path) + ", starting empty");
            return store;
        }
        nlohmann::json doc = ParseJsonLimited(text);
        if (!doc.is_object()) {
            // It may still hold the player's name: kept, unless there is nothing in it.
            const std::string aside = text.empty() ? "" : MoveFileAside(store.path);
            Log::Warning("preferences: " + store.path + " is damaged" +
                         (aside.empty() ? "" : "; moved to " + aside) + ", starting empty");
            return store;
        }
        for (auto& [key, value] : doc.items()) {
            if (value.is_string())
                store.values[key] = value.get<std::string>();
            else
                Log::Warning("preferences: ignoring the non-text value of " + key);
        }
    }
    return store;
}

}  // namespace

std::string PreferenceStore::GetString(const std::string& key, const std::string& defaultValue) {
    const Store& s = TheStore();
    auto it = s.values.find(key);
    return it == s.values.end() ? defaultValue : it->second;
}

void PreferenceStore::SetString(const std::string& key, const std::string& value) {
    Store& s = TheStore();
    auto [it, added] = s.values.try_emplace(key, value);
    if (!added && it->second == value) return;
    it->second = value;
    s.changed = true;
}

bool PreferenceStore::HasKey(const std::string& key) {
    return TheStore().values.count(key) > 0;
}

void PreferenceStore::DeleteKey(const std::string& key) {
    if (TheStore().values.erase(key) > 0) TheStore().changed = true;
}

bool PreferenceStore::Save() {
    Store& s = TheStore();
    if (!s.changed) return true;
    // Text that is not UTF-8 would make the encoder throw; it is replaced rather than lost.
    nlohmann::json doc(s.values);
    std::string text = doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    if (!AtomicWriteFile(s.path, text)) {
        Log::Warning("preferences: cannot write " + s.path);
        return false;
    }
    s.changed = false;
    return true;
}

void PreferenceStore::Reset() {
    Storage() = Store{};
}

}  // namespace eng
