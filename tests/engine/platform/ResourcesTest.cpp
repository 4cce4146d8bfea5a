/*
 * Checks how eng::Resources finds sprites and audio clips, using small asset folders written to a
 * temporary directory. Each test points the root at one of these folders, writes files there,
 * loads them by path without extension and compares sizes or addresses. The root and the loaded
 * assets are static state that outlives a test, so the fixture saves the root first and puts it
 * back at the end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/platform/Resources.h"

namespace {

namespace fs = std::filesystem;

class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved = eng::Resources::Root();
        // The process id keeps test processes running at the same time out of each other's files;
        // remove_all then clears what a former process with the same id may have left.
        base = fs::temp_directory_path() / ("mirrowen-res-" + std::to_string(::getpid()));
        fs::remove_all(base);
        // Both roots get the same layout, so one sprite path can name a different file in each.
        for (const char* root : {"a", "b"}) fs::create_directories(base / root / "Sprites");
    }
    void TearDown() override {
        eng::Resources::SetRoot(saved);
        fs::remove_all(base);
    }
    void WriteSvg(const char* root, const char* name, int w, int h) {
        std::ofstream(base / root / "Sprites" / (std::string(name) + ".svg"))
            << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << w << "\" height=\"" << h
            << "\" viewBox=\"0 0 " << w << " " << h << "\"></svg>";
    }
    std::string saved;
    fs::path base;
};

TEST_F(ResourcesTest, SpritesReadTheirSizeAndEachAssetsFolderKeepsItsOwn) {
    WriteSvg("a", "gem", 84, 42);
    WriteSvg("b", "gem", 160, 160);
    eng::Resources::SetRoot((base / "a").string());
    // Sizes are in world units of 100 pixels: 84 x 42 pixels give 0.84 x 0.42.
    const eng::Sprite* a = eng::Resources::LoadSprite("Sprites/gem");
    EXPECT_FLOAT_EQ(a->width(), 0.84f);
    EXPECT_FLOAT_EQ(a->height(), 0.42f);
    EXPECT_EQ(eng::Resources::LoadSprite("Sprites/gem"), a) << "cached";
    // The path is already loaded under root "a". Getting 1.6 (160 pixels) rather than 0.84 shows
    // that the cache tells the roots apart.
    eng::Resources::SetRoot((base / "b").string());
    EXPECT_FLOAT_EQ(eng::Resources::LoadSprite("Sprites/gem")->width(), 1.6f);
    // A missing sprite is still an object that can be read, with an empty file and no width, not a
    // null pointer as for a missing clip.
    const eng::Sprite* missing = eng::Resources::LoadSprite("Sprites/none");
    EXPECT_TRUE(missing->file.empty());
    EXPECT_EQ(missing->width(), 0);
}

TEST_F(ResourcesTest, AnSvgSpriteTakesItsSizeFromTheSvgTagOnly) {
    struct Case {
        const char* what;
        const char* text;
        float width, height;  // in pixels; 0 is unknown
    };
    const Case cases[] = {
        {"plain", R"(<svg width="84" height="42">)", 84, 42},
        {"units and decimals", R"(<svg height="7.5px" width="12px">)", 12, 7.5f},
        {"any white space before", "<svg\nwidth=\"10\"\theight=\"20\">", 10, 20},
        {"a longer name is another attribute",
         R"(<svg stroke-width="3" line-height="9" width="30" height="40">)", 30, 40},
        {"only a viewBox", R"(<svg viewBox="0 0 5 5">)", 0, 0},
        {"no number", R"(<svg width="" height="auto">)", 0, 0},
        {"sizes of an inner shape", R"(<svg><rect width="9" height="9"/></svg>)", 0, 0},
        {"after a prolog", R"(<?xml version="1.0"?><svg width="16" height="8">)", 16, 8},
    };
    eng::Resources::SetRoot((base / "a").string());
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs a name of its own (case0, case1 and so on): a repeated one would be
        // answered from the cache with the first case's size.
        const std::string name = "case" + std::to_string(n++);
        std::ofstream(base / "a" / "Sprites" / (name + ".svg")) << c.text;
        const eng::Sprite* s = eng::Resources::LoadSprite("Sprites/" + name);
        EXPECT_FLOAT_EQ(s->pixelWidth, c.width);
        EXPECT_FLOAT_EQ(s->pixelHeight, c.height);
    }
}

TEST_F(ResourcesTest, AClipMissingAtTheStartIsFoundAgainOnlyOnceAssetsArrive) {
    eng::Resources::SetRoot((base / "a").string());
    fs::create_directories(base / "a" / "Music");
    std::ofstream(base / "a" / "Music" / "here.ogg") << "OggS";
    EXPECT_EQ(eng::Resources::LoadAudioClip("Music/late-here"), nullptr);
    ASSERT_NE(eng::Resources::LoadAudioClip("Music/here"), nullptr);
    const eng::AudioClip* kept = eng::Resources::LoadAudioClip("Music/here");
    std::ofstream(base / "a" / "Music" / "late-here.ogg") << "OggS";
    EXPECT_EQ(eng::Resources::LoadAudioClip("Music/late-here"), nullptr) << "remembered as missing";
    // The counter belongs to the process and earlier tests may have raised it, so only the
    // difference is checked.
    const int arrivals = eng::Resources::Arrivals();
    eng::Resources::AssetsArrived();
    EXPECT_EQ(eng::Resources::Arrivals(), arrivals + 1);
    const eng::AudioClip* late = eng::Resources::LoadAudioClip("Music/late-here");
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(late->file, (base / "a" / "Music" / "late-here.ogg").string());
    EXPECT_EQ(eng::Resources::LoadAudioClip("Music/here"), kept) << "a clip found before keeps its address";
    EXPECT_EQ(eng::Resources::LoadAudioClip("Music/still-missing"), nullptr);
}

}  // namespace
