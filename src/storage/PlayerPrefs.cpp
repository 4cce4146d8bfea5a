/*
 * Keeps typed values by key in memory and saves them as one text file, plain or encrypted. The
 * first call that needs the table loads it through EnsureLoaded; getters and setters then work in
 * memory, and Flush or FlushInBackground writes the table out. Serialize and Deserialize are each
 * other's mirror, so a change to separators, escaping or type names has to be made in both. The
 * state is shared by the whole program, and Reset drops it so that the next use loads again.
 */
#include "storage/PlayerPrefs.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/platform/Application.h"
#include "engine/platform/Cipher.h"
#include "engine/platform/FileIO.h"
#include "engine/platform/FileWriter.h"

namespace Utilities {

namespace {

const char* const kDefaultCipherText = "Mw7k";
// The order is that of the alternatives in Value: Serialize picks the name by the variant's index
// and GetTypeValue by position here. The names are also stored in players' files, so a renamed
// type would make its saved entries unreadable.
const char* const kTypeNames[] = {"System.String", "System.Int32", "System.Boolean",
                                  "System.Single", "System.Int64", "System.Double"};
const std::string kEntrySeparator = " ; ";
const std::string kFieldSeparator = " : ";

// Searching goes on behind each hit and the inserted text is not searched again, so replacing one
// backslash by two comes to an end. `from` must not be empty, or the position would not advance.
std::string ReplaceAll(const std::string& text, const std::string& from, const std::string& to) {
    std::string out;
    out.reserve(text.size());
    size_t pos = 0;
    for (size_t hit; (hit = text.find(from, pos)) != std::string::npos; pos = hit + from.size()) {
        out.append(text, pos, hit - pos);
        out += to;
    }
    out.append(text, pos);
    return out;
}

// Empty parts are kept: n separators give n + 1 parts, and empty text gives one empty part.
std::vector<std::string> Split(const std::string& text, const std::string& separator) {
    std::vector<std::string> parts;
    size_t pos = 0;
    for (size_t hit; (hit = text.find(separator, pos)) != std::string::npos; pos = hit + separator.size())
        parts.push_back(text.substr(pos, hit - pos));
    parts.push_back(text.substr(pos));
    return parts;
}

// Saved games can be long; log lines show only their beginning.
std::string Excerpt(const std::string& text) {
    return text.size() <= 60 ? text : text.substr(0, 60) + "...";
}

std::string Trimmed(const std::string& text) {
    const char* space = " \t\r\n";
    size_t first = text.find_first_not_of(space);
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

// The web build's C++ library has no floating-point from_chars/to_chars; its C library has only
// the "C" locale, so strtod and the shortest "%g" that reads back give the same texts.
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
template <typename T>
std::from_chars_result ReadNumber(const char* first, const char* last, T& out) {
    if constexpr (std::is_floating_point_v<T>) {
        std::string text(first, last);
        // from_chars takes no sign "+", leading space or hexadecimal in the general format.
        if (text.empty() || text[0] == '+' || std::isspace(static_cast<unsigned char>(text[0])) ||
            text.find_first_of("xX") != std::string::npos)
            return {first, std::errc::invalid_argument};
        char* end = nullptr;
        // strtod sets errno on a range error but does not clear it on success, so a stale value
        // must go first.
        errno = 0;
        double v = std::strtod(text.c_str(), &end);
        if (end == text.c_str()) return {first, std::errc::invalid_argument};
        // The second test catches numbers that fit a double but not T, such as 1e39 read as a
        // float.
        if (errno == ERANGE || std::abs(v) > static_cast<double>(std::numeric_limits<T>::max()))
            return {first + (end - text.c_str()), std::errc::result_out_of_range};
        out = static_cast<T>(v);
        return {first + (end - text.c_str()), std::errc{}};
    } else {
        return std::from_chars(first, last, out);
    }
}

template <typename T>
std::to_chars_result WriteNumber(char* first, char* last, T value) {
    if constexpr (std::is_floating_point_v<T>) {
        int n = 0;
        // Tries more digits until the text reads back as the same value: 0.25 gives "0.2" with one
        // digit, which differs, then "0.25" with two. Seventeen digits are enough for a double.
        for (int digits = 1; digits <= 17; ++digits) {
            n = std::snprintf(first, static_cast<size_t>(last - first), "%.*g", digits,
                              static_cast<double>(value));
            // snprintf returns the length it wanted to write, so a result as long as the buffer
            // means the text was cut.
            if (n < 0 || n >= last - first) return {last, std::errc::value_too_large};
            if (static_cast<T>(std::strtod(first, nullptr)) == value) break;
        }
        return {first + n, std::errc{}};
    } else {
        return std::to_chars(first, last, value);
    }
}
#else
template <typename T>
std::from_chars_result ReadNumber(const char* first, const char* last, T& out) {
    return std::from_chars(first, last, out);
}
template <typename T>
std::to_chars_result WriteNumber(char* first, char* last, T value) {
    return std::to_chars(first, last, value);
}
#endif

// Whole-text parse without locale; a leading "+" is accepted as other writers produce it.
template <typename T>
std::optional<T> ParseNumber(const std::string& value) {
    std::string text = Trimmed(value);
    // "+5" loses its sign and is read as 5, while "+-5" and a lone "+" stay as they are and fail
    // below.
    if (text.size() > 1 && text[0] == '+' && text[1] != '-' && text[1] != '+') text.erase(0, 1);
    T result{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = ReadNumber(text.data(), end, result);
    // Text left over after the number makes it invalid: "12abc" gives nothing rather than 12.
    if (ec != std::errc{} || ptr != end || text.empty()) return std::nullopt;
    return result;
}

// Letter case does not matter, but digits are not accepted: "TRUE" is true and "1" is nothing.
std::optional<bool> ParseBool(const std::string& value) {
    std::string text = Trimmed(value);
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (text == "true") return true;
    if (text == "false") return false;
    return std::nullopt;
}

template <typename T>
std::string NumberText(T value) {
    char buffer[64];
    auto [ptr, ec] = WriteNumber(buffer, buffer + sizeof buffer, value);
    return ec == std::errc{} ? std::string(buffer, ptr) : std::string("0");
}

// The text must be readable by GetTypeValue again. Bools are handled before numbers because
// std::to_chars does not accept them.
std::string TextForm(const PlayerPrefs::Value& value) {
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::string>)
                return v;
            else if constexpr (std::is_same_v<T, bool>)
                return v ? "True" : "False";
            else
                return NumberText(v);
        },
        value);
}

// Widens a stored int; strings, bools and floating-point values give 0 and are not parsed or
// rounded.
std::int64_t AsLong(const PlayerPrefs::Value& value) {
    if (auto* v = std::get_if<std::int64_t>(&value)) return *v;
    if (auto* v = std::get_if<std::int32_t>(&value)) return *v;
    return 0;
}

// A long outside the range of an int gives 0 rather than its cut-off low bits, so a stored
// 3000000000 reads as 0.
std::int32_t AsInt(const PlayerPrefs::Value& value) {
    if (auto* v = std::get_if<std::int32_t>(&value)) return *v;
    if (auto* v = std::get_if<std::int64_t>(&value)) {
        if (*v >= std::numeric_limits<std::int32_t>::min() && *v <= std::numeric_limits<std::int32_t>::max())
            return static_cast<std::int32_t>(*v);
    }
    return 0;
}

// Int, long, float and double convert; a string gives 0 even if it spells a number.
double AsDouble(const PlayerPrefs::Value& value) {
    return std::visit(
        [](const auto& v) -> double {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, bool>)
                return 0.0;
            else
                return static_cast<double>(v);
        },
        value);
}

