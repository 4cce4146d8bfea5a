/*
 * Exercises eng::Services: which URLs it accepts, how it starts the desktop's opener, and the
 * clipboard and quit state. The URL table runs headless, where an accepted URL is only recorded;
 * the opener tests turn that off and put a folder of their own on PATH, holding a fake xdg-open or
 * nothing. Services and the log sink are shared by the whole process, so the fixture resets both
 * around each test and gathers warnings for the tests to count.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "engine/audio/TestWav.h"
#include "engine/core/Log.h"
#include "engine/platform/Services.h"

using namespace eng;
using namespace std::string_literals;

namespace {

class ServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Services::ResetForTests();
        Log::SetSink([this](LogLevel level, const std::string& m) {
            if (level == LogLevel::Warning) warnings.push_back(m);
        });
    }
    void TearDown() override {
        // The sink set in SetUp captures this fixture, so it has to be replaced before the fixture
        // is destroyed.
        Log::SetSink({});
        Services::ResetForTests();
    }
    std::vector<std::string> warnings;
};

TEST_F(ServicesTest, OnlyHttpAndHttpsUrlsAreOpened) {
    Services::SetHeadless(true);
    struct Case {
        std::string url;
        bool accepted;
    };
    const Case cases[] = {
        {"https://example.com/app?id=1&x=2", true},
        {"http://example.com", true},
        {"HTTPS://Example.com/Path#frag", true},
        {"", false},
        {"ftp://example.com/file", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"mailto:someone@example.com", false},
        {"https://", false},
        {"https:///path", false},
        {"http:/example.com", false},
        {"-https://example.com", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n--help", false},
        {"https://example.com/\0tail"s, false},
        {"; xdg-open https://example.com", false},
        {"https://" + std::string(9000, 'a') + ".com", false},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so the counts below speak of this URL alone: one record and no
        // warning when accepted, the reverse when refused.
        Services::ClearOpenedUrls();
        warnings.clear();
        EXPECT_EQ(Services::OpenURL(c.url), c.accepted) << c.url;
        EXPECT_EQ(Services::OpenedUrls().size(), c.accepted ? 1u : 0u) << c.url;
        EXPECT_EQ(warnings.size(), c.accepted ? 0u : 1u) << c.url;  // each refusal says so
    }
}

// Puts a directory first on PATH for one scope.
class ScopedPath {
public:
    // PATH becomes this folder alone, so a real opener installed on the machine cannot be found
    // instead of the test's.
    explicit ScopedPath(const std::filesystem::path& dir) {
        // Copied at once, because the pointer from getenv may no longer hold after setenv.
        if (const char* p = std::getenv("PATH")) old_ = p;
        ::setenv("PATH", dir.c_str(), 1);
    }
    ~ScopedPath() {
        // A PATH that was not set at all is removed again rather than left as an empty string.
        if (old_)
            ::setenv("PATH", old_->c_str(), 1);
        else
            ::unsetenv("PATH");
    }

private:
    std::optional<std::string> old_;
};

// The file appears whole: the fake opener writes it aside and renames it (PATH is its folder
// alone, so mv by its full path).
std::string WaitForFile(const std::filesystem::path& file) {
    // Waits at most 500 x 10 ms, about five seconds. If the file never comes, the result is an
    // empty string and the caller's comparison fails instead of hanging.
    for (int i = 0; i < 500 && !std::filesystem::exists(file); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(file);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST_F(ServicesTest, TheOpenerGetsTheUrlAsOneArgumentWithoutAShell) {
    testaudio::TempDir dir("services");
    const auto record = dir.path() / "argv.txt";
    const auto opener = dir.path() / "xdg-open";
    {
        // The inner scope closes the script before it is run: its text must be flushed, and the
        // system can refuse to execute a file still open for writing.
        std::ofstream out(opener);
        out << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" << record.string() << ".part' && /bin/mv '"
            << record.string() << ".part' '" << record.string() << "'\n";
    }
    ::chmod(opener.c_str(), 0755);
    // Every shell metacharacter a URL may legally hold; a shell would expand or split these.
    const std::string url = "https://example.com/?q=$(touch%20x);id`id`&a=${HOME}|cat>y";
    ScopedPath path(dir.path());
    Services::SetHeadless(false);
    ASSERT_TRUE(Services::OpenURL(url));
    // The script prints its argument count, then the first argument. A URL split at a
    // metacharacter would change the 1 or cut the second line.
    EXPECT_EQ(WaitForFile(record), "1\n" + url + "\n");
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "y"));
    EXPECT_EQ(Services::OpenedUrls(), std::vector<std::string>{url});
}

TEST_F(ServicesTest, AMissingOpenerIsLoggedAndReportedAsNotOpened) {
    testaudio::TempDir dir("services-empty");
    ScopedPath path(dir.path());
    Services::SetHeadless(false);
    EXPECT_FALSE(Services::OpenURL("https://example.com"));
    EXPECT_EQ(warnings.size(), 1u);
    EXPECT_TRUE(Services::OpenedUrls().empty());
}

TEST_F(ServicesTest, ClipboardKeepsTheLastTextAndQuitIsAFlag) {
    EXPECT_EQ(Services::GetClipboardText(), "");
    Services::SetClipboardText("score 216");
    // The second text holds bytes above 0x7F, which must come back unchanged.
    Services::SetClipboardText("score 1200 \xE2\x98\x85");
    EXPECT_EQ(Services::GetClipboardText(), "score 1200 \xE2\x98\x85");
    EXPECT_FALSE(Services::QuitRequested());
    Services::Quit();
    EXPECT_TRUE(Services::QuitRequested());
}

}  // namespace
