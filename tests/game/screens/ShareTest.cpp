/*
 * Checks what a share leaves behind: a dated PNG in the pictures folder, a copy at
 * Share::ImagePath(), the link on the clipboard and a notice on the screen. A test opens a scene,
 * starts the share and runs a frame before it reads the results, because the screenshot is taken
 * at the end of a frame. Helpers read the PNG header, list the folder, stamp the local time and
 * look for button pixels. Further tests cover picture names, the choice of the pictures folder,
 * links that fail to open and the life of the Share object across scenes.
 */
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "engine/input/Screen.h"
#include "engine/platform/FileIO.h"
#include "engine/platform/UserDirs.h"
#include "engine/ui/Selectable.h"
#include "game/screens/ScreensFixture.h"
#include "screens/GameOver.h"
#include "screens/HighScore.h"
#include "screens/Setting.h"
#include "screens/Share.h"
#include "support/TemporaryFiles.h"

namespace {

// The defaults are also the answer for a file that is missing or too short. Colour type and depth
// are read as unsigned bytes, so -1 can't come from a real header.
struct PngHeader {
    bool png = false;
    uint32_t width = 0, height = 0;
    int colourType = -1, bitDepth = -1;
};

// Each char passes through uint8_t first, because a signed char of 0x80 or more would be
// sign-extended and spoil the higher bytes. Bytes 00 00 02 1C give 2 * 256 + 28 = 540. The caller
// must make sure that four bytes exist from `at`.
uint32_t BigEndian(const std::string& s, size_t at) {
    return (uint32_t(uint8_t(s[at])) << 24) | (uint32_t(uint8_t(s[at + 1])) << 16) |
           (uint32_t(uint8_t(s[at + 2])) << 8) | uint32_t(uint8_t(s[at + 3]));
}

PngHeader ReadPngHeader(const std::string& path) {
    std::string bytes;
    PngHeader h;
    // The 8-byte signature and the whole IHDR chunk (length 4, type 4, data 13, checksum 4) make
    // 33 bytes, so every offset read below is in range.
    if (!eng::ReadFile(path, bytes) || bytes.size() < 33) return h;
    // The chunk's type stands at 12, after the signature and the chunk length. The other fields
    // are filled even when this is false, so png has to be checked before they mean anything.
    h.png = bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0 && bytes.compare(12, 4, "IHDR") == 0;
    h.width = BigEndian(bytes, 16);
    h.height = BigEndian(bytes, 20);
    h.bitDepth = uint8_t(bytes[24]);
    h.colourType = uint8_t(bytes[25]);
    return h;
}

class ShareTest : public ScreensFixture {};

// The pictures kept in the player's pictures folder.
std::vector<std::filesystem::path> Pictures() {
    std::vector<std::filesystem::path> out;
    // With an error code, a folder that can't be opened gives an empty list instead of an
    // exception.
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(eng::UserDirs::Pictures(), ec))
        out.push_back(e.path());
    return out;
}

TEST_F(ShareTest, SharingFromTheCelebrationKeepsADatedScreenshotOfTheWindowsSizeInPictures) {
    struct Case {
        int width, height;
    };
    OpenGame(8);
    GameOver::instance->SetActive(true, false);
    HighScore::instance->SetActive(true);
    // Tap() finds the share button by raycast, so the celebration gets time to come up before the
    // first press.
    Run(4.5f);
    std::vector<std::filesystem::path> before;
    for (Case c : {Case{540, 960}, Case{320, 568}, Case{600, 800}}) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        eng::Screen::SetSize(c.width, c.height);
        // Lets a frame pass at the new size before Tap() looks for the button on the screen.
        host.Frame(FRAME);
        // Emptied in each round, so the text of the previous share can't satisfy the check below.
        eng::Services::SetClipboardText("");
        Tap(HighScore::instance->buttonShare);
        host.Frame(FRAME);
        const std::vector<std::filesystem::path> pictures = Pictures();
        ASSERT_EQ(pictures.size(), before.size() + 1) << "one more picture, none replaced";
        // The new one by name: two pictures taken within one tick of the file clock share a date.
        std::filesystem::path newest;
        for (const auto& p : pictures)
            if (std::find(before.begin(), before.end(), p) == before.end()) newest = p;
        before = pictures;
        // The optional number allows for rounds that fall within the same second, where the stamp
        // alone would repeat.
        EXPECT_TRUE(
            std::regex_match(newest.filename().string(),
                             std::regex(R"(Mirrowen \d{4}-\d\d-\d\d \d\d-\d\d-\d\d( \(\d+\))?\.png)")))
            << newest;
        const PngHeader h = ReadPngHeader(newest.string());
        ASSERT_TRUE(h.png) << newest;
        EXPECT_EQ(h.width, uint32_t(c.width));
        EXPECT_EQ(h.height, uint32_t(c.height));
        EXPECT_EQ(h.colourType, 2) << "24-bit RGB";
        EXPECT_EQ(h.bitDepth, 8);
        EXPECT_EQ(eng::Services::GetClipboardText(), "Mirrowen\n" + Data::LINK_SHARE());
        EXPECT_EQ(Share::instance->notice->text(), "Screenshot saved to Pictures");
    }
}

