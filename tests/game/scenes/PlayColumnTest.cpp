/*
 * Checks that the game keeps to a centred column in windows of very different shapes. One test
 * opens the whole scene for each window, projects texts, gear and tray squares to pixels and then
 * renders a picture to look at its corners. The other builds a bare Canvas and checks the column's
 * numbers. The box helpers turn a world centre and half sizes into a ScreenBox, which ExpectInside
 * compares with the window.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UI.h"
#include "game/scenes/GamePlayFixture.h"
#include "screens/GamePlayUI.h"

namespace {

// A rectangle on the screen, in pixels with the origin at the bottom-left.
struct ScreenBox {
    float x0, y0, x1, y1;
};

// Projecting two opposite corners is enough while the camera looks straight at the scene without
// roll, so that the box stays upright on screen.
ScreenBox WorldBox(eng::HeadlessHost& host, eng::Vector3 centre, float halfW, float halfH) {
    const eng::Vector2 a = host.WorldToScreen({centre.x - halfW, centre.y - halfH, centre.z});
    const eng::Vector2 b = host.WorldToScreen({centre.x + halfW, centre.y + halfH, centre.z});
    return {a.x, a.y, b.x, b.y};
}

void ExpectInside(const ScreenBox& box, int w, int h, const std::string& what) {
    EXPECT_GE(box.x0, 0) << what;
    EXPECT_GE(box.y0, 0) << what;
    EXPECT_LE(box.x1, w) << what;
    EXPECT_LE(box.y1, h) << what;
}

// A text mesh's extent: glyphs are about 0.6 of the font size wide.
ScreenBox TextBox(eng::HeadlessHost& host, const eng::TextMesh& text) {
    // 0.3 is half a glyph's width: "88888" at font size 1 reaches 1.5 units to either side of the
    // centre.
    const float halfW = 0.3f * text.fontSize * static_cast<float>(text.text().size());
    return WorldBox(host, text.transform()->position(), halfW, text.fontSize / 2);
}

struct Shape {
    int w, h;
};

TEST(PlayColumnTest, TheBarsScoresTheGearAndTheTrayStayInsideWideSquareAndTallWindows) {
    // Two windows wider than the 9:16 column, one of exactly that shape and one taller. The size
    // is given to the host's constructor, so each needs its own scene.
    for (Shape s : {Shape{1280, 720}, Shape{1080, 1050}, Shape{540, 960}, Shape{360, 800}}) {
        SCOPED_TRACE(std::to_string(s.w) + " x " + std::to_string(s.h));
        GamePlayFixture game(10, 1, GamePlayFixture::HELP_DONE, s.w, s.h);
        game.OpenTray();
        // A new game shows a short score, which would fit almost anywhere; five digits test the
        // room a long one needs.
        GamePlayUI::instance->txtScore->SetText("88888");
        GamePlayUI::instance->txtBest->SetText("88888");
        ExpectInside(TextBox(game.host, *GamePlayUI::instance->txtScore), s.w, s.h, "score");
        ExpectInside(TextBox(game.host, *GamePlayUI::instance->txtBest), s.w, s.h, "best score");
        eng::GameObject* gear = eng::World::Find("ButtonSetting");
        ASSERT_NE(gear, nullptr);
        ExpectInside(WorldBox(game.host, gear->transform()->position(), 0.4f, 0.4f), s.w, s.h, "gear");
        ASSERT_EQ(game.tray().size(), 3u);
        for (const Block* b : game.tray())
            for (const eng::Transform* square : b->trans)
                ExpectInside(WorldBox(game.host, square->position(), 0.15f, 0.15f), s.w, s.h, "tray");

        // The picture is whole: no pixel is left in the camera's clear colour, even beside the column.
        std::unique_ptr<eng::Renderer> renderer = eng::Renderer::Headless(s.w, s.h);
        ASSERT_NE(renderer, nullptr);
        renderer->Render();
        eng::SurfacePtr picture = renderer->CaptureSurface();
        const eng::Color clear = eng::Camera::main()->backgroundColor;
        // Channels run from 0 to 1. Adding 0.5 before the cast rounds instead of cutting off: 0.5
        // becomes 128, not 127.
        const eng::Pixel clearPixel{static_cast<uint8_t>(clear.r * 255 + 0.5f),
                                    static_cast<uint8_t>(clear.g * 255 + 0.5f),
                                    static_cast<uint8_t>(clear.b * 255 + 0.5f), 255};
        // In a wide window the corners lie outside the column, so a background that ended at the
        // column's edge would show the clear colour here.
        for (auto [x, y] : {std::pair{0, 0}, {s.w - 1, 0}, {0, s.h - 1}, {s.w - 1, s.h - 1}})
            EXPECT_NE(eng::ReadPixel(picture.get(), x, y), clearPixel) << "corner " << x << ", " << y;
    }
}

TEST(PlayColumnTest, TheUiIsLaidOutInACentredColumnWhileShadesCoverTheWholeWindow) {
    struct Case {
        int w, h;
        float columnX0, columnX1, height;
    };
    // Canvas units of the 720 x 1280 reference: a wide window adds room beside the column,
    // a tall one above and below it.
    for (Case c : {Case{1280, 720, 777.8f, 1497.8f, 1280}, Case{540, 960, 0, 720, 1280},
                   Case{360, 800, 0, 720, 1600}}) {
        // At 1280 x 720 the height sets the scale, 720 / 1280 = 0.5625. The canvas is then 2275.6
        // units wide, and half of what 720 leaves over is 777.8. At 360 x 800 the width sets it,
        // 0.5, which makes the height 1600.
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        eng::HeadlessHost host(1, c.w, c.h);
        eng::GameObject* go = eng::World::Create("Canvas");
        auto* canvas = go->AddComponent<eng::Canvas>();
        const eng::LocalRect column = canvas->ColumnRect();
        EXPECT_NEAR(column.x0, c.columnX0, 0.5f);
        EXPECT_NEAR(column.x1, c.columnX1, 0.5f);
        EXPECT_NEAR(column.height(), c.height, 0.5f);
        // Canvas units times the scale give the window's full width again, so the canvas itself is
        // not limited to the column.
        EXPECT_NEAR(canvas->CanvasSize().x * canvas->ScaleFactor(), c.w, 0.5f);

        eng::GameObject* child = eng::UI::CreateObject("Stretched", go->transform());
        eng::UI::RectOf(child)->Stretch();
        // A stretched child fills the column rather than the canvas: 720 units in the wide window,
        // not 2275.6.
        EXPECT_NEAR(eng::UI::RectOf(child)->Size().x, column.width(), 0.5f);
    }
}

}  // namespace
