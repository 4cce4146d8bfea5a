/*
 * Covers the life of the tray: which piece ids and colours are drawn, when it is refilled, which
 * pieces are dimmed, and when play ends because nothing fits. The drawing tests empty and refill
 * the tray many times and judge the ids as a set or batch by batch. The tests for the end of play
 * first leave only chosen holes on the board, then put known pieces in the tray, and reach the fit
 * check either by calling CheckAbilitiContinue or through a drop. The score matters to both, as it
 * widens the range of ids and decides whether a stuck tray ends play or gets more pieces.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/render/SpriteRenderer.h"
#include "game/scenes/GamePlayFixture.h"

namespace {

// Draws `batches` batches of three, emptying the tray between them, and returns their ids.
std::vector<std::vector<int>> DrawBatches(GamePlayFixture& f, int batches) {
    std::vector<std::vector<int>> out;
    for (int k = 0; k < batches; ++k) {
        // The old pieces must go first: spawning adds to the tray, so without this the ids of
        // earlier batches would be counted again.
        f.manager().ResetBlock();
        f.manager().SpawBlock(3);
        std::vector<int> ids;
        for (Block* b : f.tray()) ids.push_back(b->id);
        out.push_back(ids);
        f.host.Frame();
    }
    return out;
}

struct RangeCase {
    int score;
    int highestId;
};

class DrawRangeTest : public ::testing::TestWithParam<RangeCase> {};

TEST_P(DrawRangeTest, TheScoreDecidesTheHighestPieceIdDrawn) {
    GamePlayFixture f;
    f.OpenTray();
    f.manager().score = GetParam().score;
    std::set<int> seen;
    // 150 batches of three make 450 draws from at most 14 ids, enough for a missing id to point to
    // the range and not to chance.
    for (const auto& batch : DrawBatches(f, 150)) seen.insert(batch.begin(), batch.end());
    EXPECT_EQ(*seen.begin(), 0);
    EXPECT_EQ(*seen.rbegin(), GetParam().highestId);
    // The lowest id is 0, so a set of highest + 1 different ids has no gaps: 0 to 11 makes 12.
    EXPECT_EQ(static_cast<int>(seen.size()), GetParam().highestId + 1);
}

INSTANTIATE_TEST_SUITE_P(Scores, DrawRangeTest,
                         ::testing::Values(RangeCase{0, 11}, RangeCase{2999, 11}, RangeCase{3000, 12},
                                           RangeCase{4999, 12}, RangeCase{5000, 13}, RangeCase{90000, 13}));

TEST(Tray, TheHardPieceComesAtMostOncePerBatchAndNeverInTwoBatchesRunning) {
    GamePlayFixture f(8, 7);
    f.OpenTray();
    const auto batches = DrawBatches(f, 300);
    int withThree = 0, threeAfterPlainBatch = 0, threeLaterInBatch = 0;
    for (size_t k = 0; k < batches.size(); ++k) {
        const int count = static_cast<int>(std::count(batches[k].begin(), batches[k].end(), 3));
        ASSERT_LE(count, 1) << "batch " << k;
        if (count == 0) continue;
        ++withThree;
        // Counts batches whose first piece is another one, to show that the hard piece is not tied
        // to the first slot.
        if (batches[k][0] != 3) ++threeLaterInBatch;
        if (k + 1 < batches.size()) {
            EXPECT_EQ(std::count(batches[k + 1].begin(), batches[k + 1].end(), 3), 0);
        }
        // The first batch has none before it. For a later one, the check on the following batch
        // has already covered its predecessor, so that one held no piece 3.
        if (k > 0) ++threeAfterPlainBatch;
    }
    // The rule limits the piece, it does not ban it.
    EXPECT_GT(withThree, 10);
    EXPECT_GT(threeAfterPlainBatch, 0);
    EXPECT_GT(threeLaterInBatch, 0);
}

TEST(Tray, JewelColoursAreDrawnFromTheSixJewels) {
    GamePlayFixture f;
    f.OpenTray();
    std::set<int> colours;
    for (int k = 0; k < 60; ++k) {
        f.manager().ResetBlock();
        f.manager().SpawBlock(3);
        for (Block* b : f.tray()) colours.insert(b->idSprite);
        f.host.Frame();
    }
    // Equality checks both sides: each of the six colours turns up within 180 draws, and no other
    // number does.
    EXPECT_EQ(colours, (std::set<int>{0, 1, 2, 3, 4, 5}));
}

TEST(Tray, IsRefilledOnlyOnceEmptyAndNewPiecesSlideInFromTheRight) {
    GamePlayFixture f;
    f.OpenTray();
    std::vector<TrayPiece> tray = f.SetTray({28, 28, 28});
    f.DragTo(tray[0], 0, 0);
    f.DragTo(tray[1], 2, 2);
    ASSERT_EQ(f.tray().size(), 1u);
    EXPECT_EQ(f.tray()[0], tray[2]);
    f.DragTo(tray[2], 4, 4);

    std::vector<TrayPiece> fresh = f.tray();
    ASSERT_EQ(fresh.size(), 3u);
    for (int slot = 0; slot < 3; ++slot) {
        EXPECT_EQ(fresh[slot]->idPosInBot, slot);
        // New pieces start 7 units right of their slots. The wide tolerance allows for a slide
        // that has already begun by the time the drop returns.
        EXPECT_NEAR(fresh[slot]->mTranform->position().x, Data::POS_BLOCK_BOT[slot] + 7, 0.5f);
    }
    f.host.RunFor(0.25f);
    for (Block* b : fresh) {
        const float x = b->mTranform->position().x;
        // Halfway through, the piece must be clearly between start and slot. This rules out both a
        // jump to the end and a slide that never starts.
        EXPECT_GT(x, b->SlotPosition().x + 0.1f);
        EXPECT_LT(x, b->SlotPosition().x + 6.9f);
    }
    f.host.RunFor(0.3f);
    for (Block* b : fresh) EXPECT_NEAR(b->mTranform->position().x, b->SlotPosition().x, 1e-4f);
}

bool Dimmed(const Block* b) {
    const eng::Color c = b->sprsBlockFront[0]->color();
    EXPECT_EQ(c.a, 1.0f);
    // A dimmed square has 120 / 255, about 0.47, in red and a full-coloured one has 1, so 0.5
    // separates them. Only the first square is read.
    return c.r < 0.5f;
}

// The holes are the only free cells. The hint count is one marker for each square of the last
// possible placement, or 0 if more than one placement is left.
struct FitCase {
    const char* name;
    std::vector<std::pair<int, int>> holes;
    std::vector<int> pieces;
    std::vector<bool> dimmed;
    int hintMarkers;
};

class GameOverTestCase : public ::testing::TestWithParam<FitCase> {};

TEST_P(GameOverTestCase, DimsWhatFitsNowhereAndMarksASingleRemainingPlacement) {
    const FitCase& c = GetParam();
    GamePlayFixture f;
    f.OpenTray();
    f.manager().score = 10;
    f.FillAllBut(c.holes);
    std::vector<TrayPiece> tray = f.SetTray(c.pieces);
    // Called by hand because setting the board and the tray directly involves no drop that would
    // start the check.
    f.manager().CheckAbilitiContinue();

    for (size_t k = 0; k < tray.size(); ++k) {
        EXPECT_EQ(Dimmed(tray[k]), c.dimmed[k]) << "piece " << k;
        EXPECT_EQ(tray[k]->isVisible, !c.dimmed[k]);
    }
    EXPECT_EQ(static_cast<int>(f.cells().listUnique.size()), c.hintMarkers);
    EXPECT_FALSE(Data::isGameOver);
}

// In "DominoInItsOnlySlot" one piece has one placement, so its two squares give two markers. In
// "OnePieceTwoAnchors" the single square could go to (0, 0) or (5, 5), so nothing is marked.
INSTANTIATE_TEST_SUITE_P(
    Boards, GameOverTestCase,
    ::testing::Values(
        FitCase{"OnePieceOneAnchor", {{0, 0}}, {28, 0, 4}, {false, true, true}, 1},
        FitCase{"DominoInItsOnlySlot", {{0, 0}, {0, 1}}, {0, 5, 3}, {false, true, true}, 2},
        FitCase{"OnePieceTwoAnchors", {{0, 0}, {5, 5}}, {28, 4, 3}, {false, true, true}, 0},
        FitCase{"TwoPiecesFit", {{0, 0}, {0, 1}}, {28, 0, 4}, {false, false, true}, 0},
        FitCase{"TopCornerOfTheBoard", {{9, 9}, {9, 8}, {8, 9}}, {1, 6, 11}, {true, true, false}, 3}),
    [](const auto& info) { return info.param.name; });

TEST(Tray, RestoringFullColoursAfterDimmingGivesTheExactTint) {
    GamePlayFixture f;
    f.OpenTray();
    TrayPiece b = f.tray()[0];
    b->SetColors(false);
    EXPECT_EQ(b->sprsBlockFront[0]->color(), eng::Color::FromBytes(120, 120, 120, 255));
    b->SetColors(true);
    for (auto* r : b->sprsBlockFront) EXPECT_EQ(r->color(), eng::Color::White());
}

TEST(Tray, WithNothingFittingAndPointsScoredThePlayStops) {
    GamePlayFixture f;
    f.OpenTray();
    f.manager().score = 40;
    // The continue has been offered already in this game: nothing fitting ends it.
    f.manager().isSaveMe = true;
    f.FillAllBut({{0, 0}});
    // A lone hole is too small for the two-square, four-square and five-square pieces given here.
    f.SetTray({0, 4, 3});
    f.manager().CheckAbilitiContinue();
    EXPECT_TRUE(Data::isGameOver);
    EXPECT_TRUE(Data::isPauseGame);
    EXPECT_EQ(f.tray().size(), 3u);
    for (Block* b : f.tray()) EXPECT_TRUE(Dimmed(b));
}

TEST(Tray, WithNothingFittingAtScoreZeroThreeMorePiecesJoinTheTray) {
    GamePlayFixture f;
    f.OpenTray();
    f.FillAllBut({{0, 0}});
    f.SetTray({0, 4, 3});
    f.manager().CheckAbilitiContinue();
    EXPECT_FALSE(Data::isGameOver);
    ASSERT_EQ(f.tray().size(), 6u);
    // The added pieces take slots 0 to 2 again, so two pieces share each slot and idPosInBot is no
    // index into the tray.
    for (int k = 3; k < 6; ++k) EXPECT_EQ(f.tray()[k]->idPosInBot, k - 3);
}

TEST(Tray, WhileARocketFliesADropRefillsTheTrayButTheGameOverTestWaits) {
    GamePlayFixture f;
    f.OpenTray();
    // Three lone holes: a single square fits, nothing bigger does, and no line completes.
    f.FillAllBut({{0, 0}, {0, 2}, {2, 0}});
    TrayPiece single = f.SetTray({28})[0];
    // Set before the drop, because the drop itself would otherwise run the check and end play.
    Data::isHaveRocketFly = true;
    f.DragTo(single, 0, 0);
    ASSERT_EQ(f.manager().score, 1);
    // The only piece was placed, so the tray refilled at once. At score 1 the draw stops at id 11,
    // so the single square 28 cannot come up and fill another hole.
    ASSERT_EQ(f.tray().size(), 3u);
    EXPECT_FALSE(Data::isGameOver);

    Data::isHaveRocketFly = false;
    f.manager().CheckAbilitiContinue();
    EXPECT_TRUE(Data::isGameOver);
}

TEST(Tray, ADropThatLeavesNothingPlaceableEndsThePlay) {
    GamePlayFixture f;
    f.OpenTray();
    f.manager().isSaveMe = true;
    f.FillAllBut({{0, 0}, {0, 2}, {2, 0}});
    std::vector<TrayPiece> tray = f.SetTray({28, 29, 30});
    // The drop starts the check itself, with no call by hand. The two pieces left over find only
    // the lone holes (0, 2) and (2, 0), and neither fits there.
    f.DragTo(tray[0], 0, 0);
    EXPECT_TRUE(Data::isGameOver);
    EXPECT_TRUE(Data::isPauseGame);
}

}  // namespace
