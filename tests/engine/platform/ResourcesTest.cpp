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
        base = fs::temp_directory_path() / ("mirrowen-res-" + std::to_string(::getpid()));
        fs::remove_all(base);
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
    const eng::Sprite* a = eng::Resources::LoadSprite("Sprites/gem");
    EXPECT_FLOAT_EQ(a->width(), 0.84f);
    EXPECT_FLOAT_EQ(a->height(), 0.42f);
    EXPECT_EQ(eng::Resources::LoadSprite("Sprites/gem"), a) << "cached";
    eng::Resources::SetRoot((base / "b").string());
    EXPECT_FLOAT_EQ(eng::Resources::LoadSprite("Sprites/gem")->width(), 1.6f);
    const eng::Sprite* missing = eng::Resources::LoadSprite("Sprites/none");
    EXPECT_TRUE(missing->file.empty());
    EXPECT_EQ(missing->width(), 0);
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
