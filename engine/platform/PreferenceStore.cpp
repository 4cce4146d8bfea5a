/*
 * Keeps the preferences in one process-wide map, filled from the file on first access; the public
 * calls for keys and values reach it through TheStore. Changes touch only the map and raise
 * `changed`, which Save checks to decide whether there is anything to write.
 */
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

// A file that could not be used may still hold the player's name: kept for the player (unless
// there is nothing in it) rather than overwritten by the next save.
void StartEmpty(const std::string& path, const std::string& why, bool keep) {
    const std::string aside = keep ? MoveFileAside(path) : "";
    Log::Warning("preferences: " + path + " " + why + (aside.empty() ? "" : "; moved to " + aside) +
                 ", starting empty");
}

Store& TheStore() {
    Store& store = Storage();
    if (!store.loaded) {
        // Set before reading, so a missing or unusable file is tried once and not again on each
        // call until Reset.
        store.loaded = true;
        store.path = Application::PersistentDataPath() + "/engine-prefs.json";
        std::string text;
        if (ReadStatus status = ReadFileLimited(store.path, text); status != ReadStatus::Ok) {
            // A missing file is the normal first run and gives no warning; other read failures
            // move the file aside.
            if (status != ReadStatus::Missing) StartEmpty(store.path, ReadStatusText(status), true);
            return store;
        }
        nlohmann::json doc = ParseJsonLimited(text);
        if (!doc.is_object()) {
            // Empty text is not an object either, but there is nothing in it to keep.
            StartEmpty(store.path, "is damaged", !text.empty());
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
    // Inserts only when the key is absent. Setting the value it already has leaves `changed`
    // alone, so Save does not rewrite the file for it.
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
    // Cleared only after a successful write, so a failed save is tried again by the next Save.
    s.changed = false;
    return true;
}

void PreferenceStore::Reset() {
    // Replaces the path and both flags along with the values, so changes not yet saved are
    // dropped.
    Storage() = Store{};
}

}  // namespace eng
