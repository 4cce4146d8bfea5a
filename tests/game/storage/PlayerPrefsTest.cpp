/*
 * Checks the key-value store from outside: values go in through the setters, Flush writes them as
 * one line of text, and a reset makes the next call load that file again. The same text has an
 * encrypted form in a second file, which is read in preference to the plain one and replaced by it
 * at the first changed Flush. The store is static, so each test starts and ends with a reset and
 * works in a data folder of its own. Log lines are captured as well, since a silent load and a
 * reported loss are both part of what is checked. Damaged files, failed writes and the openssl
 * tool cover the cases a plain round trip would miss.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cfloat>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/Cipher.h"
#include "engine/platform/FileIO.h"
#include "storage/PlayerPrefs.h"
#include "support/FileSizeLimit.h"
#include "support/SettingScope.h"
#include "support/TempDataDir.h"
#include "support/TemporaryFiles.h"

using Utilities::PlayerPrefs;
namespace fs = std::filesystem;

namespace {

// The first four characters, a1b2, also form the second half of the cipher key in the two openssl
// tests, so changing them changes that key too.
const char* const kDeviceId = "a1b2c3d4-0e5f-4a6b-8c7d-9e0f1a2b3c4d";

// The key "k3" and the like, appended in steps: `"k" + std::to_string(i)` makes GCC 12 warn
// falsely (-Wrestrict) at -O3.
std::string Key(const char* prefix, size_t i) {
    std::string key = prefix;
    key += std::to_string(i);
    return key;
}

struct LogLine {
    eng::LogLevel level;
    std::string text;
};

// A fresh installation per test: own data folder, a known device identifier, a log record.
class PlayerPrefsTest : public ::testing::Test {
protected:
    // The identifier is in place before the store is reset, so whatever the test loads or encrypts
    // first finds this one.
    void SetUp() override {
        ASSERT_FALSE(root.empty());
        WriteFile(dataDir + "/device-id", kDeviceId);
        PlayerPrefs::Reset();
        // The sink captures this fixture, so it must be removed before the fixture is gone;
        // TearDown does that first.
        eng::Log::SetSink([this](eng::LogLevel level, const std::string& text) {
            logs.push_back({level, text});
        });
    }
    void TearDown() override {
        eng::Log::SetSink({});
        PlayerPrefs::Reset();
    }

    // The next call loads from disk, as at the next start of the game.
    static void Restart() { PlayerPrefs::Reset(); }

    static void WriteFile(const std::string& path, const std::string& text) {
        // Some tests delete the whole data folder between cases, so the parent folder is made
        // again here.
        fs::create_directories(fs::path(path).parent_path());
        ASSERT_TRUE(eng::AtomicWriteFile(path, text)) << path;
    }
    static std::string ReadFile(const std::string& path) {
        std::string text;
        // EXPECT is used because an ASSERT cannot return from a function that gives back a value.
        // After a failed read the text so far is returned and the test goes on.
        EXPECT_TRUE(eng::ReadFile(path, text)) << path;
        return text;
    }
    // Backdates a file so that any rewrite shows in its date.
    static fs::file_time_type Backdate(const std::string& path) {
        // A year back is far more than the resolution of file dates. Callers compare the file's
        // later date with the one returned: equal means untouched, different means rewritten.
        auto old = fs::last_write_time(path) - std::chrono::hours(24 * 365);
        fs::last_write_time(path, old);
        return old;
    }
    // Compares without the size limit of the game's reader, and without printing the text.
    static bool Holds(const std::string& path, const std::string& text) {
        std::ifstream in(path, std::ios::binary);
        std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // A file that could not be opened has its fail bit set and is neither good nor at its end,
        // so the answer is false even when the expected text is empty. A missing file is thus not
        // taken for an empty one.
        return in.good() || in.eof() ? all == text : false;
    }
    bool Logged(const std::string& part) const {
        // Searches what was logged since the last clear, so loops over cases must clear the record
        // before each load.
        for (const LogLine& line : logs)
            if (line.text.find(part) != std::string::npos) return true;
        return false;
    }

    // Members are initialised in the order declared: temp makes the folders, root and dataDir copy
    // its paths, and the two file paths are built from dataDir. Moving temp below them would break
    // that.
    TempDataDir temp{"prefs"};
    std::string root = temp.root, dataDir = temp.dataDir;
    std::string plainPath = dataDir + "/PlayerPrefs.txt", securePath = dataDir + "/AdvancedPlayerPrefs.txt";
    std::vector<LogLine> logs;
};

std::string Hex(const std::string& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    // The bytes are taken as unsigned, since a negative char would index before the digits. For
    // example, a carriage return and line feed give 0d0a.
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

bool HaveOpenssl() {
    // The shell's own lookup ends with status 0 when the program is found, and its output is
    // thrown away.
    return std::system("command -v openssl >/dev/null 2>&1") == 0;
}

int RunShell(const std::string& command) {
    // std::system returns a wait status rather than an exit code. A command ended by a signal
    // gives -1, which the callers' comparison with 0 also reports as a failure.
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

// --- Format ----------------------------------------------------------------------------------

TEST_F(PlayerPrefsTest, FlushWritesOneLineOfEntriesInTheOrderKeysWereAdded) {
    // The keys are added out of alphabetical order, so sorted output would fail. Later, a turns
    // from the text x into the integer -5 and must still stand second in the line.
    PlayerPrefs::SetInt("c", 1);
    PlayerPrefs::SetString("a", "x");
    PlayerPrefs::SetBool("b", true);
    PlayerPrefs::SetLong("l", -9000000000LL);
    PlayerPrefs::SetBool("f", false);
    PlayerPrefs::SetInt("a", -5);  // a new value, and type, keeps its place
    PlayerPrefs::Flush();
    EXPECT_EQ(ReadFile(plainPath),
              "c : 1 : System.Int32 ; a : -5 : System.Int32 ; b : True : System.Boolean ; "
              "l : -9000000000 : System.Int64 ; f : False : System.Boolean");
    // The write goes through a temporary file, and none may be left beside the finished one.
    EXPECT_TRUE(TemporaryFilesNextTo(plainPath).empty());
}

TEST_F(PlayerPrefsTest, EscapingDoublesBackslashesAndMarksSeparators) {
    const std::vector<std::string> seps = {";", ":"};
    // The backslash is itself escaped, which keeps the reverse step unambiguous. A raw backslash
    // and semicolon become four characters: two backslashes for the first, then a backslash and
    // the semicolon for the second.
    const std::pair<std::string, std::string> cases[] = {
        {"plain", "plain"},   {"a;b", "a\\;b"},   {"a:b", "a\\:b"}, {"back\\slash", "back\\\\slash"},
        {"\\;", "\\\\\\;"},   {"\\:", "\\\\\\:"}, {" ; ", " \\; "}, {" : ", " \\: "},
        {"\\\\", "\\\\\\\\"}, {"", ""},
    };
    for (const auto& [raw, escaped] : cases) {
        EXPECT_EQ(PlayerPrefs::EscapeNonSeperators(raw, seps), escaped) << raw;
        EXPECT_EQ(PlayerPrefs::DeEscapeNonSeperators(escaped, seps), raw) << escaped;
    }
}

TEST_F(PlayerPrefsTest, SeparatorsInKeysAndValuesSurviveARestart) {
    // These imitate the file's own structure: separators with their spaces, a backslash at the
    // very end, where it would meet the separator written after it, outer spaces, and a text that
    // looks like a whole entry.
    const std::vector<std::string> texts = {
        ";",
        ":",
        "\\",
        " ; ",
        " : ",
        "a\\",
        "\\;",
        "\\\\:",
        " lead",
        "trail ",
        "::;;",
        "x : 1 : System.Int32",
        "one ; two : three",
        "{\"cells\":[{\"i\":1}]}",
    };
    for (size_t i = 0; i < texts.size(); ++i) {
        // Each text is used as a key and as its value, then again as a value under an ordinary
        // key. If only the first lookup fails, the fault lies with the key.
        PlayerPrefs::SetString(texts[i], texts[i]);
        PlayerPrefs::SetString("value" + std::to_string(i), texts[i]);
    }
    PlayerPrefs::Flush();
    Restart();
    for (size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(PlayerPrefs::GetString(texts[i]), texts[i]);
        EXPECT_EQ(PlayerPrefs::GetString("value" + std::to_string(i)), texts[i]);
    }
    // An entry split in the wrong place would be dropped with a log line, so silence is checked as
    // well.
    EXPECT_TRUE(logs.empty());
}

TEST_F(PlayerPrefsTest, EmptyTextIsWrittenWithTwoSpacesBetweenTheColons) {
    PlayerPrefs::SetString("MapData", "");
    PlayerPrefs::Flush();
    EXPECT_EQ(ReadFile(plainPath), "MapData :  : System.String");

    // The empty field is now between two others. A reader that merged the neighbouring separators
    // would lose MapData or shift the fields after it.
    WriteFile(plainPath, "a : 1 : System.Int32 ; MapData :  : System.String ; b : 2 : System.Int32");
    Restart();
    EXPECT_EQ(PlayerPrefs::GetString("MapData"), std::optional<std::string>(""));
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("b"), 2);
    EXPECT_TRUE(logs.empty());
}

TEST_F(PlayerPrefsTest, LineEndAtTheEndOfTheFileIsIgnored) {
    for (const char* ending : {"", "\n", "\r\n"}) {
        // The last field is a type name, so a line end left on it would make the type unknown and
        // lose s.
        WriteFile(plainPath, std::string("a : 1 : System.Int32 ; s : text : System.String") + ending);
        Restart();
        // The getter below does the loading, so clearing here leaves just that load's lines in the
        // record.
        logs.clear();
        EXPECT_EQ(PlayerPrefs::GetInt("a", 9), 1) << Hex(ending);
        EXPECT_EQ(PlayerPrefs::GetString("s"), "text") << Hex(ending);
        EXPECT_TRUE(logs.empty()) << Hex(ending);
    }
}

TEST_F(PlayerPrefsTest, BooleansReadInAnyLetterCase) {
    const std::pair<const char*, bool> cases[] = {{"True", true},   {"true", true},   {"TRUE", true},
                                                  {"tRuE", true},   {"False", false}, {"false", false},
                                                  {"FALSE", false}, {"fAlSe", false}};
    std::string file;
    for (size_t i = 0; i < std::size(cases); ++i)
        file += (i ? " ; k" : "k") + std::to_string(i) + " : " + cases[i].first + " : System.Boolean";
    WriteFile(plainPath, file);
    // The default passed is the opposite of the expected value, so an entry that failed to load
    // cannot pass by luck.
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(PlayerPrefs::GetBool(Key("k", i), !cases[i].second), cases[i].second) << cases[i].first;
    EXPECT_TRUE(logs.empty());
}

TEST_F(PlayerPrefsTest, NumbersComeBackBitForBit) {
    // The set holds the limits, the smallest subnormal, negative zero, infinity, and fractions
    // with no exact binary form. Text with too few digits would bring back a neighbouring value.
    const float floats[] = {0.1f,        1.0f / 3.0f,  FLT_MIN,
                            FLT_MAX,     FLT_TRUE_MIN, -0.0f,
                            16777216.0f, -1.5e-7f,     std::numeric_limits<float>::infinity()};
    const double doubles[] = {0.1,
                              1.0 / 3.0,
                              DBL_MIN,
                              DBL_MAX,
                              5e-324,
                              -0.0,
                              123456789.123456789,
                              -std::numeric_limits<double>::infinity()};
    const std::int32_t ints[] = {0, -1, INT32_MIN, INT32_MAX};
    // INT64_MAX has no exact double, so a long that passed through floating point on the way would
    // come back changed.
    const std::int64_t longs[] = {0, INT64_MIN, INT64_MAX, 1LL << 53};
    for (size_t i = 0; i < std::size(floats); ++i) PlayerPrefs::SetFloat(Key("f", i), floats[i]);
    for (size_t i = 0; i < std::size(doubles); ++i) PlayerPrefs::SetDouble(Key("d", i), doubles[i]);
    for (size_t i = 0; i < std::size(ints); ++i) PlayerPrefs::SetInt(Key("i", i), ints[i]);
    for (size_t i = 0; i < std::size(longs); ++i) PlayerPrefs::SetLong(Key("l", i), longs[i]);
    // NaN is unequal to itself and cannot join the loops below, which compare with EXPECT_EQ; it
    // is checked with isnan.
    PlayerPrefs::SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    PlayerPrefs::Flush();
    Restart();
    for (size_t i = 0; i < std::size(floats); ++i) {
        float back = PlayerPrefs::GetFloat(Key("f", i), 42.0f);
        EXPECT_EQ(back, floats[i]) << i;
        // Negative zero equals zero, so a lost sign would show only in the sign bit.
        EXPECT_EQ(std::signbit(back), std::signbit(floats[i])) << i;
    }
    for (size_t i = 0; i < std::size(doubles); ++i) {
        double back = PlayerPrefs::GetDouble(Key("d", i), 42.0);
        EXPECT_EQ(back, doubles[i]) << i;
        EXPECT_EQ(std::signbit(back), std::signbit(doubles[i])) << i;
    }
    for (size_t i = 0; i < std::size(ints); ++i) EXPECT_EQ(PlayerPrefs::GetInt(Key("i", i), 42), ints[i]);
    for (size_t i = 0; i < std::size(longs); ++i) EXPECT_EQ(PlayerPrefs::GetLong(Key("l", i), 42), longs[i]);
    EXPECT_TRUE(std::isnan(PlayerPrefs::GetFloat("nan")));
    EXPECT_TRUE(logs.empty());
}

// --- Getters, defaults and flushing ---------------------------------------------------------

TEST_F(PlayerPrefsTest, FirstStartGivesDefaultsAndTheFirstFlushKeepsEveryKeyRead) {
    // Reading an absent key with a default also stores that default and marks the store as
    // changed, which is why the Flush below has something to write.
    EXPECT_EQ(PlayerPrefs::GetInt("BlockTarnelblock3d_key_sound", 1), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("BlockTarnelblock_tarnel_help", 0), 0);
    EXPECT_FALSE(PlayerPrefs::GetBool("BlockTarnelblock_tip_boomb", false));
    EXPECT_TRUE(PlayerPrefs::GetBool("RATEOSKELDRAVIN", true));
    EXPECT_EQ(PlayerPrefs::GetString("MapData", ""), "");
    EXPECT_EQ(PlayerPrefs::GetLong("long", 5), 5);
    EXPECT_EQ(PlayerPrefs::GetDouble("double", 0.25), 0.25);
    EXPECT_EQ(PlayerPrefs::GetFloat("float", 0.5f), 0.5f);
    // Getters without a default neither invent nor store anything.
    EXPECT_EQ(PlayerPrefs::GetString("absent"), std::nullopt);
    // Without a default the getter answers zero, false or nothing and leaves the key absent, as
    // HasKey confirms.
    EXPECT_EQ(PlayerPrefs::GetInt("absent"), 0);
    EXPECT_FALSE(PlayerPrefs::GetBool("absent"));
    EXPECT_FALSE(PlayerPrefs::HasKey("absent"));
    EXPECT_FALSE(fs::exists(plainPath)) << "only Flush writes";

    PlayerPrefs::Flush();
    Restart();
    // The defaults now differ from the first ones: sound was read with 1 and is asked for with 0,
    // so an answer of 1 must come from the file.
    EXPECT_EQ(PlayerPrefs::GetInt("BlockTarnelblock3d_key_sound", 0), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("BlockTarnelblock_tarnel_help", 7), 0);
    EXPECT_FALSE(PlayerPrefs::GetBool("BlockTarnelblock_tip_boomb", true));
    EXPECT_TRUE(PlayerPrefs::GetBool("RATEOSKELDRAVIN", false));
    EXPECT_EQ(PlayerPrefs::GetString("MapData"), std::optional<std::string>(""));
    EXPECT_EQ(PlayerPrefs::GetLong("long"), 5);
    EXPECT_EQ(PlayerPrefs::GetDouble("double"), 0.25);
    EXPECT_EQ(PlayerPrefs::GetFloat("float"), 0.5f);
    EXPECT_FALSE(PlayerPrefs::HasKey("absent"));
}

TEST_F(PlayerPrefsTest, FlushLeavesTheFileAloneUntilSomethingChanges) {
    PlayerPrefs::Flush();
    EXPECT_FALSE(fs::exists(plainPath)) << "nothing to write on a first start";

    const std::string content = "a : 1 : System.Int32 ; b : True : System.Boolean ; s : x : System.String";
    WriteFile(plainPath, content);
    auto date = Backdate(plainPath);
    Restart();
    // Getters with defaults count as a change only when the key is missing. All three keys exist,
    // so these reads leave the store unchanged, and so does switching off encryption that is not
    // on.
    EXPECT_EQ(PlayerPrefs::GetInt("a", 5), 1);
    EXPECT_TRUE(PlayerPrefs::GetBool("b", false));
    EXPECT_EQ(PlayerPrefs::GetString("s", "y"), "x");
    EXPECT_TRUE(PlayerPrefs::HasKey("a"));
    PlayerPrefs::EnableEncryption(false);
    PlayerPrefs::Flush();
    EXPECT_EQ(fs::last_write_time(plainPath), date);
    EXPECT_EQ(ReadFile(plainPath), content);

    // Once changed in a run, every later Flush rewrites.
    PlayerPrefs::SetInt("a", 2);
    PlayerPrefs::Flush();
    // The file has just been written, so it is backdated again to make the second Flush show.
    date = Backdate(plainPath);
    PlayerPrefs::Flush();
    EXPECT_NE(fs::last_write_time(plainPath), date);
}

TEST_F(PlayerPrefsTest, DeletingAnAbsentKeyStillMakesTheNextFlushWrite) {
    WriteFile(plainPath, "a : 1 : System.Int32 ; b : 2 : System.Int32");
    auto date = Backdate(plainPath);
    // No restart is needed after writing the file: SetUp reset the store and nothing has read it
    // since, so this call is the one that loads it.
    PlayerPrefs::DeleteKey("absent");
    EXPECT_TRUE(PlayerPrefs::HasKey("a"));
    PlayerPrefs::Flush();
    // The text stays the same, so the date is the only sign that the file was rewritten.
    EXPECT_NE(fs::last_write_time(plainPath), date);
    EXPECT_EQ(ReadFile(plainPath), "a : 1 : System.Int32 ; b : 2 : System.Int32");

    PlayerPrefs::DeleteKey("a");
    PlayerPrefs::Flush();
    Restart();
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_EQ(PlayerPrefs::GetInt("b"), 2);

    PlayerPrefs::DeleteAll();
    PlayerPrefs::Flush();
    // An emptied store leaves an empty file behind rather than removing it, and that file must
    // load as a store without keys.
    EXPECT_EQ(ReadFile(plainPath), "");
    Restart();
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));
}

TEST_F(PlayerPrefsTest, TypedGettersOnAValueOfAnotherTypeGiveZeroOrALosslessConversion) {
    struct Case {
        const char* name;
        // The alternative held here decides which setter is called; the fields after it are what
        // each typed getter must then answer.
        PlayerPrefs::Value stored;
        std::int32_t asInt;
        std::int64_t asLong;
        float asFloat;
        double asDouble;
        bool asBool;
        const char* asString;
    };
    // Numbers convert only when nothing is lost: 5 reads as 5.0, but 2.5 read as an integer gives
    // 0, and so does 2 to the power 40, which does not fit 32 bits. Text is not parsed, so "42"
    // read as an integer is 0 too, and only a stored bool reads as true.
    const Case cases[] = {
        {"text", std::string("42"), 0, 0, 0.0f, 0.0, false, "42"},
        {"int", std::int32_t{5}, 5, 5, 5.0f, 5.0, false, "5"},
        {"small long", std::int64_t{-7}, -7, -7, -7.0f, -7.0, false, "-7"},
        {"large long", std::int64_t{1} << 40, 0, std::int64_t{1} << 40, 1099511627776.0f, 1099511627776.0,
         false, "1099511627776"},
        {"double", 2.5, 0, 0, 2.5f, 2.5, false, "2.5"},
        {"float", 0.75f, 0, 0, 0.75f, 0.75, false, "0.75"},
        {"bool", true, 0, 0, 0.0f, 0.0, true, "True"},
    };
    for (const Case& c : cases) {
        // The visitor picks the setter from the stored type. The branches must be if constexpr,
        // because a plain if would also have to compile the setters that cannot take the value,
        // such as SetInt with a string.
        std::visit(
            [](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, std::string>) PlayerPrefs::SetString("k", v);
                if constexpr (std::is_same_v<T, std::int32_t>) PlayerPrefs::SetInt("k", v);
                if constexpr (std::is_same_v<T, bool>) PlayerPrefs::SetBool("k", v);
                if constexpr (std::is_same_v<T, float>) PlayerPrefs::SetFloat("k", v);
                if constexpr (std::is_same_v<T, std::int64_t>) PlayerPrefs::SetLong("k", v);
                if constexpr (std::is_same_v<T, double>) PlayerPrefs::SetDouble("k", v);
            },
            c.stored);
        EXPECT_EQ(PlayerPrefs::GetInt("k"), c.asInt) << c.name;
        // The key exists, so a mismatch of types must give zero and not the default: 99 coming
        // back here would mean the value was treated as absent.
        EXPECT_EQ(PlayerPrefs::GetInt("k", 99), c.asInt) << c.name;
        EXPECT_EQ(PlayerPrefs::GetLong("k", 99), c.asLong) << c.name;
        EXPECT_EQ(PlayerPrefs::GetFloat("k", 99.0f), c.asFloat) << c.name;
        EXPECT_EQ(PlayerPrefs::GetDouble("k", 99.0), c.asDouble) << c.name;
        EXPECT_EQ(PlayerPrefs::GetBool("k", !c.asBool), c.asBool) << c.name;
        EXPECT_EQ(PlayerPrefs::GetString("k", "default"), c.asString) << c.name;
        EXPECT_EQ(PlayerPrefs::GetString("k"), c.asString)
            << c.name << ": a getter does not replace the value";
    }
}

// --- Damaged files -------------------------------------------------------------------------------

TEST_F(PlayerPrefsTest, DamagedEntriesAreDroppedAndLoggedTheRestLoads) {
    using Expect = std::vector<std::pair<std::string, std::optional<std::string>>>;
    struct Case {
        const char* name;
        std::string file;
        Expect entries;      // key and text form, or nothing when the entry must be gone
        const char* logged;  // part of a log line, or nullptr for a silent load
    };
    // Each damaged entry has a sound one beside it, to show that the loss stays within the entry.
    // The number 2147483648 is one above the largest Int32, so it is refused as that type and
    // accepted as Int64 in the same file.
    const Case cases[] = {
        {"too few fields",
         "a : 1 : System.Int32 ; b : 2 ; c : 3 : System.Int32",
         {{"a", "1"}, {"b", std::nullopt}, {"c", "3"}},
         "2 elements"},
        {"no fields at all",
         "garbage ; c : 3 : System.Int32",
         {{"garbage", std::nullopt}, {"c", "3"}},
         "1 elements"},
        {"key twice keeps the last",
         "a : 1 : System.Int32 ; b : x : System.String ; a : 2 : System.Int32",
         {{"a", "2"}, {"b", "x"}},
         "more than once"},
        {"unparsable int",
         "a : 12x : System.Int32 ; b : 2 : System.Int32",
         {{"a", std::nullopt}, {"b", "2"}},
         "12x"},
        {"int out of range",
         "a : 2147483648 : System.Int32 ; l : 2147483648 : System.Int64",
         {{"a", std::nullopt}, {"l", "2147483648"}},
         "2147483648"},
        {"empty number",
         "a :  : System.Int32 ; b : 2 : System.Int32",
         {{"a", std::nullopt}, {"b", "2"}},
         "System.Int32"},
        {"bad bool",
         "t : yes : System.Boolean ; b : 2 : System.Int32",
         {{"t", std::nullopt}, {"b", "2"}},
         "yes"},
        {"bad floats",
         "f : 1.2.3 : System.Single ; d : abc : System.Double ; b : 2 : System.Int32",
         {{"f", std::nullopt}, {"d", std::nullopt}, {"b", "2"}},
         "1.2.3"},
        {"unknown type",
         "a : 1 : System.Decimal ; b : x : System.String",
         {{"a", std::nullopt}, {"b", "x"}},
         "Unsupported type: System.Decimal"},
        {"extra fields use the first three",
         "a : 1 : System.Int32 : more ; b : 2 : System.Int32",
         {{"a", "1"}, {"b", "2"}},
         "PlayerPrefs::Deserialize() parameterContent has 4 elements"},
        {"empty pieces", " ;  ; a : 1 : System.Int32 ;  ; ", {{"a", "1"}}, nullptr},
    };
    for (const Case& c : cases) {
        WriteFile(plainPath, c.file);
        // An encrypted file would be read first, so it is removed to make the plain file the one
        // loaded.
        fs::remove(securePath);
        Restart();
        logs.clear();
        // The getter without a default is used on purpose: one with a default would add the
        // missing key, and the rewritten file would then contain it.
        for (const auto& [key, text] : c.entries)
            EXPECT_EQ(PlayerPrefs::GetString(key), text) << c.name << ": " << key;
        if (c.logged)
            EXPECT_TRUE(Logged(c.logged)) << c.name;
        else
            EXPECT_TRUE(logs.empty()) << c.name;

        // What is written back holds only the sound entries and loads silently.
        PlayerPrefs::SetInt("written", 1);
        // The extra key makes the store changed, so this Flush rewrites the file without the
        // damaged entries.
        PlayerPrefs::Flush();
        Restart();
        logs.clear();
        for (const auto& [key, text] : c.entries)
            EXPECT_EQ(PlayerPrefs::GetString(key), text) << c.name << ": " << key;
        EXPECT_TRUE(logs.empty()) << c.name << ": " << ReadFile(plainPath);
    }
}

TEST_F(PlayerPrefsTest, AnUnreadableStoreFileIsKeptAsideAndNeverDeleted) {
    // An encrypted store under the key of another device identifier, as after "device-id" was lost.
    PlayerPrefs::EnableEncryption(true);
    // This builds a genuine store under kDeviceId. Its case below runs with another identifier, so
    // the text is valid Base64 but does not decrypt.
    PlayerPrefs::SetInt("BEST", 900);
    PlayerPrefs::Flush();
    const std::string otherKey = ReadFile(securePath);
    Restart();
    // Readable under this installation's key, were it read at all.
    const std::string tooLarge = PlayerPrefs::Encrypt(
        "a : 2 : System.Int32 ; big : " + std::string(eng::MAX_FILE_BYTES, 'x') + " : System.String");
    struct Case {
        // The name also selects the device identifier in the loop, so renaming the case about
        // another installation's key means changing the comparison there as well.
        const char* name;
        std::string secure;
        std::optional<std::string> plain;  // a plain file beside it
        std::optional<std::string> a;      // what key "a" then holds
    };
    const Case cases[] = {
        {"not Base64", "!!not Base64!!", std::nullopt, std::nullopt},
        {"Base64 of no cipher text", eng::Cipher::Base64Encode({1, 2, 3, 4, 5}), std::nullopt, std::nullopt},
        {"plain file beside it is read", "!!not Base64!!", "a : 1 : System.Int32", "1"},
        {"another installation's key", otherKey, std::nullopt, std::nullopt},
        {"an empty file does not hide the plain one", "", "a : 1 : System.Int32", "1"},
        {"larger than the limit", std::string(eng::MAX_FILE_BYTES + 1, 'A'), "a : 1 : System.Int32", "1"},
        {"a sound store larger than the limit", tooLarge, "a : 1 : System.Int32", "1"},
    };
    for (const Case& c : cases) {
        // Starting from an empty folder also removes the copy set aside by the case before; with
        // that name taken, the next copy would get a numbered one.
        fs::remove_all(dataDir);
        // Wrapping one side in std::string compares the characters; two plain literals would
        // compare addresses.
        WriteFile(dataDir + "/device-id", c.name == std::string("another installation's key")
                                              ? "ffffffff-0e5f-4a6b-8c7d-9e0f1a2b3c4d"
                                              : kDeviceId);
        eng::Application::SetDataPaths(dataDir, temp.cacheDir);  // forgets the identifier read before
        WriteFile(securePath, c.secure);
        if (c.plain) WriteFile(plainPath, *c.plain);
        Restart();
        logs.clear();
        // This first getter does the loading, so it must come before the checks on what was read
        // and logged.
        EXPECT_EQ(PlayerPrefs::GetString("a"), c.a) << c.name;
        EXPECT_FALSE(PlayerPrefs::WasReadPlayerPrefsFileEncrypted()) << c.name;
        EXPECT_TRUE(Logged("AdvancedPlayerPrefs.txt.unreadable")) << c.name;

        PlayerPrefs::SetInt("b", 2);
        PlayerPrefs::Flush();
        EXPECT_FALSE(fs::exists(securePath)) << c.name;
        // Some of these files are over the size limit of the game's reader, so Holds reads them
        // itself.
        EXPECT_TRUE(Holds(securePath + ".unreadable", c.secure))
            << c.name << ": the damaged file is kept whole";
        // The second load shows that what was recovered from the plain file, and the new key, were
        // saved and do not depend on the file set aside.
        Restart();
        EXPECT_EQ(PlayerPrefs::GetString("a"), c.a) << c.name;
        EXPECT_EQ(PlayerPrefs::GetInt("b"), 2) << c.name;
    }
}

TEST_F(PlayerPrefsTest, AByteOrderMarkIsNoPartOfAKeyWhereverItStands) {
    // The mark stands before the second key, not at the start of the file. The letter after the
    // last escape must not be a hexadecimal digit, or it would be read as part of the escape; o is
    // not one.
    WriteFile(plainPath, "a : 1 : System.Int32 ; \xEF\xBB\xBFok : True : System.Boolean");
    Restart();
    EXPECT_TRUE(PlayerPrefs::GetBool("ok"));
    PlayerPrefs::DeleteKey("a");  // "ok" is now written first
    PlayerPrefs::Flush();
    Restart();
    EXPECT_TRUE(PlayerPrefs::GetBool("ok"));
}

TEST_F(PlayerPrefsTest, AStoreFileSetAsideTwiceKeepsBothCopies) {
    for (const char* text : {"first damage", "second damage"}) {
        // The second round finds the first copy's name already taken, so its own copy gets the
        // suffix -2 instead of overwriting it.
        WriteFile(securePath, text);
        Restart();
        PlayerPrefs::SetInt("b", 2);
        PlayerPrefs::Flush();
    }
    EXPECT_EQ(ReadFile(securePath + ".unreadable"), "first damage");
    EXPECT_EQ(ReadFile(securePath + ".unreadable-2"), "second damage");
}

TEST_F(PlayerPrefsTest, APlainStoreLargerThanTheLimitIsKeptAsideUnread) {
    // The filler alone is as long as the limit, so the file is over it by the rest of the text.
    // Key a is sound, so its absence shows that nothing of the file was taken.
    const std::string huge =
        "a : 1 : System.Int32 ; big : " + std::string(eng::MAX_FILE_BYTES, 'x') + " : System.String";
    WriteFile(plainPath, huge);
    Restart();
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_TRUE(Logged("is larger than"));
    PlayerPrefs::SetInt("b", 2);
    PlayerPrefs::Flush();
    EXPECT_TRUE(Holds(plainPath + ".unreadable", huge));
    // The new store starts from nothing: it holds just the key set after the failed load.
    EXPECT_EQ(ReadFile(plainPath), "b : 2 : System.Int32");
}

// --- Encrypted form -----------------------------------------------------------------------------

TEST_F(PlayerPrefsTest, EncryptedStoreLoadsAndTheFirstChangeReplacesItWithThePlainFile) {
    PlayerPrefs::EnableEncryption(true);
    PlayerPrefs::SetInt("a", 3);
    PlayerPrefs::SetString("s", "x ; y");
    PlayerPrefs::Flush();
    ASSERT_TRUE(fs::exists(securePath));
    EXPECT_FALSE(fs::exists(plainPath));
    const std::string secure = ReadFile(securePath);
    // Each plain entry carries a type name starting this way, so finding none shows that the text
    // is not stored readably.
    EXPECT_EQ(secure.find("System."), std::string::npos);
    EXPECT_EQ(PlayerPrefs::Decrypt(secure), "a : 3 : System.Int32 ; s : x \\; y : System.String");

    Restart();
    // Asked straight after the restart, this has to load the store itself before it can answer.
    EXPECT_TRUE(PlayerPrefs::WasReadPlayerPrefsFileEncrypted());
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 3);
    EXPECT_EQ(PlayerPrefs::GetString("s"), "x ; y");
    PlayerPrefs::Flush();
    EXPECT_TRUE(fs::exists(securePath)) << "nothing changed yet";
    EXPECT_FALSE(fs::exists(plainPath));

    // Encryption is a setting of the run and the restart dropped it. The first change therefore
    // writes the plain file, with the old entries carried over, and removes the encrypted one.
    PlayerPrefs::SetInt("b", 4);
    PlayerPrefs::Flush();
    EXPECT_FALSE(fs::exists(securePath));
    EXPECT_EQ(ReadFile(plainPath),
              "a : 3 : System.Int32 ; s : x \\; y : System.String ; b : 4 : System.Int32");
    Restart();
    EXPECT_FALSE(PlayerPrefs::WasReadPlayerPrefsFileEncrypted());
    EXPECT_EQ(PlayerPrefs::GetInt("b"), 4);
}

TEST_F(PlayerPrefsTest, EmptyTextEncryptsToOneBlockOfPaddingAndNoTextIsNoCipherText) {
    const std::string empty = PlayerPrefs::Encrypt("");
    // The cipher works in blocks of eight bytes and padding is added even to a text of length
    // zero, so the result is one whole block.
    EXPECT_EQ(eng::Cipher::Base64Decode(empty)->size(), 8u);
    // The optional separates two outcomes: an empty text that decrypted properly, and input that
    // is no cipher text and gives nothing.
    EXPECT_EQ(PlayerPrefs::Decrypt(empty), std::optional<std::string>(""));
    EXPECT_EQ(PlayerPrefs::Decrypt(""), std::nullopt);
    EXPECT_EQ(PlayerPrefs::Decrypt("%%%"), std::nullopt);
}

TEST_F(PlayerPrefsTest, OpensslDecryptsTheEncryptedStore) {
    ASSERT_TRUE(HaveOpenssl()) << "openssl is not installed (tools/deps.sh installs it)";
    SettingScope text("store_cipher_text", "Tk9q", "Mw7k");  // the fixed part of the key
    PlayerPrefs::EnableEncryption(true);
    PlayerPrefs::SetString("MapData", "{\"cells\":[1,2]} ; \\");
    PlayerPrefs::SetInt("BEST", 216);
    PlayerPrefs::Flush();

    // The key is four characters from the setting and the first four of the device identifier,
    // eight bytes or sixteen hexadecimal digits. The same value serves as the initial vector.
    const std::string key = Hex(std::string("Tk9q") + std::string(kDeviceId, 4));
    const std::string out = root + "/openssl-plain.txt";
    ASSERT_EQ(
        RunShell("openssl enc -d -des-cbc -K " + key + " -iv " + key +
                 " -a -A -provider legacy -provider default -in '" + securePath + "' -out '" + out + "'"),
        0);
    // The decrypted text is the plain file format, with the colon, semicolon and backslash inside
    // the value escaped.
    EXPECT_EQ(ReadFile(out),
              "MapData : {\"cells\"\\:[1,2]} \\; \\\\ : System.String ; BEST : 216 : System.Int32");
}

TEST_F(PlayerPrefsTest, StoreEncryptedByOpensslLoads) {
    ASSERT_TRUE(HaveOpenssl()) << "openssl is not installed (tools/deps.sh installs it)";
    SettingScope text("store_cipher_text", "Tk9q", "Mw7k");  // the fixed part of the key
    const std::string in = root + "/openssl-in.txt";
    // The text differs from what the store writes itself: false is in lower case and a line end
    // follows the last type name. Both must be accepted after decryption too.
    WriteFile(in,
              "BEST0808 : 75 : System.Int32 ; RATEOSKELDRAVIN : false : System.Boolean ; s : a\\:b : "
              "System.String\n");
    fs::create_directories(dataDir);
    const std::string key = Hex(std::string("Tk9q") + std::string(kDeviceId, 4));
    ASSERT_EQ(
        RunShell("openssl enc -des-cbc -K " + key + " -iv " + key +
                 " -a -A -provider legacy -provider default -in '" + in + "' -out '" + securePath + "'"),
        0);

    // Nothing has used the store since SetUp reset it, so this call loads the file openssl has
    // just written.
    EXPECT_TRUE(PlayerPrefs::WasReadPlayerPrefsFileEncrypted());
    EXPECT_EQ(PlayerPrefs::GetInt("BEST0808", 0), 75);
    EXPECT_TRUE(PlayerPrefs::HasKey("RATEOSKELDRAVIN"));
    EXPECT_FALSE(PlayerPrefs::GetBool("RATEOSKELDRAVIN", true));
    EXPECT_EQ(PlayerPrefs::GetString("s"), "a:b");
    EXPECT_TRUE(logs.empty());
}

// --- Replacing the file ------------------------------------------------------------------------

TEST_F(PlayerPrefsTest, FailedFlushKeepsTheOldFileWholeAndTriesAgainNextTime) {
    struct Case {
        const char* name;
        bool encrypted;
    };
    for (Case c : {Case{"plain", false}, Case{"encrypted", true}}) {
        fs::remove_all(dataDir);
        WriteFile(dataDir + "/device-id", kDeviceId);
        Restart();
        // This must follow Restart, which would otherwise drop the setting again.
        PlayerPrefs::EnableEncryption(c.encrypted);
        PlayerPrefs::SetInt("a", 1);
        PlayerPrefs::Flush();
        const std::string& path = c.encrypted ? securePath : plainPath;
        const std::string old = ReadFile(path);

        // The encrypted round loses its setting here as well, so the failing Flush aims at the
        // plain file in both rounds. That is why the log line and the search for temporary files
        // below name plainPath either way.
        Restart();
        logs.clear();
        // The value's 8192 bytes are well over the limit of 1024 set below, so the write is bound
        // to fail.
        PlayerPrefs::SetString("big", std::string(8192, 'n'));
        {
            // The limit lasts only for this block. It has to be lifted before the checks and
            // before the second Flush, which writes the same large text.
            FileSizeLimit limit(1024);
            PlayerPrefs::Flush();
        }
        EXPECT_EQ(ReadFile(path), old) << c.name;
        EXPECT_TRUE(TemporaryFilesNextTo(plainPath).empty()) << c.name;
        // The failed write must not leave the other form of the store behind: no plain file in the
        // encrypted round, and no encrypted one in the plain round.
        EXPECT_FALSE(fs::exists(c.encrypted ? plainPath : securePath)) << c.name;
        // Exactly one line also shows that loading the old file logged nothing.
        ASSERT_EQ(logs.size(), 1u) << c.name;
        EXPECT_EQ(logs[0].text, "PlayerPrefs::Flush() opening file for writing failed: " + plainPath)
            << c.name;

        // Nothing is set in between, so this succeeds only if the failed Flush left the change
        // marked as unsaved.
        PlayerPrefs::Flush();
        EXPECT_FALSE(fs::exists(securePath)) << c.name;
        Restart();
        EXPECT_EQ(PlayerPrefs::GetString("big"), std::string(8192, 'n')) << c.name;
        // The old key was loaded from the first file and must be in the new one beside the large
        // value.
        EXPECT_EQ(PlayerPrefs::GetInt("a"), 1) << c.name;
    }
}
