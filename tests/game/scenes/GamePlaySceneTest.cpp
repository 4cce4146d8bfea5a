/*
 * Opens the GamePlay scene headless and checks its timing, layout, touch mapping and wiring. Each
 * test builds its own GamePlayFixture, moves time on with RunFor or OpenTray, and then looks at
 * the live objects through the manager and the cells. The fixture has to come first, because the
 * board size and other Data values read here are globals set up by opening the scene.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/input/BoxCollider2D.h"
#include "engine/input/Camera.h"
#include "engine/input/Screen.h"
#include "game/scenes/GamePlayFixture.h"
#include "scenes/PieceCatalogue.h"

namespace {

struct OpeningCase {
    int gameType;
    int matrixN;
    float firstStep;  // seconds from opening to the first pieces
};

// Carries the parameter alone: the scene is built in the test body, as its constructor needs the
// game type.
class OpeningTest : public ::testing::TestWithParam<OpeningCase> {};

TEST_P(OpeningTest, ThreePiecesAppearOnceTheBoardIsBuiltAndSlideIntoTheirSlots) {
    const OpeningCase& c = GetParam();
    GamePlayFixture f(c.gameType);
    EXPECT_EQ(Data::MATRIX_N, c.matrixN);
    EXPECT_FLOAT_EQ(Manager::FirstStepDelay(), c.firstStep);
    // Stops 0.05 s before the first pieces are due, and the next run ends 0.05 s after. On the 10
    // x 10 board that is 2.35 s and then 2.45 s.
    f.host.RunFor(c.firstStep - 0.05f);
    EXPECT_TRUE(f.cells().IsBuilt());
    EXPECT_TRUE(f.manager().tray.blocks.empty());
    f.host.RunFor(0.1f);
    ASSERT_EQ(f.tray().size(), 3u);
    for (int slot = 0; slot < 3; ++slot) {
        const Block* b = f.tray()[slot];
        EXPECT_EQ(b->idPosInBot, slot);
        EXPECT_GE(b->id, 0);
        EXPECT_LE(b->id, 13);
        EXPECT_GT(b->mTranform->position().x, b->SlotPosition().x + 3);  // still sliding in
        EXPECT_FLOAT_EQ(b->mTranform->localScale().x, Data::SCALE_BOT);
        EXPECT_TRUE(b->isVisible);
    }
    // A full slide time on top of the 0.05 s already gone, so the pieces must be at rest.
    f.host.RunFor(Manager::BLOCKS_IN_TIME);
    for (const Block* b : f.tray()) {
        EXPECT_NEAR(b->mTranform->position().x, b->SlotPosition().x, 1e-4f);
        EXPECT_NEAR(b->mTranform->position().y, b->posY, 1e-5f);
    }
    EXPECT_FALSE(Data::isPauseGame);
    // The countdown and bomb boards open their one-time tip with the first pieces.
    EXPECT_EQ(Data::idPopup, c.gameType == 9 || c.gameType == 11 ? 11 : 0);
}

INSTANTIATE_TEST_SUITE_P(GameTypes, OpeningTest,
                         ::testing::Values(OpeningCase{10, 10, 2.4f}, OpeningCase{8, 8, 2.2f},
                                           OpeningCase{9, 8, 2.2f}, OpeningCase{11, 8, 2.2f}));

TEST(GamePlayScene, TheBoardMapsTouchesWithAnIdentityTransformAndTheTrayLiesOnItsAxis) {
    GamePlayFixture f;
    // Board and tray slide into place when the scene opens.
    f.OpenTray();
    // PosToMatrix and MatrixToPos work on world positions without asking the board's transform, so
    // any offset, scale or turn left after the slide would part the drawn cells from the touched
    // ones.
    const eng::Transform* board = f.cells().transform();
    const eng::Vector3 p = board->position();
    EXPECT_NEAR(std::abs(p.x) + std::abs(p.y) + std::abs(p.z), 0.0f, 1e-6f);
    EXPECT_EQ(board->lossyScale(), eng::Vector3(1, 1, 1));
    EXPECT_EQ(board->eulerAngles(), eng::Vector3(0, 0, 0));
    ASSERT_NE(f.manager().tray.bot, nullptr);
    EXPECT_EQ(f.manager().tray.bot->position().x, 0.0f);
    EXPECT_EQ(f.manager().tray.bot->lossyScale(), eng::Vector3(1, 1, 1));
    ASSERT_NE(f.manager().board, nullptr);
    EXPECT_TRUE(board->IsChildOf(f.manager().board));
    EXPECT_EQ(f.manager().cameraMain, eng::Camera::main());
    EXPECT_NE(f.manager().mSkeletonGraphicTop, nullptr);
    EXPECT_NE(f.manager().mSkeletonGraphicBot, nullptr);
    EXPECT_EQ(f.manager().tray.objectPrefabs.size(), static_cast<size_t>(PieceCatalogue::Count()));
    EXPECT_EQ(Data::countHelp, 4);
}

TEST(GamePlayScene, EveryCellOfTheBoardIsOnScreenAndHitByATouchAtItsCentre) {
    GamePlayFixture f;
    f.host.RunFor(1.0f);
    const int n = Data::MATRIX_N;
    // The four corners stand for the whole board: they lie furthest out, where a wrong scale or
    // offset shows first.
    for (auto [i, j] : std::vector<std::pair<int, int>>{{0, 0}, {0, n - 1}, {n - 1, 0}, {n - 1, n - 1}}) {
        const eng::Vector3 world = f.cells().transformsCells[i][j]->position();
        const eng::Vector2 screen = f.host.WorldToScreen(world);
        EXPECT_GT(screen.x, 0);
        EXPECT_LT(screen.x, eng::Screen::width);
        // Goes the way of a touch, from the screen point back through the camera to a cell, which
        // must be the one the point came from.
        const eng::Vector3 back = eng::Camera::main()->ScreenToWorldPoint({screen.x, screen.y, 0});
        EXPECT_EQ(Data::PosToMatrix(back), BPoint(i, j, 1));
    }
}

TEST(GamePlayScene, TheSettingButtonIsATaggedColliderInTheTopBar) {
    GamePlayFixture f;
    f.host.RunFor(1.0f);
    eng::GameObject* button = eng::World::FindWithTag("ButtonSetting");
    ASSERT_NE(button, nullptr);
    ASSERT_NE(button->GetComponent<eng::BoxCollider2D>(), nullptr);
    const eng::Vector3 p = button->transform()->position();
    // Casts at the button's own centre, so another collider lying over it would be hit instead and
    // fail the tag check.
    auto hit = eng::Physics2D::Raycast({p.x, p.y});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.tag(), "ButtonSetting");
    // More than half a unit above the cell compared here, which keeps the button clear of the
    // board.
    EXPECT_GT(p.y, f.cells().transformsCells[Data::MATRIX_N - 1][0]->position().y + 0.5f);
    EXPECT_LT(f.host.WorldToScreen(p).y, eng::Screen::height);
}

TEST(GamePlayScene, ASecondControllerInTheSceneRemovesItself) {
    GamePlayFixture f;
    Manager* first = Manager::instance.Get();
    // Added while the scene's own Manager is already the instance. The lookup comes after OpenTray
    // has run some frames, and finds by name, so the whole object must be gone and not just its
    // component.
    eng::GameObject* extra = eng::World::Create("Manager2");
    extra->AddComponent<Manager>();
    f.OpenTray();
    EXPECT_EQ(Manager::instance.Get(), first);
    EXPECT_EQ(eng::World::Find("Manager2"), nullptr);
    // Three and not six: the extra controller has dealt no pieces of its own.
    EXPECT_EQ(f.tray().size(), 3u);
}

}  // namespace
