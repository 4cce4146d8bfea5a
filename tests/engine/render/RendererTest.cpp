/*
 * Draws small scenes and reads pixels back to pin down depth order, blending, poses, masks, text,
 * texture reuse, redraw skipping and the PNG files written by the screenshot and gallery calls.
 * Sprites are usually put into the world, changed through their transform or fields, and sampled
 * again, so a change has to show in the next sample. One test skips the world and hands the
 * renderer a frame of its own. Fixed pixel positions assume 100 pixels to a world unit, with the
 * origin at pixel (100, 100) and rows counted downwards.
 */
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>

#include "engine/host/Gallery.h"
#include "engine/host/SdlHost.h"
#include "engine/input/Screen.h"
#include "engine/render/RenderTestSupport.h"
#include "engine/render/TextMesh.h"

namespace eng::test {
namespace {

class RendererTest : public RenderFixture {};

// "First" and "second" are also the order of creation, so a full tie in z and sortingOrder is
// expected to go to the second sprite.
struct DepthCase {
    const char* what;
    float zFirst, zSecond;
    int orderFirst, orderSecond;
    bool firstOnTop;
};

TEST_F(RendererTest, NearerDepthDrawsOnTopAndTiesFallBackToSortingOrderThenCreation) {
    const DepthCase cases[] = {
        {"the smaller z is nearer, whatever the creation order", -1, 0, 0, 0, true},
        {"the larger z is farther", 1, 0, 0, 0, false},
        {"z wins over sortingOrder", -1, 0, 0, 5, true},
        {"equal z: the higher sortingOrder is on top", 0, 0, 3, 1, true},
        {"equal z and order: the later object is on top", 0, 0, 0, 0, false},
    };
    const Sprite* red = Square("#ff0000");
    const Sprite* blue = Square("#0000ff");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Red must be created before blue: the last case has nothing but creation order to decide
        // it.
        SpriteRenderer* first = Put(red, {0, 0, c.zFirst});
        SpriteRenderer* second = Put(blue, {0, 0, c.zSecond});
        first->sortingOrder = c.orderFirst;
        second->sortingOrder = c.orderSecond;
        Pixel p = SampleWorld(0, 0);
        EXPECT_TRUE(c.firstOnTop ? Near(p, 255, 0, 0) : Near(p, 0, 0, 255));
        // The pair has to be out of the world before the next case, whose sprites cover the same
        // point; one left over could hide them.
        World::Destroy(first->gameObject());
        World::Destroy(second->gameObject());
        World::Step(0.01f);
    }
}

TEST_F(RendererTest, TintAndAlphaBlendOverTheCameraBackground) {
    camera->backgroundColor = Color::FromBytes(0, 0, 200);
    EXPECT_TRUE(Near(Sample(5, 5), 0, 0, 200)) << "empty space shows the background colour";
    SpriteRenderer* sr = Put(Square("#ffffff"), {0, 0, 0});
    sr->SetColor({1, 0, 0, 0.5f});
    // Half of the red, 0.5 * 255 = 128, lies over half of the background's blue, 200 * 0.5 = 100.
    EXPECT_TRUE(Near(SampleWorld(0, 0), 128, 0, 100));
    sr->SetColor({0, 1, 0, 0});
    EXPECT_TRUE(Near(SampleWorld(0, 0), 0, 0, 200)) << "a fully transparent sprite leaves nothing";
}

struct TintCase {
    const char* what;
    float scale, rotationZ;
};

// The compositor tints through a copy: scaled, turned in one pass or turned once and blended.
TEST_F(RendererTest, ATintColoursASpriteHoweverItIsPosed) {
    camera->backgroundColor = Color::FromBytes(0, 0, 200);
    const TintCase cases[] = {
        {"at its texture's size", 1, 0}, {"scaled", 0.7f, 0},         {"turned, small", 0.6f, 30},
        {"turned, large", 1.5f, 30},     {"turned a quarter", 1, 90},
    };
    SpriteRenderer* sr = Put(Square("#ffffff"), {0, 0, 0});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sr->transform()->SetLocalScale({c.scale, c.scale, 1});
        sr->transform()->SetLocalEulerAngles({0, 0, c.rotationZ});
        sr->SetColor({1, 0.5f, 0.25f, 1});
        // The tint multiplies the white sprite: 0.5 * 255 gives 128 and 0.25 * 255 gives 64. At
        // full alpha none of the blue background may come through.
        EXPECT_TRUE(Near(SampleWorld(0, 0), 255, 128, 64, 3));
        sr->SetColor({0.2f, 1, 0.6f, 0.5f});
        // Tint and alpha both apply, then half the background is added. Red is 0.2 * 255 * 0.5 =
        // 26, green 255 * 0.5 = 128, and blue 0.6 * 255 * 0.5 + 200 * 0.5 = 177.
        EXPECT_TRUE(Near(SampleWorld(0, 0), 26, 128, 177, 3)) << "tinted and half transparent";
    }
}