bool AsBool(const PlayerPrefs::Value& value) {
    const bool* v = std::get_if<bool>(&value);
    return v && *v;
}

// Cipher text under another key decrypts, now and then, with valid padding: what comes out is
// then noise, which is almost never UTF-8.
bool IsUtf8(const std::string& text) {
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The lead byte tells how many bytes must follow; 9 marks a byte that cannot start a
        // character.
        const size_t extra = c < 0x80             ? 0
                             : (c & 0xE0) == 0xC0 ? 1
                             : (c & 0xF0) == 0xE0 ? 2
                             : (c & 0xF8) == 0xF0 ? 3
                                                  : 9;
        // Lead bytes below 0xC2 would encode plain ASCII in two bytes, which UTF-8 forbids. The
        // last test rejects a character cut off by the end of the text.
        if (extra == 9 || (extra == 1 && c < 0xC2) || i + extra >= text.size()) return false;
        for (size_t k = 1; k <= extra; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        i += extra + 1;
    }
    return true;
}

}  // namespace

// --- Table -----------------------------------------------------------------------------------

const PlayerPrefs::Value* PlayerPrefs::Table::Find(const std::string& key) const {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : &it->second->value;
}

void PlayerPrefs::Table::Set(const std::string& key, Value value) {
    if (auto it = index_.find(key); it != index_.end()) {
        // An existing key keeps its place, so the order of entries in the file stays steady from
        // save to save.
        it->second->value = std::move(value);
        return;
    }
    entries_.push_back({key, std::move(value)});
    // The index holds iterators into entries_, so entries_ must be a container whose iterators
    // outlive inserting and erasing other elements, as those of std::list do.
    index_.emplace(key, std::prev(entries_.end()));
}

