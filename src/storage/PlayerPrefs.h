#pragma once
#include <array>
#include <cstdint>
#include <list>
#include <optional>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

namespace Utilities {

// The game's own key/value store. The table is loaded from the persistent data directory on
// first use; setters and deleters change only the table, and Flush rewrites the file.
// Main thread only.
class PlayerPrefs {
public:
    // The six stored types; the index matches the order of the type names in the file.
    using Value = std::variant<std::string, std::int32_t, bool, float, std::int64_t, double>;

    static bool HasKey(const std::string& key);

    static void SetString(const std::string& key, const std::string& value);
    static void SetInt(const std::string& key, std::int32_t value);
    static void SetFloat(const std::string& key, float value);
    static void SetBool(const std::string& key, bool value);
    static void SetLong(const std::string& key, std::int64_t value);
    static void SetDouble(const std::string& key, double value);

    // The text form of whatever is stored; nothing when the key is absent.
    static std::optional<std::string> GetString(const std::string& key);
    // Getters with a default store the default when the key is absent. The typed getters give
    // 0 / false for a value of another type, except for conversions that lose nothing
    // (an Int64 that fits an Int32, any number read as Single or Double).
    static std::string GetString(const std::string& key, const std::string& defaultValue);
    static std::int32_t GetInt(const std::string& key);
    static std::int32_t GetInt(const std::string& key, std::int32_t defaultValue);
    static std::int64_t GetLong(const std::string& key);
    static std::int64_t GetLong(const std::string& key, std::int64_t defaultValue);
    static float GetFloat(const std::string& key);
    static float GetFloat(const std::string& key, float defaultValue);
    static bool GetBool(const std::string& key);
    static bool GetBool(const std::string& key, bool defaultValue);
    static double GetDouble(const std::string& key);
    static double GetDouble(const std::string& key, double defaultValue);

    // Marks the table changed even when the key was absent.
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    // Writes the table once anything has changed in this run; otherwise the file is untouched.
    // The file is replaced atomically, and the file of the other form is removed afterwards.
    static void Flush();
    // Flush with the writing off the main thread, for saves in the middle of play; the next
    // Flush (or Reset) waits for it, and a failure is logged then.
    static void FlushInBackground();

    static void EnableEncryption(bool enabled);
    static bool WasReadPlayerPrefsFileEncrypted();

    // Steps of loading and flushing, public for tests and tools.
    static std::string Serialize();
    static void Deserialize();
    static std::string Encrypt(const std::string& text);
    // Nothing when the text is not Base64 of cipher text under this installation's key ("" is not).
    static std::optional<std::string> Decrypt(const std::string& text);
    // Nothing (and a log line) for an unknown type name or a value text it cannot read.
    static std::optional<Value> GetTypeValue(const std::string& typeName, const std::string& value);
    static std::string EscapeNonSeperators(const std::string& inputToEscape,
                                           const std::vector<std::string>& seperators);
    static std::string DeEscapeNonSeperators(const std::string& inputToDeEscape,
                                             const std::vector<std::string>& seperators);

    // Forgets all state; the next call loads the files again (tests).
    static void Reset();
    // The table lives in memory only: no file is read or written (a replay checked without a
    // data folder of its own). Takes effect from the next load; Reset keeps it.
    static void SetMemoryOnly(bool memoryOnly);

private:
    struct Entry {
        std::string key;
        Value value;
    };
    // Keeps keys in the order they were first added.
    class Table {
    public:
        const Value* Find(const std::string& key) const;
        void Set(const std::string& key, Value value);
        void Erase(const std::string& key);
        void Clear();
        const std::list<Entry>& Entries() const { return entries_; }

    private:
        std::list<Entry> entries_;
        std::unordered_map<std::string, std::list<Entry>::iterator> index_;
    };

    static void EnsureLoaded();
    static void Load();
    static void Put(const std::string& key, Value value);
    static void MoveAside(const std::string& path, const std::string& reason);
    static void RemoveOtherForm();
    static void ReportBackgroundFailures();

    static inline const std::string PARAMETERS_SEPERATOR = ";";
    static inline const std::string KEY_VALUE_SEPERATOR = ":";

    static inline bool loaded = false;
    static inline bool memoryOnly = false;
    static inline Table playerPrefsHashtable;
    static inline bool hashTableChanged = false;
    static inline std::string serializedOutput;
    static inline std::string serializedInput;
    static inline std::vector<std::string> seperators;
    static inline std::string fileName;
    static inline std::string secureFileName;
    // A store file that failed to load and could not be renamed: Flush leaves it alone.
    static inline std::string keptFile;
    static inline std::array<std::uint8_t, 8> bytes{};
    static inline bool wasEncrypted = false;
    static inline bool securityModeEnabled = false;
};

}  // namespace Utilities
