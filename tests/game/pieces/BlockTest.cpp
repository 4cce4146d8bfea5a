/*
 * Checks how a piece turns the positions of its squares into whole cell offsets from its anchor,
 * how the fit test answers for an anchor cell, and how a piece jumps or glides to a new place.
 * Pieces come by id from the tray of a GamePlayFixture or, for the scale cases, from a template
 * built here and registered as a prefab. The offsets are the base for the rest, since the cells a
 * piece covers are its anchor cell plus these offsets. Data::countHelp is shared static state, so
 * a case sets it before it asks whether the piece fits.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"
#include "game/scenes/GamePlayFixture.h"

namespace {

struct FootprintCase {
    int gameType;
    int id;
    std::vector<BPoint> footprint;  // (row offset, column offset) per square, anchor first
};

class FootprintTest : public ::testing::TestWithParam<FootprintCase> {};

TEST_P(FootprintTest, SquaresBecomeWholeCellOffsetsFromTheAnchor) {
    const FootprintCase& c = GetParam();
    GamePlayFixture f(c.gameType);
    f.OpenTray();
    TrayPiece b = f.SetTray({c.id})[0];
    EXPECT_EQ(b->matrixLocal, c.footprint);
    // The squares sit one board spacing apart in the piece's own units.
    const eng::Vector3 d = b->trans[1]->localPosition() - b->trans[0]->localPosition();
    // The second square may lie beside the anchor (piece 20), below it (piece 3) or diagonally to
    // it (piece 16), so the larger of the two axis distances is compared. It is one spacing in all
    // three layouts.
    EXPECT_NEAR(std::max(std::abs(d.x), std::abs(d.y)), Data::DISTANCE_BLOCK, 1e-5f);
}

// Rows count upwards, so a negative row offset lies below the anchor. This is "#../#../###" with
// the anchor on the top square: two squares straight down, then two to the right along the bottom
// row.
const std::vector<BPoint> CORNER = {{0, 0, 1}, {-1, 0, 1}, {-2, 0, 1}, {-2, 1, 1}, {-2, 2, 1}};
// The anchor need not be the leftmost square: here one column offset is negative, which is what
// makes this shape fail on column 0 in the fit cases.
const std::vector<BPoint> TOP_RIGHT_ANCHOR = {{0, 0, 1}, {-1, -1, 1}, {-1, 0, 1}};
const std::vector<BPoint> PLUS = {{0, 0, 1}, {-1, -1, 1}, {-1, 0, 1}, {-1, 1, 1}, {-2, 0, 1}};

INSTANTIATE_TEST_SUITE_P(
    Shapes, FootprintTest,
    ::testing::Values(FootprintCase{10, 3, CORNER}, FootprintCase{8, 3, CORNER},
                      FootprintCase{10, 16, TOP_RIGHT_ANCHOR}, FootprintCase{8, 16, TOP_RIGHT_ANCHOR},
                      FootprintCase{10, 31, PLUS},
                      FootprintCase{11, 9, {{0, 0, 1}, {-1, 0, 1}, {-2, 0, 1}, {-3, 0, 1}}},
                      FootprintCase{10, 20, {{0, 0, 1}, {0, 1, 1}, {0, 2, 1}, {0, 3, 1}, {0, 4, 1}}}));

// A template of our own: anchor, a square two template spacings to its right, one above.
eng::GameObject* MakeWideTemplate(float rootScale) {
    eng::GameObject* root = eng::World::Create("Wide");
    root->transform()->SetPosition({0, -4.04f, 0});
    // The scale goes on the root only. The local positions of the squares stay as given below, and
    // the test expects the offsets to come out the same for each root scale.
    root->transform()->SetLocalScale(eng::Vector3::Uniform(rootScale));
    Block* block = root->AddComponent<Block>();
    const eng::Vector3 places[3] = {
        {0, 0, 0}, {2 * Data::DISTANCE_BLOCK_ROOT, 0, 0}, {0, Data::DISTANCE_BLOCK_ROOT, 0}};
    for (eng::Vector3 p : places) {
        eng::GameObject* sq = eng::World::Create("Square", root->transform());
        sq->transform()->SetLocalPosition(p);
        sq->AddComponent<eng::SpriteRenderer>();
        // The order of this list matters: the first entry is the anchor, and the expected offsets
        // are listed in the same order.
        block->trans.push_back(sq->transform());
    }
    return root;
}

struct ScaleCase {
    int gameType;
    float rootScale;
};

class TemplateScaleTest : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(TemplateScaleTest, OffsetsDoNotDependOnTheBoardSpacingOrTheRootScale) {
    GamePlayFixture f(GetParam().gameType);
    const float scale = GetParam().rootScale;
    // The builder captures the scale by value, so it holds no reference to a local of this test.
    // It must be registered before Instantiate asks for the name.
    eng::World::RegisterPrefab("Wide", [scale] { return MakeWideTemplate(scale); });
    Block* b = eng::World::Instantiate("Wide")->GetComponent<Block>();
    // Two template spacings to the right give column offset 2, and one spacing up gives row offset
    // 1. Neither changes with the board type or the root scale.
    EXPECT_EQ(b->matrixLocal, (std::vector<BPoint>{{0, 0, 1}, {0, 2, 1}, {1, 0, 1}}));
    EXPECT_FLOAT_EQ(b->posY, -4.04f);
    EXPECT_EQ(b->sprsBlockFront.size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(Boards, TemplateScaleTest,
                         ::testing::Values(ScaleCase{10, 1.0f}, ScaleCase{8, 1.0f}, ScaleCase{10, 0.4f},
                                           ScaleCase{8, 2.5f}));

// For countHelp 0, 1 and 2 the answer depends on one target cell, (5, 3), (6, 5) and (5, 4),
// whatever the board holds. For 3 and 4 the edges and the filled cells decide.
struct FitCase {
    const char* name;
    int countHelp;
    int id;
    std::vector<std::pair<int, int>> filled;
    // The cell under the anchor square, row first. The line of four (id 4) at column 4 covers
    // columns 4 to 7 and fits, while at column 5 it would need column 8.
    int i, j;
    bool fits;
};

class FitTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitTest, TheFitTestAnswersForAnAnchorCell) {
    const FitCase& c = GetParam();
    GamePlayFixture f(8);
    f.OpenTray();
    for (auto [i, j] : c.filled) f.Fill(i, j);
    Data::countHelp = c.countHelp;
    TrayPiece b = f.SetTray({c.id})[0];
    EXPECT_EQ(b->CheckAbilitiInMatrixBlock(c.i, c.j), c.fits);
}

// On the 8 x 8 board; id 28 one square, 16 ".#/##" anchored top right, 4 "####", 9 its
// upright turn.
INSTANTIATE_TEST_SUITE_P(
    Cases, FitTest,
    ::testing::Values(FitCase{"SquareOnEmptyCorner", 4, 28, {}, 0, 0, true},
                      FitCase{"SquareOnFarCorner", 4, 28, {}, 7, 7, true},
                      FitCase{"SquareOnFilledCell", 4, 28, {{3, 3}}, 3, 3, false},
                      FitCase{"SquareOffTheBoard", 4, 28, {}, 8, 0, false},
                      FitCase{"SquareLeftOfTheBoard", 4, 28, {}, 0, -1, false},
                      FitCase{"TopRightAnchorOnRowZero", 4, 16, {}, 0, 4, false},
                      FitCase{"TopRightAnchorOnColumnZero", 4, 16, {}, 4, 0, false},
                      FitCase{"TopRightAnchorInside", 4, 16, {}, 1, 1, true},
                      FitCase{"TopRightAnchorOverAFilledSquare", 4, 16, {{0, 0}}, 1, 1, false},
                      FitCase{"LineTouchingTheRightEdge", 4, 4, {}, 2, 4, true},
                      FitCase{"LineOverTheRightEdge", 4, 4, {}, 2, 5, false},
                      FitCase{"UprightLineOverTheBottom", 4, 9, {}, 2, 0, false},
                      FitCase{"UprightLineOnTheBottom", 4, 9, {}, 3, 0, true},
                      FitCase{"TutorialTargetEvenWhenFilled", 0, 28, {{5, 3}}, 5, 3, true},
                      FitCase{"TutorialOtherCellOnEmptyBoard", 0, 28, {}, 5, 4, false},
                      FitCase{"SecondTutorialBoardTarget", 1, 28, {}, 6, 5, true},
                      FitCase{"ThirdTutorialBoardTarget", 2, 28, {}, 5, 4, true},
                      FitCase{"ThirdTutorialBoardElsewhere", 2, 28, {}, 5, 3, false},
                      FitCase{"FourthTutorialBoardIsNormal", 3, 28, {}, 0, 7, true},
                      FitCase{"FourthTutorialBoardSeesFilledCells", 3, 28, {{5, 4}}, 5, 4, false}),
    [](const auto& info) { return info.param.name; });

TEST(Block, GetMatrixWorldNamesTheCoveredCellsAndLeavesTheCarriedCellsAlone) {
    GamePlayFixture f(8);
    f.OpenTray();
    TrayPiece b = f.SetTray({16})[0];
    // The result is not clipped to the board: with the anchor on (0, 0) the other squares come out
    // on row -1, one of them also on column -1.
    EXPECT_EQ(b->GetMatrixWorld(0, 0), (std::vector<BPoint>{{0, 0, 1}, {-1, -1, 1}, {-1, 0, 1}}));
    EXPECT_TRUE(b->matrixWorld.empty());
    // Square 1 has the offset (-1, -1), so with the anchor on (4, 6) it covers (3, 5).
    EXPECT_EQ(b->LocalToWorld(1, 4, 6), BPoint(3, 5, 1));
}

TEST(Block, AJumpWhileFollowingTheFingerAndAGlideOtherwise) {
    GamePlayFixture f;
    f.OpenTray();
    TrayPiece b = f.tray()[0];
    b->isEffectMove = true;
    b->SetTransform(eng::Vector3{1, 2, -2}, eng::Vector3::Uniform(1.1f));
    EXPECT_EQ(b->mTranform->position(), (eng::Vector3{1, 2, -2}));

    // With the flag off, the same call starts a glide. The flag doubles as the sign that the piece
    // has arrived: it is still off after 0.05 s and on again after 0.11 s in all.
    b->isEffectMove = false;
    b->SetTransform(eng::Vector3{-1, 0, -2}, eng::Vector3::Uniform(0.5f));
    f.host.RunFor(0.05f);
    EXPECT_FALSE(b->isEffectMove);
    EXPECT_GT(b->mTranform->position().x, -1.0f);
    f.host.RunFor(0.06f);
    EXPECT_TRUE(b->isEffectMove);
    EXPECT_NEAR(b->mTranform->position().x, -1.0f, 1e-5f);
    EXPECT_NEAR(b->mTranform->localScale().x, 0.5f, 1e-5f);
}

}  // namespace