void PlayerPrefs::Table::Erase(const std::string& key) {
    auto it = index_.find(key);
    if (it == index_.end()) return;
    // The entry goes first, because its position is known only through the index element erased
    // after it.
    entries_.erase(it->second);
    index_.erase(it);
}

void PlayerPrefs::Table::Clear() {
    entries_.clear();
    index_.clear();
}

// --- Loading ---------------------------------------------------------------------------------

void PlayerPrefs::EnsureLoaded() {
    if (!loaded) Load();
}

void PlayerPrefs::Load() {
    // Set before the work starts: Decrypt, called further down, calls EnsureLoaded itself and
    // would otherwise enter Load again.
    loaded = true;
    playerPrefsHashtable.Clear();
    hashTableChanged = false;
    serializedOutput.clear();
    serializedInput.clear();
    // Without files there is no path or key to prepare; the flush methods return early in this
    // mode too.
    if (memoryOnly) return;

    seperators = {PARAMETERS_SEPERATOR, KEY_VALUE_SEPERATOR};
    const std::string dir = eng::Application::PersistentDataPath();
    fileName = dir + "/PlayerPrefs.txt";
    secureFileName = dir + "/AdvancedPlayerPrefs.txt";

    std::string text = eng::Settings::Get("store_cipher_text", kDefaultCipherText);
    if (text.size() != 4) {
        eng::Log::Warning("PlayerPrefs: store_cipher_text must be four characters, using the default");
        text = kDefaultCipherText;
    }
    // Four characters of text and four of the device identifier make the eight bytes of a DES key.
    // A change in either half leaves an encrypted file unreadable.
    text += eng::Application::DeviceUniqueIdentifier().substr(0, 4);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(text[i]);
    wasEncrypted = false;
    // Having read an encrypted file does not turn encryption on for writing. The caller has to ask
    // for it with EnableEncryption, or the next write uses the plain form.
    securityModeEnabled = false;

    keptFile.clear();
    std::string content;
    // The encrypted file is tried first and wins when it decrypts; the plain one is read if it is
    // missing or unusable.
    eng::ReadStatus status = eng::ReadFileLimited(secureFileName, content);
    bool found = false;
    if (status != eng::ReadStatus::Missing) {
        // An empty file is no store either: it must not hide the plain one.
        std::optional<std::string> plain;
        if (status == eng::ReadStatus::Ok) plain = Decrypt(content);
        if (plain) {
            serializedInput = std::move(*plain);
            wasEncrypted = true;
            found = true;
        } else {
            // Reached both when reading failed and when the content did not decrypt, hence the two
            // reasons.
            MoveAside(secureFileName, status == eng::ReadStatus::Ok
                                          ? "cannot be decrypted with this installation's key"
                                          : eng::ReadStatusText(status));
        }
    }
    if (!found) {
        status = eng::ReadFileLimited(fileName, content);
        if (status == eng::ReadStatus::Ok)
            serializedInput = std::move(content);
        else if (status != eng::ReadStatus::Missing)
            MoveAside(fileName, eng::ReadStatusText(status));
    }

    // Some editors add a byte-order mark; it is not part of the first key.
    if (serializedInput.rfind("\xEF\xBB\xBF", 0) == 0) serializedInput.erase(0, 3);
    // One line end at the close of the file is dropped, as an editor may add it. Left in, it would
    // belong to the last type name, and "System.Int32\n" matches no known type.
    if (!serializedInput.empty() && serializedInput.back() == '\n') {
        serializedInput.pop_back();
        if (!serializedInput.empty() && serializedInput.back() == '\r') serializedInput.pop_back();
    }
    if (!serializedInput.empty()) Deserialize();
}

