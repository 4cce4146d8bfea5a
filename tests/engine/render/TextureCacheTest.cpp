#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Fonts.h"
#include "engine/render/RenderTestSupport.h"
#include "engine/render/TextureCache.h"

namespace eng::test {
namespace {

class TextureCacheTest : public RenderFixture {};

// Scale factors one size bucket apart (eight per octave).
float BucketScale(int k) {
    return std::pow(2.0f, static_cast<float>(k) / 8.0f);
}

TEST_F(TextureCacheTest, ASizeAnimationLeavesOnlyTheLastFewSizesBehind) {
    SpriteRenderer* sr = Put(Square("#ff00ff"), {0, 0, 0});
    const int steps = 12;
    for (int k = 0; k < steps; ++k) {
        sr->transform()->SetLocalScale({BucketScale(k), BucketScale(k), 1});
        renderer->Render();
    }
    EXPECT_EQ(renderer->stats().rasterised, steps) << "every size was made once";
    // Each kept size may carry the copy stretched to where it was drawn.
    EXPECT_LE(renderer->stats().textures, static_cast<int>(2 * TextureCache::SIZES_PER_SPRITE));
    const long held = renderer->stats().textureBytes;
    sr->transform()->SetLocalScale({1, 1, 1});
    EXPECT_TRUE(Near(SampleWorld(0, 0), 255, 0, 255));
    EXPECT_EQ(renderer->stats().rasterised, steps + 1) << "the first size was let go and is made again";
    EXPECT_LE(renderer->stats().textureBytes, held);
}

TEST_F(TextureCacheTest, SizesDrawnInTheSameFrameAreAllKept) {
    const Sprite* s = Square("#00ffff");
    const int n = static_cast<int>(TextureCache::SIZES_PER_SPRITE) + 2;
    for (int k = 0; k < n; ++k) {
        SpriteRenderer* sr = Put(s, {-0.8f + 0.35f * static_cast<float>(k), 0, 0});
        sr->transform()->SetLocalScale({0.2f * BucketScale(k), 0.2f * BucketScale(k), 1});
    }
    renderer->Render();
    EXPECT_EQ(renderer->stats().rasterised, n);
    SurfacePtr shot = renderer->CaptureSurface();
    for (int k = 0; k < n; ++k) {
        int x = static_cast<int>(W / 2 + (-0.8f + 0.35f * static_cast<float>(k)) * 100);
        EXPECT_TRUE(Near(ReadPixel(shot.get(), x, H / 2), 0, 255, 255)) << "size " << k;
    }
    renderer->Render();
    EXPECT_EQ(renderer->stats().rasterised, n) << "the next frame still finds them all";
}

TEST_F(TextureCacheTest, ATextBlocksPixelsComeBackAfterTheyWereReleased) {
    TextKey key;
    key.text = "Score 42";
    key.px = 24;
    SDL_Surface* first = Fonts::Render(key);
    ASSERT_NE(first, nullptr);
    const int w = first->w, h = first->h;
    Fonts::Release(key);
    Vector2 size = Fonts::Measure(key);
    EXPECT_EQ(size.x, static_cast<float>(w)) << "the size stays known without the pixels";
    EXPECT_EQ(size.y, static_cast<float>(h));
    SDL_Surface* again = Fonts::Render(key);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->w, w);
    EXPECT_EQ(again->h, h);
    int lit = 0;
    for (int y = 0; y < again->h; ++y)
        for (int x = 0; x < again->w; ++x) lit += ReadPixel(again, x, y).a > 128;
    EXPECT_GT(lit, 20) << "the glyphs are drawn again";
    TextKey unknown = key;
    unknown.text = "never rendered";
    Fonts::Release(unknown);  // harmless
}

}  // namespace
}  // namespace eng::test