// A long bar turned across the view, drawn row by row only where it is: all of it, and
// nothing beside it.
TEST_F(RendererTest, ALongTurnedBarIsDrawnFromEndToEnd) {
    SpriteRenderer* sr = Put(Square("#ffff00"), {0, 0, 0});
    // A square is one unit wide, so the bar reaches 0.9 from its centre lengthwise and 0.1 across.
    // The probes at 0.85 therefore lie just inside its ends.
    sr->transform()->SetLocalScale({1.8f, 0.2f, 1});
    sr->transform()->SetLocalEulerAngles({0, 0, 35});
    const float c = std::cos(35 * DEG2RAD), s = std::sin(35 * DEG2RAD);
    for (float along : {-0.85f, -0.5f, 0.0f, 0.5f, 0.85f}) {
        EXPECT_TRUE(Near(SampleWorld(along * c, along * s), 255, 255, 0)) << "on the bar at " << along;
        // (-s, c) is the direction across the bar, so this point is 0.2 from the centre line,
        // twice the bar's half thickness.
        EXPECT_TRUE(Near(SampleWorld(along * c - 0.2f * s, along * s + 0.2f * c), 0, 0, 0))
            << "beside the bar at " << along;
    }
}

// A turned draw leaves nothing behind on the texture it shares with the next draw.
TEST_F(RendererTest, ASpriteDrawnUprightAfterATurnedDrawOfItIsWhereItShouldBe) {
    // Fifty pixels make half a unit, so the edges are 0.25 from the centre: a probe at 0.2 is
    // inside and one at 0.3 is outside.
    const Sprite* small = MakeSprite("small", "<rect width=\"50\" height=\"50\" fill=\"#00ff00\"/>", 50, 50);
    Put(small, {-0.5f, 0, 0}, "turned")->transform()->SetLocalEulerAngles({0, 0, 30});
    // Being nearer, the upright sprite is drawn after the turned one, which is the order that
    // would expose a leftover turn.
    Put(small, {0.5f, 0, -1}, "upright");
    // The corner probe is chosen to notice a leftover turn. With 30 degrees still applied, the
    // point would lie 0.2 * cos 30 + 0.2 * sin 30 = 0.27 along the sprite's axis, beyond its 0.25
    // edge.
    EXPECT_TRUE(Near(SampleWorld(0.5f + 0.2f, 0.2f), 0, 255, 0)) << "inside its corner";
    EXPECT_TRUE(Near(SampleWorld(0.5f - 0.2f, -0.2f), 0, 255, 0)) << "inside the opposite corner";
    EXPECT_TRUE(Near(SampleWorld(0.5f + 0.3f, 0), 0, 0, 0)) << "right of it";
}