void PlayerPrefs::Deserialize() {
    // Entries stand or fall alone: a damaged one is logged and dropped, and the rest still load.
    for (const std::string& piece : Split(serializedInput, kEntrySeparator)) {
        if (piece.empty()) continue;
        std::vector<std::string> parts = Split(piece, kFieldSeparator);
        // An entry is key, value and type, in that order; further fields are reported below but do
        // not spoil the first three.
        if (parts.size() < 3) {
            eng::Log::Warning("PlayerPrefs::Deserialize() dropped an entry with " +
                              std::to_string(parts.size()) + " elements: " + Excerpt(piece));
            continue;
        }
        // Escapes are undone after splitting. Undone earlier, a separator inside a key or value
        // would look like a real one.
        std::string key = DeEscapeNonSeperators(parts[0], seperators);
        // A byte-order mark is never part of a key: loading drops one at the start of the file,
        // so a key written first with one would not come back the same.
        while (key.rfind("\xEF\xBB\xBF", 0) == 0) key.erase(0, 3);
        std::optional<Value> value = GetTypeValue(parts[2], DeEscapeNonSeperators(parts[1], seperators));
        if (!value) {
            eng::Log::Warning("PlayerPrefs::Deserialize() dropped the entry of key " + Excerpt(key));
            continue;
        }
        if (playerPrefsHashtable.Find(key))
            eng::Log::Warning("PlayerPrefs::Deserialize() key " + Excerpt(key) +
                              " occurs more than once, keeping the last value");
        // Goes straight to the table and not through Put, so loading does not mark it as changed.
        playerPrefsHashtable.Set(key, std::move(*value));
        if (parts.size() > 3)
            eng::Log::Warning("PlayerPrefs::Deserialize() parameterContent has " +
                              std::to_string(parts.size()) + " elements");
    }
}

std::optional<PlayerPrefs::Value> PlayerPrefs::GetTypeValue(const std::string& typeName,
                                                            const std::string& value) {
    // Stays empty when the text does not fit its type, and Deserialize then drops the entry:
    // "3000000000" as System.Int32 is out of range and is lost, not clamped.
    std::optional<Value> result;
    if (typeName == kTypeNames[0]) {
        // Strings are taken as they are; the number and bool parsers trim blanks around theirs.
        result = value;
    } else if (typeName == kTypeNames[1]) {
        if (auto v = ParseNumber<std::int32_t>(value)) result = *v;
    } else if (typeName == kTypeNames[2]) {
        if (auto v = ParseBool(value)) result = *v;
    } else if (typeName == kTypeNames[3]) {
        if (auto v = ParseNumber<float>(value)) result = *v;
    } else if (typeName == kTypeNames[4]) {
        if (auto v = ParseNumber<std::int64_t>(value)) result = *v;
    } else if (typeName == kTypeNames[5]) {
        if (auto v = ParseNumber<double>(value)) result = *v;
    } else {
        eng::Log::Error("Unsupported type: " + typeName);
        return std::nullopt;
    }
    if (!result)
        eng::Log::Warning("PlayerPrefs::GetTypeValue() cannot read \"" + Excerpt(value) + "\" as " +
                          typeName);
    return result;
}

