/*
 * Checks that a number laid out from separate glyphs looks like the same number rendered as one
 * block. The first test rebuilds the alpha from Fonts::Layout and compares it exactly with
 * Fonts::Render, and the second lists texts that Layout must refuse. GlyphPicture then draws a
 * scene both ways through the renderer and allows small differences where glyphs meet. The last
 * test swaps the font file for an empty one. Fonts::glyphRuns, the resource root and the log sink
 * outlive a test, so those that change them put them back.
 */
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Resources.h"
#include "engine/render/Fonts.h"
#include "engine/render/RenderTestSupport.h"
#include "engine/render/TextMesh.h"

namespace eng {
namespace {

// The alpha of a rendered block (white glyphs on transparent), row by row.
struct Alpha {
    int w = 0, h = 0;
    std::vector<uint8_t> a;
    // Row by row with no bounds check; callers keep x below w and y below h.
    uint8_t& at(int x, int y) { return a[static_cast<size_t>(y * w + x)]; }
};

Alpha AlphaOf(const TextKey& key) {
    Alpha out;
    SDL_Surface* s = Fonts::Render(key);
    // No surface gives a 0 x 0 block, which the callers' loops pass over.
    if (!s) return out;
    out.w = s->w;
    out.h = s->h;
    out.a.resize(static_cast<size_t>(s->w * s->h));
    for (int y = 0; y < s->h; ++y) {
        // Rows are stepped by pitch in bytes, since a surface may pad them beyond w * 4. Alpha is
        // the top byte of each 32-bit pixel.
        const auto* row =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) out.at(x, y) = static_cast<uint8_t>(row[x] >> 24);
    }
    return out;
}

// The glyphs' blocks put together as SDL_ttf puts glyphs together (their alpha or-ed).
Alpha Composed(const TextKey& key, const GlyphRun& run) {
    Alpha out;
    out.w = static_cast<int>(run.size.x);
    out.h = static_cast<int>(run.size.y);
    out.a.assign(static_cast<size_t>(out.w * out.h), 0);
    for (const GlyphRun::Glyph& g : run.glyphs) {
        // Copying the key keeps the size, weight and outline of the whole text; only the text
        // differs.
        TextKey gk = key;
        gk.text = g.text;
        Alpha ga = AlphaOf(gk);
        for (int y = 0; y < ga.h; ++y)
            for (int x = 0; x < ga.w; ++x) {
                const int tx = g.x + x, ty = g.y + y;
                // Empty pixels are skipped before the bounds check, so a glyph's block may
                // overhang the text's block as long as its ink doesn't.
                if (ga.at(x, y) == 0) continue;
                if (tx < 0 || ty < 0 || tx >= out.w || ty >= out.h) {
                    ADD_FAILURE() << "glyph '" << g.text << "' inks outside the block at " << tx << "," << ty;
                    return out;
                }
                out.at(tx, ty) |= ga.at(x, y);
            }
    }
    return out;
}

TEST(GlyphRunTest, NumbersLaidOutFromGlyphsMatchTheWholeTextPixelForPixel) {
    const std::vector<std::string> texts = {"0",   "7",    "10",  "1234567890", "+120", "-45",   "1,250",
                                            "3.5", "1:05", "#12", "99%",        "1/4",  "11111", "2024"};
    // 2 weights x 7 sizes x 5 outlines x 14 texts make 980 layouts, hence the trace that names the
    // failing one.
    for (bool bold : {true, false})
        for (int px : {9, 17, 23, 32, 40, 54, 97})
            for (int outline : {0, 1, 2, 3, 4}) {
                for (const std::string& text : texts) {
                    TextKey key{text, px, bold, outline};
                    SCOPED_TRACE(text + " at " + std::to_string(px) + " px, outline " +
                                 std::to_string(outline) + (bold ? ", bold" : ""));
                    GlyphRun run;
                    ASSERT_TRUE(Fonts::Layout(key, run));
                    // The texts are plain ASCII, so one glyph per byte is expected.
                    ASSERT_EQ(run.glyphs.size(), text.size());
                    Alpha whole = AlphaOf(key);
                    EXPECT_EQ(run.size.x, static_cast<float>(whole.w));
                    EXPECT_EQ(run.size.y, static_cast<float>(whole.h));
                    EXPECT_EQ(Fonts::Measure(key).x, run.size.x);
                    Alpha parts = Composed(key, run);
                    // The size mismatch has been reported above; comparing further would index the
                    // two alpha arrays differently or run past the shorter one.
                    if (parts.w != whole.w || parts.h != whole.h) continue;
                    int differing = 0;
                    for (size_t i = 0; i < whole.a.size(); ++i) differing += whole.a[i] != parts.a[i];
                    EXPECT_EQ(differing, 0);
                }
            }
}

TEST(GlyphRunTest, OtherTextsAreRenderedWhole) {
    GlyphRun run;
    // The last text is split in two literals because a hex escape takes every hex digit after it:
    // written together, the 1 would become part of the escape.
    for (const TextKey& key : {TextKey{"", 20}, TextKey{"SCORE", 20}, TextKey{"12 x", 20},
                               TextKey{"1\n2", 20}, TextKey{"12", 20, true, 0, 100},
                               TextKey{"\xc3\xa9"
                                       "1",
                                       20}})
        EXPECT_FALSE(Fonts::Layout(key, run)) << key.text;
    // A refused layout must leave the run untouched, so one run can serve all the texts.
    EXPECT_TRUE(run.glyphs.empty());
}

// Numbers drawn glyph by glyph against the same numbers drawn whole, through the compositor
// and through SDL's blitter, over a coloured ground: at fractional positions, with outlines,
// grown, and turned (drawn whole). Glyph blocks blend over each other where SDL_ttf ors their alpha, so the
// few pixels where two glyphs' edges meet may differ a little; nothing else may.
struct GlyphPicture : test::RenderFixture, ::testing::WithParamInterface<bool> {
    // The sizes must be set here, before the base SetUp builds the host, camera and renderer from
    // them. At 100 pixels per unit the view is 2.4 x 1.6 units.
    GlyphPicture() {
        W = 240;
        H = 160;
        fastCompositing = GetParam();
    }
    void TearDown() override {
        Fonts::glyphRuns = true;
        test::RenderFixture::TearDown();
    }
    TextMesh* Number(const std::string& text, Vector3 at, float size, float outline = 0) {
        GameObject* go = World::Create("number");
        go->transform()->SetPosition(at);
        auto* mesh = go->AddComponent<TextMesh>(text, size);
        mesh->outlineWidth = outline;
        mesh->outlineColor = Color::FromBytes(30, 20, 70);
        mesh->SetColor(Color::FromBytes(255, 185, 80));
        return mesh;
    }
    SurfacePtr Draw(bool glyphs) {
        Fonts::glyphRuns = glyphs;
        // Forced because the scene is the same for both pictures; without it the second call could
        // find nothing changed and keep the first one's pixels.
        renderer->ForceRedraw();
        renderer->Render();
        return renderer->CaptureSurface();
    }
};

TEST_P(GlyphPicture, NumbersDrawnFromGlyphsLookAsWhenDrawnWhole) {
    camera->backgroundColor = Color::FromBytes(40, 90, 160);
    // Off the half-pixel grid: there a block's own size can round a pixel either way.
    Number("1234567890", {-0.013f, 0.503f, 0}, 0.31f);
    Number("+120", {-0.6037f, 0.0521f, 0}, 0.4f, 0.032f);
    Number("1:05", {0.62f, 0.0f, 0}, 0.23f, 0.02f)->transform()->SetLocalEulerAngles({0, 0, 20});
    Number("99%", {0.0f, -0.5f, 0}, 0.3f, 0.024f)->transform()->SetLocalScale({1.37f, 1.37f, 1});
    SurfacePtr whole = Draw(false), glyphs = Draw(true);
    long differing = 0, far = 0, inked = 0;
    // The top left corner holds no text, so it stands for the background when inked pixels are
    // counted.
    const Pixel ground = ReadPixel(whole.get(), 0, 0);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const Pixel a = ReadPixel(whole.get(), x, y), b = ReadPixel(glyphs.get(), x, y);
            inked += !(a == ground);
            // The largest difference of the three colour channels. Up to 2 passes as rounding, and
            // more than 24 is not allowed anywhere.
            const int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
            differing += d > 2;
            far += d > 24;
        }
    EXPECT_GT(inked, 2000) << "the numbers show";
    // One inked pixel in 400 may differ: with 4000 inked, at most 10.
    EXPECT_LE(differing, inked / 400) << "of " << inked << " inked pixels";
    EXPECT_EQ(far, 0);
}