// A part of a texture is drawn by SDL's blitter, from a copy made of the compositor's pixels.
TEST_F(RendererTest, APartOfASpriteIsDrawnFromItsOwnTexturePixels) {
    const Sprite* split =
        MakeSprite("split",
                   "<rect width=\"50\" height=\"100\" fill=\"#ff0000\"/><rect x=\"50\" width=\"50\" "
                   "height=\"100\" fill=\"#0000ff\"/>");
    // The frame is filled by hand and passed straight to Draw, so the test controls which part of
    // the texture the item uses.
    Frame frame;
    frame.width = W;
    frame.height = H;
    DrawItem right;
    right.kind = DrawKind::Sprite;
    right.sprite = split;
    // Starting at u = 0.5 skips the red left half and leaves only blue to be stretched.
    right.u0 = 0.5f;
    right.SetRect(50, 50, 100, 100);
    frame.overlay.push_back(right);
    renderer->Draw(frame);
    const SurfacePtr shot = renderer->CaptureSurface();
    // The rectangle covers columns 50 to 149. Column 60 is near its left edge, where drawing the
    // whole texture would give red.
    EXPECT_TRUE(Near(ReadPixel(shot.get(), 60, 100), 0, 0, 255))
        << "the right half, stretched over the rectangle";
    EXPECT_TRUE(Near(ReadPixel(shot.get(), 140, 100), 0, 0, 255));
    EXPECT_TRUE(Near(ReadPixel(shot.get(), 40, 100), 0, 0, 0)) << "nothing outside it";
}

struct PoseCase {
    const char* what;
    Vector3 scale;
    float rotationZ;
    Vector2 probe;  // world point
    bool red;       // red half or blue half expected there
};

TEST_F(RendererTest, ScaleRotationAndNegativeScaleMoveTheSpritesHalves) {
    // Left half red, right half blue.
    const Sprite* split = MakeSprite(
        "split",
        "<rect width=\"50\" height=\"100\" fill=\"#ff0000\"/><rect x=\"50\" width=\"50\" height=\"100\" "
        "fill=\"#0000ff\"/>");
    // A quarter turn takes (x, y) to (-y, x), so the red half's centre at (-0.25, 0) moves to (0,
    // -0.25). At double scale the sprite reaches 1 unit from the centre, so the probe at -0.8 hits
    // it although the unscaled edge is at 0.5.
    const PoseCase cases[] = {
        {"as drawn", {1, 1, 1}, 0, {-0.25f, 0}, true},
        {"as drawn, right side", {1, 1, 1}, 0, {0.25f, 0}, false},
        {"mirrored by a negative x scale", {-1, 1, 1}, 0, {-0.25f, 0}, false},
        {"turned a quarter counter-clockwise: the left half is at the bottom",
         {1, 1, 1},
         90,
         {0, -0.25f},
         true},
        {"turned a quarter: the right half is at the top", {1, 1, 1}, 90, {0, 0.25f}, false},
        {"a negative y scale keeps the left half left", {1, -1, 1}, 0, {-0.25f, 0.3f}, true},
        {"scaled up twice: the left half reaches farther", {2, 2, 1}, 0, {-0.8f, 0}, true},
    };
    // One sprite serves all the cases, so each pass sets both scale and rotation and inherits
    // nothing from the pass before.
    SpriteRenderer* sr = Put(split, {0, 0, 0});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sr->transform()->SetLocalScale(c.scale);
        sr->transform()->SetLocalEulerAngles({0, 0, c.rotationZ});
        Pixel p = SampleWorld(c.probe.x, c.probe.y);
        EXPECT_TRUE(c.red ? Near(p, 255, 0, 0) : Near(p, 0, 0, 255));
    }
}

TEST_F(RendererTest, AParentsTransformCarriesItsChildren) {
    GameObject* parent = World::Create("board");
    parent->transform()->SetPosition({0.5f, 0.5f, 0});
    parent->transform()->SetLocalScale({0.5f, 0.5f, 1});
    // The cell sets no transform of its own; its place and its half size come wholly from the
    // board.
    GameObject* child = World::Create("cell", parent->transform());
    child->AddComponent<SpriteRenderer>(Square("#00ff00"));
    EXPECT_TRUE(Near(SampleWorld(0.5f, 0.5f), 0, 255, 0));
    // A distance of 0.35 lies between the scaled edge at 0.25 and the unscaled one at 0.5, so a
    // parent scale that was not applied would show green here.
    EXPECT_TRUE(Near(SampleWorld(0.5f, 0.5f + 0.35f), 0, 0, 0))
        << "half size: 0.25 above the centre is outside";
    parent->SetActive(false);
    EXPECT_TRUE(Near(SampleWorld(0.5f, 0.5f), 0, 0, 0)) << "an inactive parent hides its children";
}