// A store file that failed to load holds the player's scores and saved games: it is never
// deleted, only renamed out of the way of the next flush.
void PlayerPrefs::MoveAside(const std::string& path, const std::string& reason) {
    // An empty result means the file could not be renamed.
    const std::string aside = eng::MoveFileAside(path);
    if (!aside.empty()) {
        eng::Log::Warning("PlayerPrefs: " + path + " " + reason + "; kept as " + aside +
                          ", starting without it");
        return;
    }
    // Remembered so that removing the other form after a write passes this file over.
    keptFile = path;
    eng::Log::Warning("PlayerPrefs: " + path + " " + reason +
                      "; it cannot be moved aside and is left in place");
}

// --- Writing ---------------------------------------------------------------------------------

std::string PlayerPrefs::Serialize() {
    std::string out;
    bool first = true;
    // An int 3 under the key "lives" becomes "lives : 3 : System.Int32", and entries follow in
    // table order. The type name needs no escaping, as it comes from the fixed list.
    for (const Entry& entry : playerPrefsHashtable.Entries()) {
        if (!first) out += kEntrySeparator;
        first = false;
        out += EscapeNonSeperators(entry.key, seperators);
        out += kFieldSeparator;
        out += EscapeNonSeperators(TextForm(entry.value), seperators);
        out += kFieldSeparator;
        out += kTypeNames[entry.value.index()];
    }
    serializedOutput = out;
    return out;
}

void PlayerPrefs::SetMemoryOnly(bool only) {
    // Load looks at this flag, so it must be set before the first use to keep the files from being
    // read. Set later, it still stops writing.
    memoryOnly = only;
}

void PlayerPrefs::Flush() {
    EnsureLoaded();
    if (memoryOnly) return;
    // A write still under way from FlushInBackground holds older text: it must land first.
    eng::FileWriter::Wait();
    ReportBackgroundFailures();
    // A table that was just read and not touched leaves the files alone.
    if (!hashTableChanged) return;
    Serialize();
    const std::string& target = securityModeEnabled ? secureFileName : fileName;
    const std::string text = securityModeEnabled ? Encrypt(serializedOutput) : serializedOutput;
    // On failure the other form is not removed and the change flag stays set, so a later Flush
    // tries again.
    if (!eng::AtomicWriteFile(target, text)) {
        eng::Log::Warning("PlayerPrefs::Flush() opening file for writing failed: " + target);
        return;
    }
    RemoveOtherForm();
    serializedOutput.clear();
}

void PlayerPrefs::FlushInBackground() {
    EnsureLoaded();
    if (memoryOnly) return;
    ReportBackgroundFailures();
    if (!hashTableChanged) return;
    // The text is made here, before posting, so the writer works on a finished copy while the
    // table may go on changing.
    Serialize();
    const std::string& target = securityModeEnabled ? secureFileName : fileName;
    std::string text = securityModeEnabled ? Encrypt(serializedOutput) : serializedOutput;
    // A copy, unlike the reference in RemoveOtherForm: the callback may run after the mode has
    // been switched or Reset has cleared the names. For the same reason keptFile is compared now.
    const std::string other = securityModeEnabled ? fileName : secureFileName;
    const bool keepOther = other == keptFile;
    eng::FileWriter::Post(target, std::move(text), [other, keepOther] {
        if (!keepOther) eng::RemoveFileDurably(other);
    });
    serializedOutput.clear();
}

void PlayerPrefs::RemoveOtherForm() {
    const std::string& other = securityModeEnabled ? fileName : secureFileName;
    // Only after the new file is in place, so one form always survives; a file that failed to
    // load and could not be moved aside stays.
    if (other != keptFile && !eng::RemoveFileDurably(other))
        eng::Log::Warning("PlayerPrefs::Flush() cannot remove " + other);
}

// A background write has no caller left to tell, so its failure is logged at the next flush or
// Reset.
void PlayerPrefs::ReportBackgroundFailures() {
    for (const std::string& path : eng::FileWriter::TakeFailures())
        eng::Log::Warning("PlayerPrefs::Flush() opening file for writing failed: " + path);
}

