/*
 * Compares two renderers over one world: the fixture's own, which redraws only what changed, and a
 * second one forced to redraw everything. ExpectSamePixels draws with both, requires equal pixels
 * and returns the share of the target that the partial frame touched. The main test runs a list of
 * scene changes through it, each on top of the last. The other tests use Collect and NeedsDraw to
 * check when no drawing is needed at all.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/render/RenderTestSupport.h"
#include "engine/render/TextMesh.h"

namespace eng::test {
namespace {

// Redrawing only what changed must leave exactly the pixels a full redraw gives. The scene
// has what the game draws: scaled, rotated, sheared and translucent sprites, text, a sprite
// seen inside soft masks and one outside them.
class PartialRedrawTest : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        full = Renderer::Headless(W, H);
        camera->backgroundColor = Color::FromBytes(10, 20, 30);
        const Sprite* shade = MakeSprite(
            "shade",
            "<defs><linearGradient id=\"g\" x1=\"0\" y1=\"0\" x2=\"1\" y2=\"1\"><stop offset=\"0\" "
            "stop-color=\"#ff2040\"/><stop offset=\"1\" stop-color=\"#20a0ff\" "
            "stop-opacity=\"0.4\"/></linearGradient></defs><rect width=\"100\" height=\"100\" "
            "fill=\"url(#g)\"/>");
        const Sprite* disc = MakeSprite("disc", "<circle cx=\"50\" cy=\"50\" r=\"45\" fill=\"#ffffff\"/>");
        board = Put(shade, {0, 0, 1}, "board");
        board->transform()->SetLocalScale({1.37f, 1.37f, 1});
        for (int i = 0; i < 9; ++i) {
            // Cells run left to right and then bottom to top: i = 0 is at (-0.5, -0.5), 4 at the
            // centre and 8 at (0.5, 0.5).
            SpriteRenderer* c = Put(Square(i % 2 ? "#40c040" : "#c0c040"),
                                    {-0.5f + 0.5f * (i % 3), -0.5f + 0.5f * (i / 3), 0});
            c->size = {0.33f, 0.33f};
            if (i == 4) c->SetColor({1, 1, 1, 0.6f});
            cells.push_back(c);
            // The mask sits on the cell's own object, so it moves with the cell and is destroyed
            // with it.
            masks.push_back(c->gameObject()->AddComponent<SpriteMask>(disc));
            masks.back()->size = {0.4f, 0.4f};
            // Only the masks of cells 0 and 4 start enabled; the rest exist so that tests can
            // switch them on.
            masks.back()->SetEnabled(i == 0 || i == 4);
        }
        turned = Put(shade, {0.55f, -0.6f, -0.5f}, "turned");
        turned->transform()->SetLocalScale({0.5f, 0.5f, 1});
        turned->transform()->SetLocalEulerAngles({0, 0, 30});
        // A rotated child under a parent scaled unevenly ends up with axes that are no longer at
        // right angles, which is how the sheared sprite gets its shape.
        GameObject* squash = World::Create("squash");
        squash->transform()->SetPosition({-0.6f, -0.7f, -0.5f});
        squash->transform()->SetLocalScale({1, 0.4f, 1});
        sheared = Put(shade, {-0.6f, -0.7f, -0.5f}, "sheared");
        sheared->transform()->SetParent(squash->transform(), true);
        sheared->transform()->SetLocalEulerAngles({0, 0, 30});
        sheared->transform()->SetLocalScale({0.5f, 0.5f, 1});
        streak = Put(shade, {-0.6f, 0.6f, -1}, "streak");
        streak->size = {2, 0.4f};
        streak->transform()->SetLocalEulerAngles({0, 0, -45});
        streak->maskInteraction = MaskInteraction::VisibleInsideMask;
        outside = Put(Square("#ffffff"), {0.3f, 0.2f, -1}, "outside");
        outside->size = {0.4f, 0.2f};
        outside->maskInteraction = MaskInteraction::VisibleOutsideMask;
        GameObject* label = World::Create("label");
        label->transform()->SetPosition({-0.55f, 0.8f, -2});
        text = label->AddComponent<TextMesh>("12", 0.3f);
    }
    void TearDown() override {
        // Released before the base tears down the host, in the same order the base uses for its
        // own renderer.
        full.reset();
        RenderFixture::TearDown();
    }

    // Draws the change both ways; returns the share of the target the partial frame redrew.
    double ExpectSamePixels() {
        // Only this renderer may work from its previous picture. The other is forced each time, so
        // its pixels never depend on what it drew before.
        renderer->Render();
        full->ForceRedraw();
        full->Render();
        SurfacePtr a = renderer->CaptureSurface(), b = full->CaptureSurface();
        long differing = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) differing += !(ReadPixel(a.get(), x, y) == ReadPixel(b.get(), x, y));
        EXPECT_EQ(differing, 0);
        // The share is taken from the partial renderer: 4000 redrawn pixels of 200 x 200 give 0.1.
        return static_cast<double>(renderer->stats().dirtyPixels) / (W * H);
    }

    std::unique_ptr<Renderer> full;
    SpriteRenderer *board = nullptr, *turned = nullptr, *sheared = nullptr, *streak = nullptr,
                   *outside = nullptr;
    std::vector<SpriteRenderer*> cells;
    std::vector<SpriteMask*> masks;
    TextMesh* text = nullptr;
};

struct Step {
    const char* what;
    std::function<void()> apply;
    bool small;  // redraws well under half of the target
};

TEST_F(PartialRedrawTest, RedrawingOnlyWhatChangedGivesTheFullRedrawsPixels) {
    // Brings both renderers to the starting scene, so that the first step has an earlier picture
    // to build on. The share is ignored here.
    ExpectSamePixels();
    const Step steps[] = {
        {"the masked sweep moves",
         [&] {
             streak->transform()->SetPosition({-0.5f, 0.5f, -1});
         },
         true},
        {"it moves on",
         [&] {
             streak->transform()->SetPosition({-0.4f, 0.4f, -1});
         },
         true},
        {"a cell is recoloured",
         [&] {
             cells[2]->SetColor({0.2f, 0.4f, 1, 0.8f});
         },
         true},
        {"a mask is switched on", [&] { masks[8]->SetEnabled(true); }, true},
        {"a mask is switched off", [&] { masks[0]->SetEnabled(false); }, true},
        {"a sprite appears among the cells",
         [&] {
             Put(Square("#ff00ff"), {0.25f, 0.25f, 0}, "new")->size = {0.2f, 0.2f};
         },
         true},
        {"a cell is destroyed",
         [&] {
             // The cell's mask goes with it, so cells[6] and masks[6] must not be used in later
             // steps.
             World::Destroy(cells[6]->gameObject());
             host_->Frame();
         },
         true},
        {"the turned sprite turns",
         [&] {
             turned->transform()->SetLocalEulerAngles({0, 0, 40});
         },
         true},
        {"the sheared sprite turns",
         [&] {
             sheared->transform()->SetLocalEulerAngles({0, 0, 50});
         },
         true},
        {"the text changes", [&] { text->SetText("345"); }, true},
        {"a cell slides half off the target",
         [&] {
             // The cell is 0.33 wide, so it now reaches from 0.785 to 1.115 while the target ends
             // at 1.0. The dirty area has to be cut at the edge.
             cells[5]->transform()->SetPosition({0.95f, 0, 0});
         },
         true},
        {"the outside-masked sprite loses its mask",
         [&] { outside->maskInteraction = MaskInteraction::None; }, true},
        {"the board grows",
         [&] {
             // From 137 to 141 pixels a side, the board fills about half of the 200 x 200 target,
             // so the upper limit on the share isn't applied.
             board->transform()->SetLocalScale({1.41f, 1.41f, 1});
         },
         false},
        {"the background colour changes", [&] { camera->backgroundColor = Color::FromBytes(40, 0, 0); },
         false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.apply();
        double share = ExpectSamePixels();
        // A step that redrew nothing would pass the pixel comparison without testing anything.
        EXPECT_GT(share, 0);
        if (s.small) {
            EXPECT_LT(share, 0.5);
        }
    }
}

TEST_F(PartialRedrawTest, ASpriteSeenOnlyInsideMasksItMissesAsksForNoRedraw) {
    for (SpriteMask* m : masks) m->SetEnabled(false);
    masks[0]->SetEnabled(true);  // the cell at the bottom left
    // Around (0.8, 0.8) the sweep is far from the only enabled mask, which covers -0.7 to -0.3 on
    // both axes.
    streak->transform()->SetPosition({0.8f, 0.8f, -1});
    streak->size = {0.3f, 0.3f};
    renderer->Render();
    streak->transform()->SetPosition({0.7f, 0.8f, -1});
    // Collect without Draw updates what needs drawing but leaves the last picture in place.
    renderer->Collect();
    EXPECT_FALSE(renderer->NeedsDraw()) << "the sweep moved where no mask lets it show";
    // This mask covers x 0.3 to 0.7 and y -0.7 to -0.3. It reaches neither the sweep nor the
    // sprite shown outside masks, which lies above y = 0.1.
    masks[2]->SetEnabled(true);
    renderer->Collect();
    EXPECT_FALSE(renderer->NeedsDraw()) << "a mask that meets no masked sprite changes nothing";
    streak->transform()->SetPosition({-0.5f, -0.5f, -1});
    renderer->Collect();
    EXPECT_TRUE(renderer->NeedsDraw()) << "over a mask it shows";
    // Nothing has been drawn since the first Render, so this frame must make up for every change
    // collected in between.
    EXPECT_LT(ExpectSamePixels(), 0.5);
}

TEST_F(PartialRedrawTest, AnIdleFrameDrawsNothingAndAForcedOneDrawsEverything) {
    renderer->Render();
    renderer->Collect();
    EXPECT_FALSE(renderer->NeedsDraw());
    renderer->ForceRedraw();
    EXPECT_TRUE(renderer->NeedsDraw());
    // Draw alone is enough, as Collect has already run for this scene.
    renderer->Draw();
    EXPECT_EQ(renderer->stats().dirtyPixels, long{W} * H);
}

}  // namespace
}  // namespace eng::test