INSTANTIATE_TEST_SUITE_P(Paths, GlyphPicture, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Compositor" : "Blitter"; });

// The game's fonts from a private assets folder: a readable file serves, an empty one is
// reported once and draws nothing.
TEST(FontFileTest, AnUnreadableFontIsReportedOnceAndTextThenHasNoWidth) {
    const std::string saved = Resources::Root();
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("mw_fonts_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "Fonts");
    const std::filesystem::path font = dir / "Fonts" / "DejaVuSans-Bold.ttf";
    // Copied before the root changes, while FontFile still resolves to the real assets.
    std::filesystem::copy_file(Fonts::FontFile(true), font,
                               std::filesystem::copy_options::overwrite_existing);
    Resources::SetRoot(dir.string());
    Fonts::Clear();
    EXPECT_EQ(Fonts::FontFile(true), font.string());
    EXPECT_GT(Fonts::Measure({"12", 20}).x, 0);

    // The file stays in place with no content, so its path is still found and the failure comes
    // from reading it. Clearing afterwards drops the font loaded from the good copy.
    std::ofstream(font, std::ios::trunc).close();
    Fonts::Clear();
    int errors = 0;
    Log::SetSink([&](LogLevel level, const std::string& line) {
        errors += level == LogLevel::Error && line.find("cannot read") != std::string::npos;
    });
    EXPECT_EQ(Fonts::Measure({"12", 20}).x, 0);
    EXPECT_EQ(Fonts::Measure({"345", 20}).x, 0);
    GlyphRun run;
    EXPECT_FALSE(Fonts::Layout({"12", 20}, run));
    // The sink holds a reference to the local counter and must go before the test returns.
    Log::SetSink({});
    // Two measurements and one layout have hit the bad file by now, yet only one error may be
    // logged.
    EXPECT_EQ(errors, 1);

    Resources::SetRoot(saved);
    Fonts::Clear();
    // The error_code overload doesn't throw, so a failed cleanup can't fail the test.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

}  // namespace
}  // namespace eng
