/*
 * Exercises the platform layer on real files in a temporary folder: data paths, the device
 * identifier, file reads and writes, preferences and settings. The fixture collects log lines
 * above plain information, so a test can demand exactly one warning for a damaged file and none
 * for a sound one. Application, PreferenceStore and Settings hold state for the whole process, so
 * tests call SetDataPaths, Reset or Clear to imitate a new start and make the next access go back
 * to the disk.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileIO.h"
#include "engine/platform/PreferenceStore.h"
#include "support/FileSizeLimit.h"
#include "support/TempDataDir.h"
#include "support/TemporaryFiles.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

// Every test gets its own data and cache folders and a record of the log.
class PlatformTest : public ::testing::Test {
protected:
    void SetUp() override {
        // With an empty root, a path such as root + "/a" would point at the top of the real file
        // system. A fatal failure in SetUp keeps the test body from running.
        ASSERT_FALSE(root.empty());
        // Drops preferences that an earlier test in the same process left in memory.
        PreferenceStore::Reset();
        Log::SetSink([this](LogLevel level, const std::string& line) {
            if (level != LogLevel::Info) warnings.push_back(line);
        });
    }
    void TearDown() override {
        // The sink captures this, so it has to go before the fixture is destroyed.
        Log::SetSink({});
        PreferenceStore::Reset();
    }
    static std::string Read(const std::string& path) {
        std::string text;
        // EXPECT is used because ASSERT cannot stand in a function that returns a value. A failed
        // read is recorded and the test goes on.
        EXPECT_TRUE(ReadFile(path, text)) << path;
        return text;
    }
    static void Write(const std::string& path, const std::string& text) {
        // AtomicWriteFile does not create missing folders, so the parent is made first.
        fs::create_directories(fs::path(path).parent_path());
        ASSERT_TRUE(AtomicWriteFile(path, text)) << path;
    }
    // Members are initialised in the order they are declared, so temp must stay above root and
    // dataDir, which copy from it.
    TempDataDir temp{"platform"};
    std::string root = temp.root;
    std::string dataDir = temp.dataDir;
    std::vector<std::string> warnings;
};

// Sets or unsets environment variables for the life of the object.
class EnvScope {
public:
    void Set(const char* name, const char* value) {
        // Only the first change of a name saves its value. A second Set of the same name would
        // otherwise overwrite the original with the test's own value. A nullopt records that the
        // variable was not set, so the destructor unsets it again.
        if (!saved_.count(name)) {
            const char* old = std::getenv(name);
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~EnvScope() {
        for (auto& [name, value] : saved_) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
    }

private:
    std::map<std::string, std::optional<std::string>> saved_;
};

// Valid JSON that is only arrays in arrays, `depth` deep.
std::string Nested(int depth) {
    // Nested(3) gives "[[[]]]".
    return std::string(static_cast<size_t>(depth), '[') + std::string(static_cast<size_t>(depth), ']');
}

}  // namespace

TEST_F(PlatformTest, DefaultDirectoriesFollowTheXdgRules) {
    struct Case {
        const char* name;
        const char* xdgData;  // relative to root when it starts without "/", as is
        const char* xdgCache;
        std::string expectData;  // relative to root
        std::string expectCache;
    };
    const Case cases[] = {
        {"unset", nullptr, nullptr, "home/.local/share/mirrowen", "home/.cache/mirrowen"},
        {"absolute", "/xdg-data", "/xdg-cache", "xdg-data/mirrowen", "xdg-cache/mirrowen"},
        {"empty", "", "", "home/.local/share/mirrowen", "home/.cache/mirrowen"},
        {"relative is ignored", "rel-data", "rel-cache", "home/.local/share/mirrowen",
         "home/.cache/mirrowen"},
    };
    for (const Case& c : cases) {
        // Created inside the loop, so the environment is restored after each row and no row
        // inherits variables from the one before.
        EnvScope env;
        env.Set("HOME", (root + "/home").c_str());
        auto value = [&](const char* v) -> std::optional<std::string> {
            if (!v) return std::nullopt;
            // "/xdg-data" becomes a folder below root, which keeps the absolute case inside the
            // temporary folder. "rel-data" and the empty string are passed on unchanged, and null
            // means that the variable is unset.
            return v[0] == '/' ? root + v : std::string(v);
        };
        auto data = value(c.xdgData), cache = value(c.xdgCache);
        env.Set("XDG_DATA_HOME", data ? data->c_str() : nullptr);
        env.Set("XDG_CACHE_HOME", cache ? cache->c_str() : nullptr);
        // Empty overrides select the default folders, worked out from the environment set just
        // above.
        Application::SetDataPaths("", "");
        EXPECT_EQ(Application::PersistentDataPath(), root + "/" + c.expectData) << c.name;
        EXPECT_EQ(Application::TemporaryCachePath(), root + "/" + c.expectCache) << c.name;
        EXPECT_TRUE(fs::is_directory(root + "/" + c.expectData)) << c.name;
        EXPECT_TRUE(fs::is_directory(root + "/" + c.expectCache)) << c.name;
    }
}

TEST_F(PlatformTest, OverriddenDirectoriesAreCreatedOnFirstUse) {
    // Setting the paths touches nothing on disk. Each folder, with its missing parents, appears
    // when its own path is first asked for.
    Application::SetDataPaths(root + "/a/b/data", root + "/a/b/cache");
    EXPECT_FALSE(fs::exists(root + "/a"));
    EXPECT_EQ(Application::PersistentDataPath(), root + "/a/b/data");
    EXPECT_TRUE(fs::is_directory(root + "/a/b/data"));
    EXPECT_EQ(Application::TemporaryCachePath(), root + "/a/b/cache");
    EXPECT_TRUE(fs::is_directory(root + "/a/b/cache"));
}

TEST_F(PlatformTest, DeviceIdentifierIsMadeOnceAndKeptPerInstallation) {
    // The form of a random UUID: the third group starts with the version digit 4 and the fourth
    // with 8, 9, a or b.
    const std::regex shape("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
    std::string id = Application::DeviceUniqueIdentifier();
    EXPECT_TRUE(std::regex_match(id, shape)) << id;
    EXPECT_EQ(Application::DeviceUniqueIdentifier(), id);
    EXPECT_EQ(Read(dataDir + "/device-id"), id + "\n");

    Application::SetDataPaths(dataDir, root + "/cache");  // as at the next start
    EXPECT_EQ(Application::DeviceUniqueIdentifier(), id);

    std::set<std::string> ids = {id};
    // Five new data folders stand for five more installations. With the first identifier that must
    // make 6 different ones.
    for (int i = 0; i < 5; ++i) {
        Application::SetDataPaths(root + "/other" + std::to_string(i), root + "/cache");
        ids.insert(Application::DeviceUniqueIdentifier());
    }
    EXPECT_EQ(ids.size(), 6u);
    EXPECT_TRUE(warnings.empty());
}

TEST_F(PlatformTest, DamagedDeviceIdentifierIsReplacedAndLogged) {
    // The last three have the right length of 36, so checking the length is not enough. They lack
    // dashes, have groups of the wrong size (7 and 13 instead of 8 and 12), and contain the letter
    // g, which is no hex digit.
    const char* damaged[] = {"", "not an id", "0123456789abcdef0123456789abcdef0123",
                             "0123456-89ab-4def-8123-456789abcdef0", "0123456g-89ab-4def-8123-456789abcdef"};
    for (const char* text : damaged) {
        Write(dataDir + "/device-id", text);
        Application::SetDataPaths(dataDir, root + "/cache");
        warnings.clear();
        std::string id = Application::DeviceUniqueIdentifier();
        EXPECT_NE(id, text);
        EXPECT_EQ(id.size(), 36u);
        EXPECT_EQ(warnings.size(), 1u) << text;
        // Setting the paths again forgets the identifier in memory, so the next call shows what
        // was really written to the file.
        Application::SetDataPaths(dataDir, root + "/cache");
        EXPECT_EQ(Application::DeviceUniqueIdentifier(), id) << "the new identifier is stored";
    }
}

TEST_F(PlatformTest, AtomicWriteReplacesTheWholeFile) {
    const std::string path = root + "/file.txt";
    Write(path, "a much longer first text");
    // The length 6 keeps the nul byte and what follows it. The nul, the line ends and the byte
    // 0xFF must come back unchanged, and since this text is shorter than the first, any remainder
    // of the old content would show.
    std::string binary("x\0y\n\r\xff", 6);
    Write(path, binary);
    EXPECT_EQ(Read(path), binary);
    EXPECT_TRUE(TemporaryFilesNextTo(path).empty());

    EXPECT_FALSE(AtomicWriteFile(root + "/missing/file.txt", "text"));
    EXPECT_FALSE(fs::exists(root + "/missing"));

    std::string out = "untouched";
    EXPECT_FALSE(ReadFile(root + "/absent.txt", out));
    // A folder cannot be read as a file. Like the absent file above, it must leave out as it was.
    EXPECT_FALSE(ReadFile(root, out));
    EXPECT_EQ(out, "untouched");
}

TEST_F(PlatformTest, TwoProcessesReplacingOneFileNeverFailEachOther) {
    const std::string path = root + "/shared.txt";
    // One letter 4096 times, then the number of the write. A file mixed from two writers would
    // match neither of the final texts compared below.
    auto text = [](char who, int i) { return std::string(4096, who) + std::to_string(i); };
    const int writes = 150;
    pid_t child = ::fork();
    // The child reports through its exit code, because a failed expectation in its copy of the
    // test would not reach the parent. It leaves by _exit so that it does not go on to run the
    // remaining tests or the cleanup of the shared temporary folder.
    if (child == 0) {
        int failed = 0;
        for (int i = 0; i < writes; ++i) failed += AtomicWriteFile(path, text('c', i)) ? 0 : 1;
        ::_exit(failed == 0 ? 0 : 1);
    }
    int failed = 0;
    for (int i = 0; i < writes; ++i) failed += AtomicWriteFile(path, text('p', i)) ? 0 : 1;
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_EQ(failed, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other process's writes failed";
    const std::string last = Read(path);
    // Either process may finish last, but the last write of all must be number 149 of one of them,
    // and whole.
    EXPECT_TRUE(last == text('p', writes - 1) || last == text('c', writes - 1));
    EXPECT_TRUE(TemporaryFilesNextTo(path).empty());
}

TEST_F(PlatformTest, TemporariesOfKilledWritersAreRemovedAndNothingElse) {
    // 999999999 is beyond any process id the system hands out, so its writer is gone.
    const std::string self = std::to_string(::getpid()), parent = std::to_string(::getppid());
    // A temporary is named after its target, followed by a dot, the writer's process id, a dash, a
    // number and ".tmp". Most rows that are kept break that form in one place: no number, a letter
    // for the number, a further ending, nothing before the first dot, or an id of 13 digits.
    const struct {
        std::string name;
        bool removed;
    } cases[] = {
        {"store.json.999999999-0.tmp", true},
        {"saved.999999999-17.tmp", true},
        {"store.json." + self + "-3.tmp", false},    // this process is writing it
        {"store.json." + parent + "-0.tmp", false},  // its writer still runs
        {"store.json", false},
        {"notes.tmp", false},
        {"store.json.999999999.tmp", false},
        {"store.json.999999999-x.tmp", false},
        {"store.json.999999999-0.tmp.bak", false},
        {".999999999-0.tmp", false},
        {"store.json.1234567890123-0.tmp", false},
    };
    for (const auto& c : cases) Write(dataDir + "/" + c.name, "partial");
    // A folder whose name has the right form must survive, since only files are removed.
    fs::create_directories(dataDir + "/folder.999999999-1.tmp");

    EXPECT_EQ(RemoveAbandonedTemporaries(dataDir), 2);
    for (const auto& c : cases) EXPECT_EQ(fs::exists(dataDir + "/" + c.name), !c.removed) << c.name;
    EXPECT_TRUE(fs::is_directory(dataDir + "/folder.999999999-1.tmp"));
    EXPECT_EQ(RemoveAbandonedTemporaries(root + "/no-such-folder"), 0);
}

TEST_F(PlatformTest, FilesBeyondTheLimitAreNotReadAndSaySo) {
    const std::string path = root + "/big.txt";
    Write(path, std::string(1000, 'x'));
    std::string out = "untouched";
    // The limit is inclusive: 1000 bytes are refused at 999 and read at 1000. A refusal leaves out
    // untouched.
    EXPECT_EQ(ReadFileLimited(path, out, 999), ReadStatus::TooLarge);
    EXPECT_EQ(out, "untouched");
    EXPECT_EQ(ReadFileLimited(path, out, 1000), ReadStatus::Ok);
    EXPECT_EQ(out.size(), 1000u);
    EXPECT_EQ(ReadFileLimited(root + "/absent.txt", out), ReadStatus::Missing);
    // 4u << 20 is 4194304 bytes, which the message gives as 4096 KB.
    EXPECT_NE(ReadStatusText(ReadStatus::TooLarge, 4u << 20).find("4096 KB"), std::string::npos);
}

TEST_F(PlatformTest, FailedWriteKeepsTheOldFileAndLeavesNoTemporary) {
    const std::string path = root + "/file.txt";
    Write(path, "old content");
    {
        // The 4096 bytes to be written exceed this limit, so the write fails. The inner scope
        // lifts the limit again before the results are checked.
        FileSizeLimit limit(1024);
        EXPECT_FALSE(AtomicWriteFile(path, std::string(4096, 'n')));
    }
    EXPECT_EQ(Read(path), "old content");
    EXPECT_TRUE(TemporaryFilesNextTo(path).empty());
}

TEST_F(PlatformTest, APreferencesFileTooLargeOrTooDeepIsSetAsideAndDefaultsServe) {
    struct Case {
        const char* what;
        std::string text;
        bool keptAside;
    };
    // The first text is over the limit because the quotes and braces come on top of MAX_FILE_BYTES
    // letters. The third is valid JSON with a usable Name, so getting "none" for it shows that the
    // file is refused as a whole.
    const Case cases[] = {
        {"beyond the size limit", "{\"Name\": \"" + std::string(MAX_FILE_BYTES, 'a') + "\"}", true},
        {"nested past any file of the game", std::string(100000, '['), true},
        {"well formed but nested past any file of the game",
         "{\"Name\": \"x\", \"deep\": " + Nested(1000) + "}", true},
    };
    for (const Case& c : cases) {
        // Also removes the ".unreadable" file of the previous row, which would otherwise satisfy
        // the last check.
        fs::remove_all(dataDir);
        Write(dataDir + "/engine-prefs.json", c.text);
        PreferenceStore::Reset();
        warnings.clear();
        // The file is loaded by this first lookup, so the warning can be counted only after it.
        EXPECT_EQ(PreferenceStore::GetString("Name", "none"), "none") << c.what;
        EXPECT_EQ(warnings.size(), 1u) << c.what;
        EXPECT_EQ(fs::exists(dataDir + "/engine-prefs.json.unreadable"), c.keptAside) << c.what;
    }
}

TEST_F(PlatformTest, SettingsFilesTooLargeOrTooDeepKeepTheDefaults) {
    const std::string path = root + "/settings.json";
    // The last text is valid JSON and sets store_url to "x" before the deep part. Getting
    // "default" shows that nothing read before the refusal is kept.
    for (const std::string& text :
         {"{\"store_url\": \"" + std::string(MAX_FILE_BYTES, 'a') + "\"}", std::string(100000, '{'),
          "{\"store_url\": \"x\", \"deep\": " + Nested(1000) + "}"}) {
        Write(path, text);
        Settings::Clear();
        warnings.clear();
        Settings::LoadFile(path);
        EXPECT_EQ(Settings::Get("store_url", "default"), "default");
        EXPECT_EQ(warnings.size(), 1u);
    }
    // The fixture does not reset Settings, so the test does it itself.
    Settings::Clear();
}

TEST_F(PlatformTest, PreferencesPersistOnlyWhenSaved) {
    EXPECT_FALSE(PreferenceStore::HasKey("Name"));
    EXPECT_EQ(PreferenceStore::GetString("Name", "fallback"), "fallback");
    EXPECT_FALSE(PreferenceStore::HasKey("Name")) << "a default is not stored";

    PreferenceStore::SetString("Name", "Player742");
    // The quotes in the key and the line break in the value must be escaped in the JSON file to
    // come back intact.
    PreferenceStore::SetString("odd \"key\"", "line\nbreak");
    EXPECT_TRUE(PreferenceStore::Save());
    PreferenceStore::SetString("unsaved", "lost");
    // Reset discards the memory without saving. What follows is read from the file, which lacks
    // the value set after Save.
    PreferenceStore::Reset();

    EXPECT_EQ(PreferenceStore::GetString("Name"), "Player742");
    EXPECT_EQ(PreferenceStore::GetString("odd \"key\""), "line\nbreak");
    EXPECT_FALSE(PreferenceStore::HasKey("unsaved"));
    EXPECT_TRUE(warnings.empty());
}

TEST_F(PlatformTest, DamagedPreferencesFileStartsEmpty) {
    struct Case {
        const char* text;
        bool keepsName;
        bool keptAside;  // what it holds outlives the next save
    };
    // The rows are an object that is never closed, an array where an object is expected, an empty
    // file with nothing worth keeping, and an object with one value that is no string. In the
    // last, only count is dropped and Name stays, so the file is not set aside.
    const Case cases[] = {
        {"{\"Name\": \"Ann\"", false, true},
        {"[\"Name\"]", false, true},
        {"", false, false},
        {"{\"Name\": \"Ann\", \"count\": 3}", true, false},
    };
    for (const Case& c : cases) {
        fs::remove_all(dataDir);
        Write(dataDir + "/engine-prefs.json", c.text);
        PreferenceStore::Reset();
        warnings.clear();
        EXPECT_EQ(PreferenceStore::GetString("Name"), c.keepsName ? "Ann" : "") << c.text;
        EXPECT_FALSE(PreferenceStore::HasKey("count")) << c.text;
        EXPECT_EQ(warnings.size(), 1u) << c.text;

        PreferenceStore::SetString("Name", "Bob");
        EXPECT_TRUE(PreferenceStore::Save());
        PreferenceStore::Reset();
        EXPECT_EQ(PreferenceStore::GetString("Name"), "Bob") << "saving mends the file";
        const std::string aside = dataDir + "/engine-prefs.json.unreadable";
        EXPECT_EQ(fs::exists(aside), c.keptAside) << c.text;
        if (c.keptAside) {
            // The copy must still hold the damaged text exactly, even though Save has since
            // written a new preferences file.
            EXPECT_EQ(Read(aside), c.text);
        }
    }
}