std::string PlayerPrefs::Encrypt(const std::string& text) {
    EnsureLoaded();
    // Even empty text gives one block: the padding.
    eng::Cipher::Bytes plain(text.begin(), text.end());
    // The cipher bytes become Base64, which keeps the file plain text. Decrypt has to pass the
    // same key and start vector, both taken from `bytes`.
    return eng::Cipher::Base64Encode(eng::Cipher::DesCbcEncrypt(bytes, bytes, plain));
}

// Gives nothing if the text is not Base64, does not decrypt or is not UTF-8 afterwards. That
// differs from an empty string, which is the valid content of an empty store.
std::optional<std::string> PlayerPrefs::Decrypt(const std::string& text) {
    EnsureLoaded();
    std::optional<eng::Cipher::Bytes> cipher = eng::Cipher::Base64Decode(text);
    if (!cipher) return std::nullopt;
    std::optional<eng::Cipher::Bytes> plain = eng::Cipher::DesCbcDecrypt(bytes, bytes, *cipher);
    if (!plain) return std::nullopt;
    std::string result(plain->begin(), plain->end());
    if (!IsUtf8(result)) return std::nullopt;
    return result;
}

std::string PlayerPrefs::EscapeNonSeperators(const std::string& inputToEscape,
                                             const std::vector<std::string>& seperators) {
    // Backslashes are doubled first; done last, this would also double those put before
    // separators. With ";" as a separator, "\;" becomes "\\;" and then "\\\;".
    std::string out = ReplaceAll(inputToEscape, "\\", "\\\\");
    for (const std::string& s : seperators) out = ReplaceAll(out, s, "\\" + s);
    return out;
}

std::string PlayerPrefs::DeEscapeNonSeperators(const std::string& inputToDeEscape,
                                               const std::vector<std::string>& seperators) {
    std::string out = inputToDeEscape;
    // Undoes the escaping in reverse order: "\\\;" goes back to "\\;" here and to "\;" in the last
    // step.
    for (const std::string& s : seperators) out = ReplaceAll(out, "\\" + s, s);
    return ReplaceAll(out, "\\\\", "\\");
}

// --- Table operations ------------------------------------------------------------------------

void PlayerPrefs::Put(const std::string& key, Value value) {
    // Loading has to come first, because Load clears the table and the new value with it.
    EnsureLoaded();
    playerPrefsHashtable.Set(key, std::move(value));
    // Set even if the value is the same as before; no comparison is made.
    hashTableChanged = true;
}

bool PlayerPrefs::HasKey(const std::string& key) {
    EnsureLoaded();
    return playerPrefsHashtable.Find(key) != nullptr;
}

// The setters differ in the type they store. Setting a key that holds another type replaces both
// its value and its type.
void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
    Put(key, value);
}
void PlayerPrefs::SetInt(const std::string& key, std::int32_t value) {
    Put(key, value);
}
void PlayerPrefs::SetFloat(const std::string& key, float value) {
    Put(key, value);
}
void PlayerPrefs::SetBool(const std::string& key, bool value) {
    Put(key, value);
}
void PlayerPrefs::SetLong(const std::string& key, std::int64_t value) {
    Put(key, value);
}
void PlayerPrefs::SetDouble(const std::string& key, double value) {
    Put(key, value);
}

std::optional<std::string> PlayerPrefs::GetString(const std::string& key) {
    EnsureLoaded();
    const Value* v = playerPrefsHashtable.Find(key);
    if (!v) return std::nullopt;
    // A value of another type comes back as its text, so an int 3 gives "3"; nullopt means the key
    // is missing.
    return TextForm(*v);
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    EnsureLoaded();
    if (const Value* v = playerPrefsHashtable.Find(key)) return TextForm(*v);
    // A missing key is added with the default, so reading can change the table: HasKey is true
    // afterwards and the next flush saves the entry. The other getters with a default do the same.
    Put(key, defaultValue);
    return defaultValue;
}

std::int32_t PlayerPrefs::GetInt(const std::string& key) {
    EnsureLoaded();
    const Value* v = playerPrefsHashtable.Find(key);
    // A missing key and one of an unsuitable type both give 0; HasKey tells them apart.
    return v ? AsInt(*v) : 0;
}

