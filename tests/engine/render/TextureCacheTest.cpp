/*
 * Checks that sprite sizes, turned and stretched copies and text pictures are made once, reused
 * while needed and let go afterwards, without changing what is drawn. Most tests move sprites in a
 * RenderFixture world, then read pixels and the renderer's counters; the others drive a
 * TextureCache directly, opening each frame with BeginFrame. Counters add up over a renderer's or
 * cache's life, so the order of draws within a test matters. Sample and SampleWorld render a frame
 * themselves, so each call also ages and fills the cache.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#if __has_include(<pixman.h>)
#include <pixman.h>
// Only tests that read pixman images themselves depend on this header. The other compositor tests
// ask SoftCompositor::Available() at run time and skip themselves.
#define MW_HAVE_PIXMAN_HEADER 1
#endif

#include "engine/render/Fonts.h"
#include "engine/render/RenderTestSupport.h"
#include "engine/render/SoftCompositor.h"
#include "engine/render/TextureCache.h"

namespace eng::test {
namespace {

// The cache as SDL's blitter uses it: every size bucket made as asked (the compositor
// shares sizes, see CompositorSizesTest). Large enough for rows of every kept size.
class TextureCacheTest : public RenderFixture {
protected:
    // Set in the constructor because SetUp reads these values to make the host, camera and
    // renderer. At 100 pixels a unit, 400 pixels show four world units a side.
    TextureCacheTest() {
        W = 400;
        H = 400;
        fastCompositing = false;
    }
};

// A software renderer on a surface, and a linearly filtered texture with every alpha from a
// surface of the given format.
struct SoftwareTarget {
    // The declaration order of the members matters: the renderer is built on the surface and the
    // texture by the renderer. The destructor body runs before the members go, so the texture is
    // freed first, then the renderer, and the surface last.
    static constexpr int SIDE = 300;
    SurfacePtr surface{SDL_CreateRGBSurfaceWithFormat(0, SIDE, SIDE, 32, SDL_PIXELFORMAT_ARGB8888)};
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface.get());
    TextureRef tex;

    explicit SoftwareTarget(Uint32 format) {
        SurfacePtr img(SDL_CreateRGBSurfaceWithFormat(0, 60, 90, 32, format));
        for (int y = 0; y < img->h; ++y)
            for (int x = 0; x < img->w; ++x) {
                // Each channel follows a different pattern, so a swapped channel or a shifted row
                // shows. The casts wrap at 256: at x = 59, y = 89 the alpha is 413 + 267 = 680,
                // stored as 168.
                Uint32 v = SDL_MapRGBA(img->format, static_cast<Uint8>(x * 4), static_cast<Uint8>(y * 3),
                                       static_cast<Uint8>(x ^ y), static_cast<Uint8>(x * 7 + y * 3));
                // The pitch is in bytes and may include padding, so it is divided by 4 to step
                // over 32-bit pixels instead of using the width.
                static_cast<Uint32*>(img->pixels)[y * img->pitch / 4 + x] = v;
            }
        tex = {SDL_CreateTextureFromSurface(r, img.get()), img->w, img->h};
        SDL_SetTextureBlendMode(tex.texture, SDL_BLENDMODE_BLEND);
        // As every texture the renderer makes (the default follows a process-wide hint).
        SDL_SetTextureScaleMode(tex.texture, SDL_ScaleModeLinear);
    }
    ~SoftwareTarget() {
        SDL_DestroyTexture(tex.texture);
        SDL_DestroyRenderer(r);
    }
    void Clear() {
        SDL_RenderSetClipRect(r, nullptr);
        SDL_SetRenderDrawColor(r, 30, 60, 90, 255);
        SDL_RenderClear(r);
    }
    // SDL keeps these factors on the texture, not on the renderer, so a copy needs them set again
    // before it is drawn in place of its source.
    void Mods(SDL_Texture* t, Uint8 c, Uint8 a) {
        SDL_SetTextureColorMod(t, c, c, c);
        SDL_SetTextureAlphaMod(t, a);
    }
    // The picture drawn in clipped tiles, as the partial redraw does.
    template <class Draw>
    std::vector<Pixel> InTiles(Draw draw) {
        // 37 does not divide 300, so the ninth tile in a row starts at 296 and runs past the edge.
        // The tiles do not overlap: although the draw runs 81 times, each pixel is blended once,
        // as in a single unclipped draw.
        Clear();
        for (int y = 0; y < SIDE; y += 37)
            for (int x = 0; x < SIDE; x += 37) {
                SDL_Rect tile{x, y, 37, 37};
                SDL_RenderSetClipRect(r, &tile);
                draw();
            }
        return Pixels();
    }
    std::vector<Pixel> Pixels() {
        // SDL may queue draw commands; presenting carries them out before the surface is read.
        SDL_RenderPresent(r);
        std::vector<Pixel> out;
        for (int y = 0; y < SIDE; ++y)
            for (int x = 0; x < SIDE; ++x) out.push_back(ReadPixel(surface.get(), x, y));
        return out;
    }
};

// One draw to reproduce through a copy. The turned test uses all of it; the stretched test cuts
// the rectangle to whole pixels and ignores the angle and the flip.
struct CopyCase {
    Uint32 format;
    SDL_FRect dst;
    double angle;
    int flip;
    Uint8 colorMod, alphaMod;
};

const CopyCase kCopyCases[] = {
    {SDL_PIXELFORMAT_ABGR8888, {50.3f, 60.7f, 48.2f, 200.6f}, -45, SDL_FLIP_NONE, 255, 255},
    {SDL_PIXELFORMAT_ABGR8888, {-30.6f, -80.2f, 48.2f, 200.6f}, -45, SDL_FLIP_NONE, 230, 200},
    {SDL_PIXELFORMAT_ABGR8888, {120, 100, 60, 90}, 30, SDL_FLIP_NONE, 255, 255},  // the texture's own size
    {SDL_PIXELFORMAT_ARGB8888, {200.9f, 10.1f, 33.3f, 120.4f}, 135, SDL_FLIP_HORIZONTAL, 255, 255},
    {SDL_PIXELFORMAT_ARGB8888, {40, 50, 61, 77}, 0, SDL_FLIP_VERTICAL, 255, 128},
    {SDL_PIXELFORMAT_ABGR8888, {-7, 250, 61, 77}, 0, SDL_FLIP_HORIZONTAL | SDL_FLIP_VERTICAL, 255, 255},
};

// Scale factors one size bucket apart (eight per octave).
float BucketScale(int k) {
    // Eight steps double the size: k = 1 gives about 1.09 and k = 8 gives 2.
    return std::pow(2.0f, static_cast<float>(k) / 8.0f);
}

TEST_F(TextureCacheTest, ASizeAnimationLeavesOnlyTheLastFewSizesBehind) {
    SpriteRenderer* sr = Put(Square("#ff00ff"), {0, 0, 0});
    // Six sizes more than the cache keeps for a sprite, one size a frame, so the earliest must
    // have been dropped by the end.
    const int steps = static_cast<int>(TextureCache::SIZES_PER_SPRITE) + 6;
    const float first = 0.1f;
    for (int k = 0; k < steps; ++k) {
        sr->transform()->SetLocalScale({first * BucketScale(k), first * BucketScale(k), 1});
        renderer->Render();
    }
    EXPECT_EQ(renderer->stats().rasterised, steps) << "every size was made once";
    // Each kept size may carry the copy stretched to where it was drawn.
    EXPECT_LE(renderer->stats().textures, static_cast<int>(2 * TextureCache::SIZES_PER_SPRITE));
    // Taken while the largest sizes are held; going back to the smallest one must not push the
    // total above this.
    const long held = renderer->stats().textureBytes;
    sr->transform()->SetLocalScale({first, first, 1});
    EXPECT_TRUE(Near(SampleWorld(0, 0), 255, 0, 255));
    EXPECT_EQ(renderer->stats().rasterised, steps + 1) << "the first size was let go and is made again";
    EXPECT_LE(renderer->stats().textureBytes, held);
}

// The compositor scales each draw exactly from a texture at least its size: a growing
// sprite is rasterised at one size bucket in two, each frame still shows it at its size,
// and shrinking back through the same sizes makes nothing new.
class CompositorSizesTest : public RenderFixture {};

TEST_F(CompositorSizesTest, AGrowingSpriteIsMadeAtEverySecondSizeAndDrawnAtEachSize) {
    if (!SoftCompositor::Available()) GTEST_SKIP() << "built without pixman";
    SpriteRenderer* sr = Put(Square("#ff00ff"), {0, 0, 0});
    const int steps = 8;
    // At scale 1 the square is one unit wide, so its edge lies at half the scale. The probes sit 3
    // pixels either side of it: for k = 0 the scale is 0.5, the edge is at 0.25 and the samples at
    // 0.22 and 0.28. A texture shown at its own size instead of the asked one would fail one of
    // them.
    auto showAt = [&](int k) {
        const float s = 0.5f * BucketScale(k);
        sr->transform()->SetLocalScale({s, s, 1});
        const float half = 0.5f * s;
        EXPECT_TRUE(Near(SampleWorld(half - 0.03f, 0), 255, 0, 255)) << "inside the edge at size " << k;
        EXPECT_TRUE(Near(SampleWorld(half + 0.03f, 0), 0, 0, 0)) << "outside the edge at size " << k;
    };
    for (int k = 0; k < steps; ++k) showAt(k);
    const long made = renderer->stats().rasterised;
    // Eight neighbouring sizes at one raster in two need four, or five when the run begins or ends
    // between two kept sizes: 8 / 2 + 1 = 5.
    EXPECT_LE(made, steps / 2 + 1);
    for (int k = steps - 1; k >= 0; --k) showAt(k);
    EXPECT_EQ(renderer->stats().rasterised, made);
}

// A sprite drawn at a size shows the same pixels whether or not a larger size of it was
// made before: what the first picture of a screen shows, a later one shows too.
TEST_F(CompositorSizesTest, ASpriteLooksTheSameWhicheverLargerSizesWereMadeBefore) {
    if (!SoftCompositor::Available()) GTEST_SKIP() << "built without pixman";
    // Black stripes 3 pixels wide, one every 6, make nearly every pixel depend on how the picture
    // was scaled; a plain square would differ at its edges only.
    std::string stripes;
    for (int x = 0; x < 100; x += 6)
        stripes += "<rect x=\"" + std::to_string(x) + "\" width=\"3\" height=\"100\"/>";
    // The offset of 0.013 units is 1.3 pixels, which keeps the sprite off the pixel grid.
    SpriteRenderer* sr =
        Put(MakeSprite("stripes", "<rect width=\"100\" height=\"100\" fill=\"#fff\"/>" + stripes),
            {0.013f, 0, 0});
    // One size bucket above the shown one, then the shown one (a growing effect settling).
    const float shown = 0.5f, larger = shown * BucketScale(1) * 1.05f;
    // 0.5 x 1.09 x 1.05 is about 0.57. This frame leaves a larger texture in the cache, which the
    // next, smaller draw could be tempted to use.
    sr->transform()->SetLocalScale({larger, larger, 1});
    renderer->Render();
    sr->transform()->SetLocalScale({shown, shown, 1});
    renderer->Render();
    const SurfacePtr after = renderer->CaptureSurface();
    // The sprites belong to the world and not to a renderer, so a second renderer draws the same
    // scene without having seen the larger size.
    std::unique_ptr<Renderer> fresh = Renderer::Headless(W, H);
    ASSERT_NE(fresh, nullptr);
    fresh->Render();
    const SurfacePtr only = fresh->CaptureSurface();
    ASSERT_TRUE(after && only);
    EXPECT_EQ(DifferingPixels(after.get(), only.get()), 0) << "pixels that depend on the sizes made before";
}

// An effect prepared at its full size grows to it from nothing: its sizes come from that
// raster, none from the file, and each looks as the file rasterised at that size.
class PreparedSpriteTest : public RenderFixture {
protected:
    // 240 pixels show 1.2 units each way from the centre, enough for the rings at scale 2, whose
    // outer edge is at 0.96.
    PreparedSpriteTest() { W = H = 240; }
    const Sprite* Rings() {
        std::string rings;
        // Discs are written from the largest to the smallest because SVG paints later shapes over
        // earlier ones. Radii divisible by 16 (48, 32, 16) are blue, the others (40, 24, 8)
        // orange.
        for (int r = 48; r > 0; r -= 8)
            rings += "<circle cx=\"50\" cy=\"50\" r=\"" + std::to_string(r) + "\" fill=\"" +
                     (r % 16 ? "#ff8000" : "#2040ff") + "\"/>";
        return MakeSprite("rings", rings);
    }
    // The rings, prepared `width` units wide for an owner of their own, at the centre.
    SpriteRenderer* PutPrepared(float width) {
        // The owner is a separate object from the sprite shown, so a test can end the preparation
        // while the sprite lives on. The owner member is null until this has run.
        owner = World::Create("effects");
        Renderer::Prepare(owner, Rings(), width);
        return Put(Rings(), {0, 0, 0});
    }
    GameObject* owner = nullptr;
};

TEST_F(PreparedSpriteTest, AGrowingEffectIsMadeFromItsPreparedSizeWithoutRasterising) {
    if (!SoftCompositor::Available()) GTEST_SKIP() << "built without pixman";
    SpriteRenderer* sr = PutPrepared(2.0f);
    // At scale 0 nothing can be seen, so the one raster counted after this frame comes from the
    // preparation and not from a draw.
    sr->transform()->SetLocalScale({0, 0, 1});
    renderer->Render();
    EXPECT_EQ(renderer->stats().rasterised, 1) << "made at its full size before it shows";
    // Each step grows by a tenth, slightly more than one size bucket (about 9%), so almost every
    // frame asks for a size not shown before.
    for (float scale = 0.05f; scale <= 2.0f; scale *= 1.1f) {
        sr->transform()->SetLocalScale({scale, scale, 1});
        const float edge = 0.48f * scale;  // the outer (blue) ring's radius; the centre is orange
        if (scale > 0.3f) {
            EXPECT_TRUE(Near(SampleWorld(0, 0), 255, 128, 0, 40)) << "centre at scale " << scale;
        }
        // The blue band is 0.08 x scale units wide, only 4 pixels at scale 0.5. Below that, a
        // sample 2 pixels inside the edge could mix with the orange beside it. The centre disc has
        // a radius of the same width, hence the limit of 0.3 above.
        if (scale > 0.5f) {
            EXPECT_TRUE(Near(SampleWorld(edge - 0.02f, 0), 32, 64, 255, 40))
                << "outer ring at scale " << scale;
        }
        EXPECT_TRUE(Near(SampleWorld(edge + 0.02f, 0), 0, 0, 0, 40)) << "outside at scale " << scale;
    }
    EXPECT_EQ(renderer->stats().rasterised, 1) << "no size came from the file";
    World::Destroy(owner);
}

#ifdef MW_HAVE_PIXMAN_HEADER
// Every smaller size made from a prepared raster holds the pixels the file gives at that size.
TEST_F(PreparedSpriteTest, ASizeMadeFromThePreparedRasterMatchesTheFileAtThatSize) {
    if (!SoftCompositor::Available()) GTEST_SKIP() << "built without pixman";
    const Sprite* rings = Rings();
    // Two caches on one renderer, so that each counts its own rasters: the first derives its sizes
    // from the prepared one, the second goes to the file.
    TextureCache prepared(renderer->sdl(), true), direct(renderer->sdl(), true);
    prepared.BeginFrame();
    direct.BeginFrame();
    // Bucket 8 is twice the sprite's own size, 200 pixels. The loop runs through the 24 buckets
    // below it, from 7 down to -16, which is a quarter of the own size or 25 pixels.
    prepared.Prepare(rings, 8);
    int compared = 0;
    for (int bucket = 7; bucket >= -16; --bucket) {
        SCOPED_TRACE(testing::Message() << "bucket " << bucket);
        const TextureRef a = prepared.ForSprite(rings, bucket), b = direct.ForSprite(rings, bucket);
        ASSERT_TRUE(a.image && b.image);
        // The file's loader rounds some sizes up by a pixel: those are not compared.
        ASSERT_LE(std::abs(a.w - b.w) + std::abs(a.h - b.h), 2);
        if (a.w != b.w || a.h != b.h) continue;
        ++compared;
        // Compared byte by byte, one byte for each channel. pixman gives the stride in bytes,
        // which suits these pointers, and images of equal width can share it.
        const auto* pa = reinterpret_cast<const uint8_t*>(pixman_image_get_data(a.image));
        const auto* pb = reinterpret_cast<const uint8_t*>(pixman_image_get_data(b.image));
        const int stride = pixman_image_get_stride(a.image);
        long sum = 0;
        for (int y = 0; y < a.h; ++y)
            for (int x = 0; x < a.w * 4; ++x) sum += std::abs(pa[y * stride + x] - pb[y * stride + x]);
        // Edges covered a little differently; a ring missing, shifted or scaled shows far more.
        EXPECT_LT(static_cast<double>(sum) / (4.0 * a.w * a.h), 5.0);
    }
    // Sizes that came out a pixel apart were skipped; at least 18 of the 24 must have been
    // compared, or the test would pass while checking little.
    EXPECT_GE(compared, 18);
    EXPECT_EQ(prepared.rasterised(), 1);
}
#endif

// A scene asks for many: its first frame does not make them all.
TEST_F(PreparedSpriteTest, SpritesAskedForTogetherAreMadeOneAFrame) {
    if (!SoftCompositor::Available()) GTEST_SKIP() << "built without pixman";
    GameObject* effects = World::Create("effects");
    const char* colours[] = {"#ff0000", "#00ff00", "#0000ff"};
    // None of these squares is placed in the world, so the rasters counted below come from the
    // requests alone.
    for (const char* c : colours) Renderer::Prepare(effects, Square(c), 1.0f);
    for (long frame = 1; frame <= 4; ++frame) {
        renderer->Render();
        // The count goes 1, 2, 3 and stays at 3: the fourth frame shows that nothing is made twice
        // once all requests are served.
        EXPECT_EQ(renderer->stats().rasterised, std::min(frame, 3L)) << "frame " << frame;
    }
    World::Destroy(effects);
}

TEST_F(PreparedSpriteTest, APreparedSizeStaysWhileItsOwnerLives) {
    if (!SoftCompositor::Available()) GTEST_SKIP() << "built without pixman";
    SpriteRenderer* sr = PutPrepared(1.0f);
    // An inactive sprite is not drawn, which leaves the owner as the only reason to keep its
    // texture.
    sr->gameObject()->SetActive(false);
    // Twice the eviction age, so a texture with no owner would be gone well before the end.
    const int frames = static_cast<int>(TextureCache::EVICT_AGE) * 2;
    auto idle = [&] {
        for (int k = 0; k < frames; ++k) renderer->Render();
    };
    idle();
    sr->gameObject()->SetActive(true);
    renderer->Render();
    EXPECT_EQ(renderer->stats().rasterised, 1) << "kept, unused, while its owner lives";
    World::Destroy(owner);
    // The world is stepped after the destroy and before the idle frames, which count on the owner
    // being gone.
    World::Step(0.01f);
    sr->gameObject()->SetActive(false);
    idle();
    sr->gameObject()->SetActive(true);
    renderer->Render();
    EXPECT_EQ(renderer->stats().rasterised, 2) << "let go with its owner, made again on use";
}

// A long turned streak prepared with its turn: neither its first sweep nor a later one turns
// it in its frame, it looks as one turned in the frame it shows, and the copy goes with its
// owner.
TEST_F(PreparedSpriteTest, APreparedTurnIsMadeBeforeTheFirstSweepAndKeptUntilItsOwnerGoes) {
    if (!SoftCompositor::Available()) GTEST_SKIP() << "built without pixman";
    const Sprite* bar = MakeSprite("bar", "<rect width=\"200\" height=\"20\" fill=\"#ffd040\"/>", 200, 20);
    // The view ends at 1.2 units and the bar reaches 1 unit from its centre, so at x = 6 it is
    // wholly out of sight.
    const Vector3 away{6, 0, 0};
    auto streak = [&] {
        SpriteRenderer* sr = Put(bar, away, "streak");
        sr->transform()->SetLocalEulerAngles({0, 0, 35});
        return sr;
    };
    // Crosses the view in steps of 0.3 units, then spends five frames out of sight. Run twice, it
    // shows that the turned copy is reused while moving and also survives the pause between two
    // sweeps.
    auto sweep = [&](SpriteRenderer* sr) {
        for (float x = -1.2f; x <= 1.2f; x += 0.3f) {
            sr->transform()->SetPosition({x, 0, 0});
            renderer->Render();
        }
        sr->transform()->SetPosition(away);
        for (int k = 0; k < 5; ++k) renderer->Render();
    };
    SpriteRenderer* first = streak();
    // The streak owns its own preparation, so destroying it later also releases the copy. It
    // already has its 35 degree turn at this point, and the frames that follow must make the copy
    // while it is still out of view.
    Renderer::Prepare(first->gameObject(), bar, bar->width(), true);
    for (int k = 0; k < 3; ++k) renderer->Render();
    EXPECT_EQ(renderer->stats().turnedCopies, 1) << "turned before it shows";
    EXPECT_EQ(renderer->stats().keptTurns, 1);
    sweep(first);
    sweep(first);
    EXPECT_EQ(renderer->stats().turnedCopies, 1) << "no sweep turned it in its frames";
    first->transform()->SetPosition({0, 0, 0});
    EXPECT_TRUE(Near(SampleWorld(0, 0), 255, 208, 64)) << "the kept copy is drawn";
    // Captured before the streak is destroyed, with the bar at the centre; the unprepared one is
    // later drawn at the same place, so the two pictures can be compared pixel for pixel.
    const SurfacePtr prepared = renderer->CaptureSurface();

    World::Destroy(first->gameObject());
    World::Step(0.01f);
    for (int k = 0; k < 3; ++k) renderer->Render();
    EXPECT_EQ(renderer->stats().keptTurns, 0) << "let go with its owner";
    SpriteRenderer* plain = streak();
    plain->transform()->SetPosition({0, 0, 0});
    renderer->Render();
    // The counter is a running total: one turn from the preparation and one for this streak, which
    // had no copy to use.
    EXPECT_EQ(renderer->stats().turnedCopies, 2) << "unprepared, it is turned in the frame it shows";
    const SurfacePtr direct = renderer->CaptureSurface();
    ASSERT_TRUE(prepared && direct);
    EXPECT_EQ(DifferingPixels(prepared.get(), direct.get()), 0)
        << "pixels that depend on the copy being prepared";
}

#ifdef MW_HAVE_PIXMAN_HEADER
// Whatever layout a decoder gives, the compositor gets the pixels, premultiplied.
TEST(CompositorImageTest, SurfacesOfEveryDecoderLayoutBecomePremultipliedImages) {
    if (!SoftCompositor::Available()) GTEST_SKIP() << "built without pixman";
    const Uint32 formats[] = {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_ABGR8888, SDL_PIXELFORMAT_RGBA32,
                              SDL_PIXELFORMAT_RGB24};
    for (Uint32 format : formats) {
        SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, format));
        if (SDL_BITSPERPIXEL(format) == 24) s.reset(SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 24, format));
        ASSERT_TRUE(s) << SDL_GetPixelFormatName(format);
        // SDL_FillRect stores the value as it is, without blending, so the surface holds colours
        // not yet multiplied by alpha.
        SDL_FillRect(s.get(), nullptr, SDL_MapRGBA(s->format, 200, 100, 50, 128));
        pixman_image_t* img = SoftCompositor::MakeImage(s.get());
        ASSERT_NE(img, nullptr) << SDL_GetPixelFormatName(format);
        // The surface has one colour throughout, so its first pixel stands for all. Alpha is in
        // the top byte and red in the next.
        const uint32_t p = *pixman_image_get_data(img);
        const uint32_t a = p >> 24;
        if (SDL_ISPIXELFORMAT_ALPHA(format)) {
            EXPECT_EQ(a, 128u) << SDL_GetPixelFormatName(format);
            // 200 x 128 / 255 is 100 in whole numbers; the tolerance of 1 allows for either way of
            // rounding.
            EXPECT_NEAR((p >> 16) & 255, 200 * 128 / 255, 1) << SDL_GetPixelFormatName(format);
        } else {
            // A layout without alpha has to come out opaque, with its colour left as it was.
            EXPECT_EQ(a, 255u) << SDL_GetPixelFormatName(format);
            EXPECT_EQ((p >> 16) & 255, 200u) << SDL_GetPixelFormatName(format);
        }
        SoftCompositor::FreeImage(img);
    }
}
#endif

TEST_F(TextureCacheTest, SizesDrawnInTheSameFrameAreAllKept) {
    const Sprite* s = Square("#00ffff");
    // Two sizes more than the cache keeps for a sprite, all needed in one frame: the limit must
    // not remove a size that the current frame still draws.
    const int n = static_cast<int>(TextureCache::SIZES_PER_SPRITE) + 2;
    // Rows of COLUMNS, half a unit apart, the largest size a little over a third of a unit.
    constexpr int COLUMNS = 7;
    // Fills rows from the top left: k = 0 is at (-1.6, 1.5), k = 6 at (1.4, 1.5), and k = 7 starts
    // the next row at (-1.6, 1.0).
    auto at = [](int k) { return Vector3{-1.6f + 0.5f * (k % COLUMNS), 1.5f - 0.5f * (k / COLUMNS), 0}; };
    for (int k = 0; k < n; ++k) {
        SpriteRenderer* sr = Put(s, at(k));
        sr->transform()->SetLocalScale({0.04f * BucketScale(k), 0.04f * BucketScale(k), 1});
    }
    renderer->Render();
    EXPECT_EQ(renderer->stats().rasterised, n);
    // One capture serves all the samples; calling SampleWorld for each would render more frames
    // before the second count.
    SurfacePtr shot = renderer->CaptureSurface();
    for (int k = 0; k < n; ++k) {
        const int x = static_cast<int>(W / 2 + at(k).x * 100), y = static_cast<int>(H / 2 - at(k).y * 100);
        EXPECT_TRUE(Near(ReadPixel(shot.get(), x, y), 0, 255, 255)) << "size " << k;
    }
    renderer->Render();
    EXPECT_EQ(renderer->stats().rasterised, n) << "the next frame still finds them all";
}

TEST(TextureCopyTest, ATurnedCopyGivesTheTurnedDrawsPixelsUnderAnyClip) {
    for (const CopyCase& c : kCopyCases) {
        SCOPED_TRACE(testing::Message() << "angle " << c.angle << " at " << c.dst.x << ", " << c.dst.y);
        SoftwareTarget t(c.format);
        t.Clear();
        t.Mods(t.tex.texture, c.colorMod, c.alphaMod);
        SDL_RenderCopyExF(t.r, t.tex.texture, nullptr, &c.dst, c.angle, nullptr,
                          static_cast<SDL_RendererFlip>(c.flip));
        const std::vector<Pixel> direct = t.Pixels();
        // Declared after the target, so the cache is destroyed first, while the SDL renderer it
        // was given still exists.
        TextureCache cache(t.r);
        cache.BeginFrame();
        CopyRef turned = cache.Turned(t.tex, 0, 0, t.tex.w, t.tex.h, c.dst.w, c.dst.h, c.angle, c.flip);
        ASSERT_TRUE(turned.tex);
        t.Mods(turned.tex.texture, c.colorMod, c.alphaMod);
        // The turned copy has its own bounds, and its x and y say where the unturned rectangle's
        // corner lies inside it. Taking them from the whole-pixel part of the destination (-30.6
        // becomes -30) places the copy, which is then drawn at its own size without scaling.
        const SDL_Rect at{static_cast<int>(c.dst.x) - turned.x, static_cast<int>(c.dst.y) - turned.y,
                          turned.tex.w, turned.tex.h};
        EXPECT_TRUE(t.InTiles([&] { SDL_RenderCopy(t.r, turned.tex.texture, nullptr, &at); }) == direct);
    }
}

TEST(TextureCopyTest, AStretchedCopyGivesTheScaledDrawsPixelsUnderAnyClip) {
    for (const CopyCase& c : kCopyCases) {
        // Cut toward zero to whole pixels: the second case, -30.6 and 48.2 wide, becomes -30 and
        // 48.
        const SDL_Rect dst{static_cast<int>(c.dst.x), static_cast<int>(c.dst.y), static_cast<int>(c.dst.w),
                           static_cast<int>(c.dst.h)};
        SCOPED_TRACE(testing::Message() << dst.w << " x " << dst.h << " at " << dst.x << ", " << dst.y);
        SoftwareTarget t(c.format);
        t.Clear();
        t.Mods(t.tex.texture, c.colorMod, c.alphaMod);
        SDL_RenderCopy(t.r, t.tex.texture, nullptr, &dst);
        const std::vector<Pixel> direct = t.Pixels();
        TextureCache cache(t.r);
        cache.BeginFrame();
        // Asked for at exactly the destination's size, so the tiled draw that follows has no
        // scaling left to do.
        TextureRef stretched = cache.Stretched(t.tex, 0, 0, t.tex.w, t.tex.h, dst.w, dst.h);
        ASSERT_TRUE(stretched);
        t.Mods(stretched.texture, c.colorMod, c.alphaMod);
        EXPECT_TRUE(t.InTiles([&] { SDL_RenderCopy(t.r, stretched.texture, nullptr, &dst); }) == direct);
    }
}

// Large sprites shown one after another: the oldest go, the latest stay.
TEST_F(TextureCacheTest, OverItsBudgetTheCacheLetsTheLeastRecentlyUsedGo) {
    TextureCache cache(renderer->sdl());
    const int bucket = 27;  // a 100-pixel sprite at about 1040 pixels: 4 MiB
    std::vector<const Sprite*> shown;
    // Twelve pictures of this size take about 49 MiB, which has to exceed the budget for the last
    // check to hold.
    for (int k = 0; k < 12; ++k) {
        // The decimal numbers 100000 to 100011 also read as hex colours, so each round gets a
        // square with its own name and its own cache entry.
        shown.push_back(Square("#" + std::to_string(100000 + k)));
        cache.BeginFrame();
        ASSERT_TRUE(cache.ForSprite(shown.back(), bucket));
        cache.EndFrame();
        EXPECT_LE(cache.bytes(), TextureCache::BUDGET_BYTES) << "frame " << k;
        // The newest picture and the one before it must both survive, so the cache may not get
        // under its budget by keeping just the current one.
        EXPECT_TRUE(cache.Has(shown.back(), bucket) && (k == 0 || cache.Has(shown[k - 1], bucket)))
            << "frame " << k;
    }
    EXPECT_FALSE(cache.Has(shown[0], bucket));
}

// A counting score shows a new number every frame; a label stays the same.
TEST_F(TextureCacheTest, ACountingScoreLeavesOnlyItsLastNumbersAndTheSteadyLabelStays) {
    TextureCache cache(renderer->sdl());
    auto text = [](const std::string& s) {
        TextKey k;
        k.text = s;
        k.px = 20;
        return k;
    };
    // Three times the limit, so most numbers have to be dropped along the way, while the label,
    // used in every frame, must never be among them.
    const int frames = static_cast<int>(TextureCache::TEXTS_KEPT) * 3;
    for (int k = 0; k < frames; ++k) {
        cache.BeginFrame();
        ASSERT_TRUE(cache.ForText(text("BEST")));
        ASSERT_TRUE(cache.ForText(text(std::to_string(k))));
        cache.EndFrame();
        ASSERT_LE(cache.count(), TextureCache::TEXTS_KEPT) << "frame " << k;
    }
    EXPECT_EQ(cache.textTextures(), frames + 1) << "the label was made once";
    cache.BeginFrame();
    cache.ForText(text(std::to_string(frames - 1)));
    // The label takes one of the places kept, which leaves TEXTS_KEPT - 1 numbers. The last is
    // frames - 1, so the oldest still held is frames - TEXTS_KEPT + 1.
    cache.ForText(text(std::to_string(frames - TextureCache::TEXTS_KEPT + 1)));
    EXPECT_EQ(cache.textTextures(), frames + 1) << "the last numbers are still there";
    cache.ForText(text("0"));
    EXPECT_EQ(cache.textTextures(), frames + 2) << "the first number was let go";
}

bool SamePicture(const TextureRef& a, const TextureRef& b) {
    // Compares the handles and not the pixels: the question is whether the cache gave out the same
    // entry.
    return a.texture == b.texture && a.image == b.image;
}

TEST_F(TextureCacheTest, TextsThatDifferInOneLookGetTheirOwnPicture) {
    TextureCache cache(renderer->sdl());
    TextKey base;
    base.text = "Best 1234\nScore";
    base.px = 22;
    base.bold = true;
    struct Case {
        const char* what;
        TextKey key;
    };
    // Each case starts as a copy of the base key and then changes one field, so a field left out
    // of the cache's comparison makes exactly its own case fail.
    std::vector<Case> cases(6, Case{"", base});
    cases[0].what = "plain";
    cases[0].key.bold = false;
    cases[1].what = "outlined";
    cases[1].key.outline = 2;
    cases[2].what = "wrapped";
    cases[2].key.wrap = 60;
    cases[3].what = "centred";
    cases[3].key.align = TextAlign::Center;
    cases[4].what = "larger";
    cases[4].key.px = 23;
    cases[5].what = "other text";
    cases[5].key.text = "Best 1235\nScore";
    cache.BeginFrame();
    const TextureRef first = cache.ForText(base);
    ASSERT_TRUE(first);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const long made = cache.textTextures();
        const TextureRef other = cache.ForText(c.key);
        ASSERT_TRUE(other);
        EXPECT_EQ(cache.textTextures(), made + 1);
        EXPECT_FALSE(SamePicture(other, first));
        EXPECT_TRUE(SamePicture(cache.ForText(base), first)) << "the first is kept as it was";
    }
    // Six variants and the base make seven; asking for the base again after each variant added
    // nothing.
    EXPECT_EQ(cache.textTextures(), static_cast<long>(cases.size()) + 1);
}

TEST_F(TextureCacheTest, ATextBlocksPixelsComeBackAfterTheyWereReleased) {
    TextKey key;
    key.text = "Score 42";
    key.px = 24;
    SDL_Surface* first = Fonts::Render(key);
    ASSERT_NE(first, nullptr);
    // The size is copied now because the surface may not be used after Release.
    const int w = first->w, h = first->h;
    Fonts::Release(key);
    Vector2 size = Fonts::Measure(key);
    EXPECT_EQ(size.x, static_cast<float>(w)) << "the size stays known without the pixels";
    EXPECT_EQ(size.y, static_cast<float>(h));
    SDL_Surface* again = Fonts::Render(key);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->w, w);
    EXPECT_EQ(again->h, h);
    // Counts pixels more than half opaque. A blank surface of the right size would pass the checks
    // above but not this one.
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