TEST_F(RendererTest, AMaskedSpriteShowsOnlyWhereAnEnabledMaskCovers) {
    // A light streak covering the whole view, masked by one cell at the left.
    GameObject* lightGo = World::Create("light");
    lightGo->transform()->SetPosition({0, 0, -1});
    auto* light = lightGo->AddComponent<SpriteRenderer>(Square("#ffff00"));
    // The explicit size replaces the sprite's own one-unit size, so the light alone would cover
    // every point sampled below.
    light->size = {4, 4};
    light->maskInteraction = MaskInteraction::VisibleInsideMask;
    GameObject* cell = World::Create("cell");
    cell->transform()->SetPosition({-0.5f, 0, 0});
    // The mask covers x from -1 to 0 and y from -0.5 to 0.5. Its grey must not appear: inside it
    // the light's pure yellow is expected.
    auto* mask = cell->AddComponent<SpriteMask>(Square("#808080"));

    EXPECT_TRUE(Near(SampleWorld(-0.5f, 0), 255, 255, 0)) << "inside the mask";
    EXPECT_TRUE(Near(SampleWorld(0.5f, 0), 0, 0, 0)) << "outside the mask";
    EXPECT_TRUE(Near(SampleWorld(-0.5f, 0.8f), 0, 0, 0)) << "above the mask";

    mask->SetEnabled(false);
    // With no enabled mask, a sprite that is visible inside masks disappears; it does not fall
    // back to being drawn unmasked.
    EXPECT_TRUE(Near(SampleWorld(-0.5f, 0), 0, 0, 0)) << "a disabled mask lets nothing through";

    mask->SetEnabled(true);
    // The mask is enabled again first, so the same two points must now swap their results.
    light->maskInteraction = MaskInteraction::VisibleOutsideMask;
    EXPECT_TRUE(Near(SampleWorld(-0.5f, 0), 0, 0, 0));
    EXPECT_TRUE(Near(SampleWorld(0.5f, 0), 255, 255, 0));
}

TEST_F(RendererTest, MaskedSpritesKeepTheirPlaceInTheDepthOrder) {
    Put(Square("#0000ff"), {0, 0, 1}, "behind");
    auto* masked = Put(Square("#ff0000"), {0, 0, 0}, "masked");
    masked->maskInteraction = MaskInteraction::VisibleInsideMask;
    // The mask reaches only 0.25 from the centre, so red is expected at 0 and the blue behind it
    // at -0.4.
    World::Create("mask")->AddComponent<SpriteMask>(Square("#ffffff"))->size = {0.5f, 0.5f};
    // This sprite spans 0.3 to 0.5, outside the mask, and sets no mask interaction. It must show
    // in full, which proves that masking the sprite before it does not carry over.
    auto* front = Put(Square("#00ff00"), {0.4f, 0, -1}, "front");
    front->size = {0.2f, 0.2f};
    EXPECT_TRUE(Near(SampleWorld(0, 0), 255, 0, 0)) << "the masked sprite over the one behind it";
    EXPECT_TRUE(Near(SampleWorld(0.4f, 0), 0, 255, 0)) << "the nearer sprite over the masked one";
    EXPECT_TRUE(Near(SampleWorld(-0.4f, 0), 0, 0, 255)) << "outside the mask the sprite behind shows";
}