std::int32_t PlayerPrefs::GetInt(const std::string& key, std::int32_t defaultValue) {
    EnsureLoaded();
    // The default stands in for a missing key alone. One that holds a string, say, gives 0 and
    // keeps its value.
    if (const Value* v = playerPrefsHashtable.Find(key)) return AsInt(*v);
    Put(key, defaultValue);
    return defaultValue;
}

std::int64_t PlayerPrefs::GetLong(const std::string& key) {
    EnsureLoaded();
    const Value* v = playerPrefsHashtable.Find(key);
    return v ? AsLong(*v) : 0;
}

std::int64_t PlayerPrefs::GetLong(const std::string& key, std::int64_t defaultValue) {
    EnsureLoaded();
    // Reads values stored by SetInt as well, since AsLong widens them.
    if (const Value* v = playerPrefsHashtable.Find(key)) return AsLong(*v);
    Put(key, defaultValue);
    return defaultValue;
}

float PlayerPrefs::GetFloat(const std::string& key) {
    EnsureLoaded();
    const Value* v = playerPrefsHashtable.Find(key);
    // Goes through double, so ints, longs and doubles are accepted too, rounded to what a float
    // can hold.
    return v ? static_cast<float>(AsDouble(*v)) : 0.0f;
}

float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
    EnsureLoaded();
    if (const Value* v = playerPrefsHashtable.Find(key)) return static_cast<float>(AsDouble(*v));
    Put(key, defaultValue);
    return defaultValue;
}

bool PlayerPrefs::GetBool(const std::string& key) {
    EnsureLoaded();
    const Value* v = playerPrefsHashtable.Find(key);
    return v && AsBool(*v);
}

bool PlayerPrefs::GetBool(const std::string& key, bool defaultValue) {
    EnsureLoaded();
    // A stored value that is not a bool gives false, even where the default is true.
    if (const Value* v = playerPrefsHashtable.Find(key)) return AsBool(*v);
    Put(key, defaultValue);
    return defaultValue;
}

double PlayerPrefs::GetDouble(const std::string& key) {
    EnsureLoaded();
    const Value* v = playerPrefsHashtable.Find(key);
    return v ? AsDouble(*v) : 0.0;
}

double PlayerPrefs::GetDouble(const std::string& key, double defaultValue) {
    EnsureLoaded();
    // A value stored by SetFloat keeps its float rounding: 0.1f comes back as about 0.100000001,
    // not 0.1.
    if (const Value* v = playerPrefsHashtable.Find(key)) return AsDouble(*v);
    Put(key, defaultValue);
    return defaultValue;
}

void PlayerPrefs::DeleteKey(const std::string& key) {
    EnsureLoaded();
    playerPrefsHashtable.Erase(key);
    // Marked even when the key did not exist, so the next flush writes either way.
    hashTableChanged = true;
}

void PlayerPrefs::DeleteAll() {
    EnsureLoaded();
    // The files stay as they are until the next flush, which then writes an empty store.
    playerPrefsHashtable.Clear();
    hashTableChanged = true;
}

void PlayerPrefs::EnableEncryption(bool enabled) {
    // Load switches encryption off, so it must have run before the new mode is set. The switch
    // does not mark the table as changed: the file takes its new form with the next flush of a
    // changed table.
    EnsureLoaded();
    securityModeEnabled = enabled;
}

bool PlayerPrefs::WasReadPlayerPrefsFileEncrypted() {
    EnsureLoaded();
    return wasEncrypted;
}

void PlayerPrefs::Reset() {
    // A write still under way has to land first, or the next load could read the file from before
    // it.
    eng::FileWriter::Wait();
    ReportBackgroundFailures();
    loaded = false;
    // Changes not yet flushed are lost here. memoryOnly keeps its value, so a store without files
    // remains one after a Reset.
    playerPrefsHashtable.Clear();
    hashTableChanged = false;
    serializedOutput.clear();
    serializedInput.clear();
    seperators.clear();
    fileName.clear();
    secureFileName.clear();
    keptFile.clear();
    bytes.fill(0);
    wasEncrypted = false;
    securityModeEnabled = false;
}

}  // namespace Utilities