// The machine's local time, in a picture's name format.
// The same clock as the game's: time() is coarser and may still show the last second.
std::string LocalStampNow(long& utcOffset) {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    // Seconds east of UTC, handed back so that the caller can tell whether the wanted zone is
    // really in force.
    utcOffset = local.tm_gmtoff;
    char text[32];
    // Fields run from year to second at fixed widths, so comparing two stamps as text also orders
    // them in time.
    std::strftime(text, sizeof text, "%Y-%m-%d %H-%M-%S", &local);
    return text;
}

// Sets the process's time zone while it lives.
class TimeZoneScope {
public:
    explicit TimeZoneScope(const char* zone) {
        // The value is copied because setenv may invalidate the pointer from getenv. When TZ was
        // not set, old_ stays empty and the destructor unsets it again, since an empty TZ is not
        // the same as none.
        if (const char* old = std::getenv("TZ")) old_ = old;
        setenv("TZ", zone, 1);
        // localtime_r need not look at TZ again by itself; tzset makes the change take effect.
        tzset();
    }
    ~TimeZoneScope() {
        if (old_)
            setenv("TZ", old_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    // A copy would put the old zone back a second time, possibly in the middle of another scope.
    TimeZoneScope(const TimeZoneScope&) = delete;
    TimeZoneScope& operator=(const TimeZoneScope&) = delete;

private:
    std::optional<std::string> old_;
};

// Fourteen hours from UTC: a name in UTC (or any other zone) is never within the share's
// seconds of local time.
TEST_F(ShareTest, APicturesNameIsTheLocalDateAndTimeOfTheShare) {
    TimeZoneScope zone("Pacific/Kiritimati");
    OpenGame(8);
    long offset = 0;
    const std::string before = LocalStampNow(offset);
    // An unknown zone falls back to UTC, and then a picture named in UTC would pass the checks
    // below. The offset must therefore be 50400 s before they count.
    ASSERT_EQ(offset, 14 * 3600) << "the time zone data is missing (tools/deps.sh installs tzdata)";
    Share::instance->ShareClick(true);
    host.Frame(FRAME);
    const std::string after = LocalStampNow(offset);
    const std::vector<std::filesystem::path> pictures = Pictures();
    ASSERT_EQ(pictures.size(), 1u);
    const std::string name = pictures[0].filename().string();
    const std::string prefix = "Mirrowen ";
    ASSERT_EQ(name.rfind(prefix, 0), 0u) << name;
    // Cuts out just the 19 characters of the stamp, without the extension. The share may cross
    // into a new second, so the stamp has to lie between the two readings instead of matching one.
    const std::string stamp = name.substr(prefix.size(), before.size());
    EXPECT_GE(stamp, before) << name;
    EXPECT_LE(stamp, after) << name;
}

TEST_F(ShareTest, APicturesFolderThatCannotBeWrittenIsReportedAndNothingElseBreaks) {
    OpenGame(8);
    // A plain file in the folder's place blocks the save for any user, while permission bits would
    // not stop root.
    const std::string blocked = temp.root + "/not-a-folder";
    std::ofstream(blocked) << "a file where the folder should be";
    eng::UserDirs::SetPicturesPath(blocked);
    Share::instance->ShareClick(true);
    host.Frame(FRAME);
    EXPECT_EQ(Share::instance->notice->text(), "Couldn't save the screenshot");
    // The link still reaches the clipboard, so a failed save must not cut the rest of the share
    // short.
    EXPECT_EQ(eng::Services::GetClipboardText(), "Mirrowen\n" + Data::LINK_SHARE());
    eng::UserDirs::SetPicturesPath(temp.root + "/Pictures");
}

// Whether a press at this pixel would reach a button (the hit object or one above it).
bool IsButtonAt(eng::Vector2 at) {
    // Climbs through the parents because the hit may be a label or icon inside the button. A press
    // that hits nothing skips the loop and gives false.
    for (eng::GameObject* go = eng::UI::RaycastAt(at); go;
         go = go->transform()->parent() ? go->transform()->parent()->gameObject() : nullptr)
        if (go->GetComponent<eng::Button>()) return true;
    return false;
}

TEST_F(ShareTest, TheNoticeCoversNoButtonOfTheScreenItWasSharedFrom) {
    struct Case {
        const char* what;
        std::function<void()> open;
        std::function<void()> share;
    };
    const Case cases[] = {
        {"the menu", [this] { OpenMenu(); }, [] { Share::instance->ShareClick(false); }},
        {"the game-over screen",
         [this] {
             OpenGame(8);
             GameOver::instance->SetActive(true, false);
             Run(1.5f);
         },
         [] { GameOver::instance->ShareButton(); }},
        {"the celebration",
         [this] {
             OpenGame(8);
             GameOver::instance->SetActive(true, false);
             HighScore::instance->SetActive(true);
             Run(4.5f);
         },
         [] { Share::instance->ShareClick(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.open();
        // Collected before the share, while the notice can't hide anything, on a grid of 8 pixels.
        std::vector<eng::Vector2> buttonPixels;
        for (int y = 2; y < eng::Screen::height; y += 8)
            for (int x = 2; x < eng::Screen::width; x += 8)
                if (IsButtonAt({float(x), float(y)})) buttonPixels.push_back({float(x), float(y)});
        ASSERT_FALSE(buttonPixels.empty());
        c.share();
        host.Frame(FRAME);
        ASSERT_TRUE(Share::instance->noticeRoot->activeSelf());
        Share::instance->noticeBack->raycastTarget = true;  // to find where it lies
        int covered = 0;
        // With the notice's back catching presses, a pixel that reached a button before and no
        // longer does lies under the notice.
        for (eng::Vector2 p : buttonPixels) covered += !IsButtonAt(p);
        // Share outlives the scene, so a flag left on would carry over into the next case.
        Share::instance->noticeBack->raycastTarget = false;
        EXPECT_EQ(covered, 0) << "button pixels under the notice";
    }
}

TEST_F(ShareTest, AStoreOrPolicyLinkThatNoBrowserOpensSaysSo) {
    struct Case {
        const char* what;
        const char* opener;
        bool notice;
    };
    // "false" and "true" are the standard commands that do nothing but exit with failure or
    // success, so no browser is needed.
    const Case cases[] = {
        {"the opener fails", "false", true},
        {"no opener at all", "/nonexistent/mirrowen-opener", true},
        {"the opener succeeds", "true", false},
    };
    OpenMenu();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Hides the notice of the previous case, which would otherwise end the wait at once.
        Share::instance->noticeRoot->SetActive(false);
        eng::Services::SetHeadless(false);
        eng::Services::SetOpener(c.opener);
        Setting::instance->Policy();
        // The opener is a real process: wait for it (bounded), frame by frame.
        for (int frame = 0; frame < 600 && !Share::instance->noticeRoot->activeSelf(); ++frame) {
            host.Frame(FRAME);
            // Silence can't be waited for, so the succeeding opener gets 32 frames with three
            // sleeps of 10 ms in which a wrong notice could appear. A failing one gets up to 600
            // frames, about 0.6 s of sleep, and ends as soon as the notice shows.
            if (!c.notice && frame > 30) break;
            // Headless frames pass much faster than real time, so without these sleeps the loop
            // could end before the process does.
            if (frame % 10 == 9) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_EQ(Share::instance->noticeRoot->activeSelf(), c.notice);
        if (c.notice) {
            EXPECT_EQ(Share::instance->notice->text(), "Couldn't open the link");
        }
    }
    eng::Services::SetOpener("");
    eng::Services::SetHeadless(true);
}

TEST(SharePictureNameTest, ATakenNameGetsTheNextNumber) {
    TempDataDir temp("share-names");
    const std::string stamp = "2026-12-25 10-00-00";
    EXPECT_EQ(Share::PicturePathFor("", stamp), "") << "no folder, no picture";
    const std::string first = Share::PicturePathFor(temp.root, stamp);
    EXPECT_EQ(first, temp.root + "/Mirrowen 2026-12-25 10-00-00.png");
    // The file has to exist for its name to count as taken. The first name carries no number, so
    // the next one is 2.
    std::ofstream(first) << "x";
    const std::string second = Share::PicturePathFor(temp.root, stamp);
    EXPECT_EQ(second, temp.root + "/Mirrowen 2026-12-25 10-00-00 (2).png");
    std::ofstream(second) << "x";
    EXPECT_EQ(Share::PicturePathFor(temp.root, stamp), temp.root + "/Mirrowen 2026-12-25 10-00-00 (3).png");
}

TEST(UserDirsTest, ThePicturesFolderComesFromTheUserDirsFileWhenItIsSound) {
    struct Case {
        const char* what;
        const char* text;
        const char* expected;
    };
    // The file's text and the home folder are passed in, so the result doesn't hang on the
    // machine's own settings. An empty answer means no folder, for which PicturePathFor gives no
    // path.
    const Case cases[] = {
        {"under home", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "/home/ann/Bilder"},
        {"absolute", "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"/data/pics\"\n", "/data/pics"},
        {"home itself means none", "XDG_PICTURES_DIR=\"$HOME/\"\n", ""},
        {"relative", "XDG_PICTURES_DIR=\"pics\"\n", ""},
        {"unquoted", "XDG_PICTURES_DIR=$HOME/Pictures\n", ""},
        {"other variables only", "XDG_MUSIC_DIR=\"$HOME/Music\"\n", ""},
        {"a commented line", "# XDG_PICTURES_DIR=\"/x\"\n", ""},
        {"$HOMEWORK is not $HOME", "XDG_PICTURES_DIR=\"$HOMEWORK/x\"\n", ""},
        {"embedded quote", "XDG_PICTURES_DIR=\"/a\"b\"\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(eng::UserDirs::PicturesFrom(c.text, "/home/ann"), c.expected);
    }
}

TEST_F(ShareTest, TheScreenshotReplacesAnOlderOneAndLeavesNoTemporaryFile) {
    OpenGame(8);
    // The stream below doesn't create folders, so the parent has to exist before the old file can
    // be planted.
    std::filesystem::create_directories(std::filesystem::path(Share::ImagePath()).parent_path());
    std::ofstream(Share::ImagePath()) << "an old picture";
    EXPECT_EQ(std::filesystem::path(Share::ImagePath()).filename(), "shared img.png");
    EXPECT_EQ(std::filesystem::path(Share::ImagePath()).parent_path(),
              std::filesystem::path(eng::Application::TemporaryCachePath()));
    Share::instance->ShareClick(true);
    // The planted text is no PNG, so a false here shows that ShareClick itself has not replaced it
    // yet.
    EXPECT_FALSE(ReadPngHeader(Share::ImagePath()).png) << "taken at the end of the frame";
    host.Frame(FRAME);
    EXPECT_TRUE(ReadPngHeader(Share::ImagePath()).png);
    EXPECT_TRUE(TemporaryFilesNextTo(Share::ImagePath()).empty());
}

TEST_F(ShareTest, TheGameOverScreenSharesTheLinkWithoutAPicture) {
    OpenGame(8);
    GameOver::instance->SetActive(true, false);
    Run(1.0f);
    GameOver::instance->ShareButton();
    host.Frame(FRAME);
    EXPECT_EQ(eng::Services::GetClipboardText(), "Mirrowen\n" + Data::LINK_SHARE());
    EXPECT_FALSE(std::filesystem::exists(Share::ImagePath()));
    // The notice may say something else; it just must not speak of a screenshot that was never
    // taken.
    EXPECT_EQ(Share::instance->notice->text().find("Screenshot"), std::string::npos);
}

TEST_F(ShareTest, TheShareObjectOutlivesTheSceneThatMadeIt) {
    OpenGame(8);
    Share* first = Share::instance.Get();
    ASSERT_NE(first, nullptr);
    OpenGame(10);
    OpenMenu();
    // The equal pointer shows that the first object survived two more scene loads, and the count
    // of one that those loads added no second.
    EXPECT_EQ(Share::instance.Get(), first);
    EXPECT_EQ(eng::World::FindObjectsOfType<Share>().size(), 1u);
}

}  // namespace
