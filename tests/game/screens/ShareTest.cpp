#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/input/Screen.h"
#include "engine/platform/FileIO.h"
#include "game/screens/ScreensFixture.h"
#include "screens/GameOver.h"
#include "screens/HighScore.h"
#include "screens/Share.h"
#include "support/TemporaryFiles.h"

namespace {

struct PngHeader {
    bool png = false;
    uint32_t width = 0, height = 0;
    int colourType = -1, bitDepth = -1;
};

uint32_t BigEndian(const std::string& s, size_t at) {
    return (uint32_t(uint8_t(s[at])) << 24) | (uint32_t(uint8_t(s[at + 1])) << 16) |
           (uint32_t(uint8_t(s[at + 2])) << 8) | uint32_t(uint8_t(s[at + 3]));
}

PngHeader ReadPngHeader(const std::string& path) {
    std::string bytes;
    PngHeader h;
    if (!eng::ReadFile(path, bytes) || bytes.size() < 33) return h;
    h.png = bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0 && bytes.compare(12, 4, "IHDR") == 0;
    h.width = BigEndian(bytes, 16);
    h.height = BigEndian(bytes, 20);
    h.bitDepth = uint8_t(bytes[24]);
    h.colourType = uint8_t(bytes[25]);
    return h;
}

class ShareTest : public ScreensFixture {};

TEST_F(ShareTest, SharingFromTheCelebrationSavesAScreenshotOfTheWindowsSize) {
    struct Case {
        int width, height;
    };
    OpenGame(8);
    GameOver::instance->SetActive(true, false);
    HighScore::instance->SetActive(true);
    Run(4.5f);
    for (Case c : {Case{540, 960}, Case{320, 568}, Case{600, 800}}) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        eng::Screen::SetSize(c.width, c.height);
        host.Frame(FRAME);
        eng::Services::SetClipboardText("");
        std::filesystem::remove(Share::ImagePath());
        Tap(HighScore::instance->buttonShare);
        host.Frame(FRAME);
        const PngHeader h = ReadPngHeader(Share::ImagePath());
        ASSERT_TRUE(h.png) << Share::ImagePath();
        EXPECT_EQ(h.width, uint32_t(c.width));
        EXPECT_EQ(h.height, uint32_t(c.height));
        EXPECT_EQ(h.colourType, 2) << "24-bit RGB";
        EXPECT_EQ(h.bitDepth, 8);
        EXPECT_EQ(eng::Services::GetClipboardText(), "Mirrowen\n" + Data::LINK_SHARE());
        EXPECT_NE(Share::instance->notice->text().find(Share::ImagePath()), std::string::npos)
            << "the notice names the file: " << Share::instance->notice->text();
    }
}

TEST_F(ShareTest, TheScreenshotReplacesAnOlderOneAndLeavesNoTemporaryFile) {
    OpenGame(8);
    std::filesystem::create_directories(std::filesystem::path(Share::ImagePath()).parent_path());
    std::ofstream(Share::ImagePath()) << "an old picture";
    EXPECT_EQ(std::filesystem::path(Share::ImagePath()).filename(), "shared img.png");
    EXPECT_EQ(std::filesystem::path(Share::ImagePath()).parent_path(),
              std::filesystem::path(eng::Application::TemporaryCachePath()));
    Share::instance->ShareClick(true);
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
    EXPECT_EQ(Share::instance->notice->text().find("Screenshot"), std::string::npos);
}

TEST_F(ShareTest, TheShareObjectOutlivesTheSceneThatMadeIt) {
    OpenGame(8);
    Share* first = Share::instance.Get();
    ASSERT_NE(first, nullptr);
    OpenGame(10);
    OpenMenu();
    EXPECT_EQ(Share::instance.Get(), first);
    EXPECT_EQ(eng::World::FindObjectsOfType<Share>().size(), 1u);
}

}  // namespace