TEST_F(RendererTest, TextMeshDrawsGlyphsOnTheChosenSideOfItsObject) {
    GameObject* go = World::Create("score");
    auto* text = go->AddComponent<TextMesh>("8888", 0.6f);
    text->SetColor(Color::FromBytes(255, 255, 255));
    // Counts bright pixels, not columns, over x0 to x1 - 1 and rows 60 to 139. Each call renders
    // again, so a change of alignment made between calls is included.
    auto litColumns = [&](int x0, int x1) {
        renderer->Render();
        SurfacePtr s = renderer->CaptureSurface();
        int lit = 0;
        for (int x = x0; x < x1; ++x)
            for (int y = 60; y < 140; ++y) lit += ReadPixel(s.get(), x, y).r > 128;
        return lit;
    };
    EXPECT_GT(litColumns(60, 100), 0);
    EXPECT_GT(litColumns(100, 140), 0) << "centred: glyphs on both sides";
    text->alignment = TextAlign::Left;
    // The object sits at column 100. The range ends at column 98, and the one below starts at 101,
    // so a soft glyph edge at the boundary does not matter.
    EXPECT_EQ(litColumns(40, 99), 0) << "left-aligned text starts at the object";
    EXPECT_GT(litColumns(101, 160), 0);
}

TEST_F(RendererTest, SvgSpritesAreRasterisedOncePerSizeBucket) {
    SpriteRenderer* sr = Put(Square("#ff00ff"), {0, 0, 0});
    renderer->Render();
    // The counter is a running total, so later checks compare against this value.
    const long first = renderer->stats().rasterised;
    EXPECT_EQ(first, 1);
    renderer->Render();
    EXPECT_EQ(renderer->stats().rasterised, first) << "same size, same texture";
    // Size buckets come eight to a doubling, so 1.5 times is about 4.7 buckets up, too far to
    // share the first texture.
    sr->transform()->SetLocalScale({1.5f, 1.5f, 1});
    renderer->Render();
    EXPECT_EQ(renderer->stats().rasterised, first + 1) << "a larger size gets a crisp texture of its own";
    sr->transform()->SetLocalScale({1, 1, 1});
    renderer->Render();
    EXPECT_EQ(renderer->stats().rasterised, first + 1) << "the first size is still cached";
}

TEST_F(RendererTest, OnlyFramesThatChangeSomethingVisibleNeedDrawing) {
    SpriteRenderer* sr = Put(Square("#ffffff"), {0, 0, 0});
    renderer->Render();
    // Collect gathers the scene as it is now and NeedsDraw judges it against what was last drawn,
    // so Collect has to come before each question.
    renderer->Collect();
    EXPECT_FALSE(renderer->NeedsDraw()) << "nothing changed";

    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    // The changes build on each other in this order and are not undone: re-enabling counts as a
    // change only because the entry before it disabled the renderer.
    const Change changes[] = {
        {"a move",
         [&] {
             sr->transform()->SetPosition({0.1f, 0, 0});
         }},
        {"a colour",
         [&] {
             sr->SetColor({1, 0, 0, 1});
         }},
        {"a disabled renderer", [&] { sr->enabled = false; }},
        {"a re-enabled renderer", [&] { sr->enabled = true; }},
        {"a camera zoom", [&] { camera->orthographicSize = 2; }},
        {"a background colour", [&] { camera->backgroundColor = Color::White(); }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.what);
        c.apply();
        renderer->Collect();
        EXPECT_TRUE(renderer->NeedsDraw());
        // Drawing makes the changed scene the new point of comparison; without it the second check
        // would still see the same change.
        renderer->Draw();
        renderer->Collect();
        EXPECT_FALSE(renderer->NeedsDraw());
    }
    sr->transform()->SetPosition({50, 0, 0});
    // This render draws the sprite's departure from the view, which is a visible change. Only then
    // does the move from 50 to 60 test two positions that are both off screen.
    renderer->Render();
    sr->transform()->SetPosition({60, 0, 0});
    renderer->Collect();
    EXPECT_FALSE(renderer->NeedsDraw()) << "moves entirely off screen change nothing visible";
}

TEST_F(RendererTest, HeadlessScreenshotOfAKnownSceneHasTheScreenSizeAndItsColours) {
    // Three different channel values make a swap of red and blue in the written file show up.
    camera->backgroundColor = Color::FromBytes(10, 20, 30);
    Put(Square("#ff0000"), {-0.5f, 0.5f, 0});
    Put(Square("#00ff00"), {0.5f, -0.5f, 0});
    const std::string png = (dir_ / "shot.png").string();
    ASSERT_TRUE(RenderHeadlessScreenshot(png));
    SurfacePtr img(IMG_Load(png.c_str()));
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->w, W);
    EXPECT_EQ(img->h, H);
    // World y points up while rows count down, so the sprite at (-0.5, 0.5) is found at pixel (50,
    // 50).
    EXPECT_TRUE(Near(ReadPixel(img.get(), 50, 50), 255, 0, 0));
    EXPECT_TRUE(Near(ReadPixel(img.get(), 150, 150), 0, 255, 0));
    EXPECT_TRUE(Near(ReadPixel(img.get(), 150, 50), 10, 20, 30));
    EXPECT_EQ(ReadPixel(img.get(), 150, 50).a, 255) << "the screen is opaque";

    // The explicit size holds for this one picture; the check on Screen::width below makes sure it
    // does not stay in force afterwards.
    ASSERT_TRUE(RenderHeadlessScreenshot(png, 100, 50));
    SurfacePtr small(IMG_Load(png.c_str()));
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(small->w, 100);
    EXPECT_EQ(small->h, 50);
    EXPECT_EQ(Screen::width, W) << "the screen size is restored";

    ASSERT_TRUE(Renderer::Screenshot(png)) << "the game's screen capture works without a window";
    SurfacePtr again(IMG_Load(png.c_str()));
    ASSERT_NE(again, nullptr);
    // The file at this path was 100 pixels wide until now, so a width of W also shows that it was
    // written anew.
    EXPECT_EQ(again->w, W);
}

TEST_F(RendererTest, TheGalleryShowsEverySpriteOnAGridWithItsName) {
    // Making the sprites is enough for the gallery to list them; none is put into the world.
    Square("#ff0000");
    Square("#00ff00");
    MakeSprite("wide", "<rect width=\"300\" height=\"100\" fill=\"#0000ff\"/>", 300, 100);
    const std::string png = (dir_ / "gallery.png").string();
    ASSERT_TRUE(RenderGallery(png));
    SurfacePtr img(IMG_Load(png.c_str()));
    ASSERT_NE(img, nullptr);
    // The width is 12 + 200 + 12. The height is 12 + 200, then 26 rows of caption and 12 more, so
    // a picture's centre is at 12 + 100 = 112 within its cell.
    const int cellW = 224, cellH = 250;  // a 200-pixel picture, padding and a caption strip
    // The picture is eight cells wide even when only three are filled.
    EXPECT_EQ(img->w, 8 * cellW);
    EXPECT_EQ(img->h, cellH) << "three sprites fit in one row";
    // Sorted by name: square_00ff00..., square_ff0000..., wide...
    EXPECT_TRUE(Near(ReadPixel(img.get(), cellW / 2, 112), 0, 255, 0));
    EXPECT_TRUE(Near(ReadPixel(img.get(), cellW + cellW / 2, 112), 255, 0, 0));
    // The 300 by 100 sprite shrinks to 200 by about 67 pixels. Column 20 of the cell is 8 pixels
    // inside its left edge, so it is blue only if the sprite fills the width.
    EXPECT_TRUE(Near(ReadPixel(img.get(), 2 * cellW + 20, 112), 0, 0, 255))
        << "a wide sprite is fitted by its width";
    // Only the first cell's caption strip is counted. Its sprite is pure green, with no red, so
    // picture pixels could not pass the threshold.
    int lit = 0;
    for (int y = 212; y < 238; ++y)
        for (int x = 12; x < 212; ++x) lit += ReadPixel(img.get(), x, y).r > 200;
    EXPECT_GT(lit, 20) << "the name is written under the picture";
}

}  // namespace
}  // namespace eng::test
