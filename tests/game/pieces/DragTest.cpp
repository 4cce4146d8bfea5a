/*
 * Drags tray pieces over the board with simulated touches and checks where they land, what they
 * score and sound like, and how a refused or interrupted drag is undone. A drag is a pick-up
 * animation, finger moves that work out landing cells and show a preview, and a release that fills
 * the cells or sends the piece back. Each test builds its own scene, while the Data flags it sets
 * are static. Many checks depend on time, since pick-ups, glides home and tray refills take a
 * while to finish.
 */
#include <gtest/gtest.h>

#include "board/MyResources.h"
#include "board/PoolsCellShadown.h"
#include "effects/PoolCrack.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/SpriteRenderer.h"
#include "game/scenes/GamePlayFixture.h"
#include "storage/PlayerPrefs.h"

using eng::TouchPhase;

namespace {

// Counting the whole board also catches cells filled outside the place a test looks at.
int FilledCount(const Cells& cells) {
    int n = 0;
    for (int i = 0; i < Data::MATRIX_N; ++i)
        for (int j = 0; j < Data::MATRIX_N; ++j) n += cells.IsActiveCell(i, j) ? 1 : 0;
    return n;
}

void ExpectNear(eng::Vector3 a, eng::Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(Drag, ADropThatFitsFillsItsCellsScoresOnePointPerSquareAndPlaysMove) {
    GamePlayFixture f;
    f.OpenTray();
    // The five-square corner "#../#../###" with its anchor on the top square.
    TrayPiece corner = f.SetTray({3, 0, 1}, 4)[0];
    f.DragTo(corner, 5, 2);

    // Rows count upwards, so the shape's lines run down from row 5: the anchor (5,2), then (4,2),
    // then the bottom line (3,2), (3,3), (3,4).
    for (auto [i, j] : std::vector<std::pair<int, int>>{{5, 2}, {4, 2}, {3, 2}, {3, 3}, {3, 4}}) {
        ASSERT_TRUE(f.cells().IsActiveCell(i, j)) << i << "," << j;
        EXPECT_EQ(f.cells().cells[i][j]->IdSprite(), 4);
        EXPECT_EQ(f.cells().cells[i][j]->status, 1);
    }
    EXPECT_EQ(FilledCount(f.cells()), 5);
    EXPECT_EQ(f.manager().score, 5);
    EXPECT_FLOAT_EQ(f.VolumeOf("move"), 0.8f);
    EXPECT_FALSE(f.Played("move_bad"));
    EXPECT_EQ(f.tray().size(), 2u);
    // The piece leaves the tray list at the drop, but its object is looked for only after one more
    // frame.
    f.host.Frame();
    EXPECT_EQ(eng::World::Find("Block_3"), nullptr);
}

TEST(Drag, AQuickTapGlidesThePieceBackWithMoveBad) {
    GamePlayFixture f;
    f.OpenTray();
    TrayPiece piece = f.tray()[1];
    const eng::Vector3 slot = piece->SlotPosition();
    f.Touch(TouchPhase::Began, f.GrabPoint(piece));
    // Released where it was pressed, the piece never got over cells it could fill, so this counts
    // as a miss.
    f.Touch(TouchPhase::Ended, f.GrabPoint(piece));

    EXPECT_FLOAT_EQ(f.VolumeOf("move_bad"), 0.8f);
    EXPECT_FALSE(f.Played("move"));
    // isEffectMove is false while an animation moves the piece and true once it has arrived.
    EXPECT_FALSE(piece->isEffectMove);  // still gliding
    f.host.RunFor(0.15f);
    ExpectNear(piece->mTranform->position(), slot);
    EXPECT_FLOAT_EQ(piece->mTranform->localScale().x, Data::SCALE_BOT);
    EXPECT_TRUE(piece->isEffectMove);
    EXPECT_EQ(FilledCount(f.cells()), 0);
    EXPECT_EQ(f.manager().score, 0);
    EXPECT_EQ(f.tray().size(), 3u);
}

TEST(Drag, FingerMovesDuringThePickUpAreIgnoredAndTheNextOneJumpsUnderTheFinger) {
    GamePlayFixture f;
    f.OpenTray();
    TrayPiece piece = f.tray()[0];
    const eng::Vector3 grab = f.GrabPoint(piece);
    // A carried piece floats above the finger by this offset, so that the finger does not hide it.
    const eng::Vector3 held = grab + eng::Vector3{0, Block::HOLD_ABOVE_FINGER, 0};
    f.Touch(TouchPhase::Began, grab);
    f.Touch(TouchPhase::Moved, {1.0f, 0.0f, 0});
    f.Touch(TouchPhase::Moved, {1.5f, 0.5f, 0});
    EXPECT_FALSE(piece->isEffectMove);
    // Stationary touches let the pick-up run to its end without giving the piece a new place to
    // go.
    for (int k = 0; k < 5; ++k) f.Touch(TouchPhase::Stationary, {1.5f, 0.5f, 0});

    // The pick-up finished where it was aimed, not under the finger's later moves.
    EXPECT_TRUE(piece->isEffectMove);
    EXPECT_NEAR(piece->mTranform->position().x, held.x, 1e-4f);
    EXPECT_NEAR(piece->mTranform->position().y, held.y, 1e-4f);
    EXPECT_FLOAT_EQ(piece->mTranform->localScale().x, Data::SCALE_MOVE);

    // The same point as the last ignored move: now that the pick-up is over, the piece goes there
    // in one step.
    f.Touch(TouchPhase::Moved, {1.5f, 0.5f, 0});
    EXPECT_NEAR(piece->mTranform->position().x, 1.5f, 1e-3f);
    EXPECT_NEAR(piece->mTranform->position().y, 0.5f + Block::HOLD_ABOVE_FINGER, 1e-3f);
}

TEST(Drag, APiecePartlyOffTheBoardShowsNoPreviewAndKeepsItsCellsOnTheBoard) {
    GamePlayFixture f;
    f.OpenTray();
    TrayPiece line = f.SetTray({4, 0, 1})[0];  // "####", anchor on the left square
    const int n = Data::MATRIX_N;
    f.CarryTo(line, 3, 0);
    EXPECT_EQ(PoolsCellShadown::instance->CountSuggest(), 4);

    // With the anchor on column n - 2 the four squares would take columns n - 2 to n + 1. On a
    // board 10 wide that is 8, 9, 10, 11, and the last two are held at 9, which gives 8, 9, 9, 9.
    f.MoveFinger(f.FingerFor(line, 3, 0), f.FingerFor(line, 3, n - 2));
    EXPECT_EQ(line->bPointFirst, BPoint(3, n - 2, 1));
    const std::vector<BPoint> clamped = {BPoint(3, n - 2, 1), BPoint(3, n - 1, 1), BPoint(3, n - 1, 1),
                                         BPoint(3, n - 1, 1)};
    EXPECT_EQ(line->matrixWorld, clamped);
    // Repeated cells in the clamped list must not pass for a fit, so the preview goes away
    // altogether.
    EXPECT_EQ(PoolsCellShadown::instance->CountSuggest(), 0);

    // Below the board the anchor row is negative; the cells stay on row 0.
    f.MoveFinger(f.FingerFor(line, 3, n - 2), f.FingerFor(line, -2, 1));
    // Only the cells are clamped; the anchor keeps its true row, which is how the piece is known
    // to be off the board.
    EXPECT_EQ(line->bPointFirst.x, -2);
    for (const BPoint& p : line->matrixWorld) EXPECT_EQ(p.x, 0);
    EXPECT_EQ(PoolsCellShadown::instance->CountSuggest(), 0);

    f.Touch(TouchPhase::Ended, f.FingerFor(line, -2, 1));
    EXPECT_TRUE(f.Played("move_bad"));
    EXPECT_EQ(FilledCount(f.cells()), 0);
}

TEST(Drag, ADropOnFilledCellsIsRefusedAndLeavesTheBoardAsItWas) {
    GamePlayFixture f;
    f.OpenTray();
    TrayPiece domino = f.SetTray({0, 1, 2})[0];  // "##"
    f.Fill(4, 5, 3);
    // The domino would cover (4,4) and (4,5). One filled cell is enough to refuse it, and the free
    // one must stay free.
    f.DragTo(domino, 4, 4);

    EXPECT_TRUE(f.Played("move_bad"));
    EXPECT_EQ(FilledCount(f.cells()), 1);
    EXPECT_FALSE(f.cells().IsActiveCell(4, 4));
    EXPECT_EQ(f.manager().score, 0);
    f.host.RunFor(0.2f);
    ExpectNear(domino->mTranform->position(), domino->SlotPosition());
}

TEST(Drag, AFingerMoveWhilePausedSendsThePieceBackAndEndsTheDrag) {
    GamePlayFixture f;
    f.OpenTray();
    TrayPiece piece = f.tray()[2];
    f.CarryTo(piece, 4, 4);
    Data::isPauseGame = true;
    f.Touch(TouchPhase::Moved, f.FingerFor(piece, 4, 5));

    // It was following the finger, so it is back in its slot at once.
    ExpectNear(piece->mTranform->position(), piece->SlotPosition());
    EXPECT_FALSE(f.manager().touchPlay.isBlockTouched);
    EXPECT_EQ(PoolsCellShadown::instance->CountLive(), 0);
    // The drag is already over, so the late release must neither play the miss sound nor drop
    // anything.
    f.Touch(TouchPhase::Ended, f.FingerFor(piece, 4, 5));
    EXPECT_TRUE(f.Sounds().empty());
    EXPECT_EQ(FilledCount(f.cells()), 0);
}

TEST(Drag, AReleaseWhilePausedGlidesBackWithoutASound) {
    GamePlayFixture f;
    f.OpenTray();
    TrayPiece piece = f.tray()[0];
    const eng::Vector3 finger = f.CarryTo(piece, 4, 4);
    Data::isPauseGame = true;
    f.Touch(TouchPhase::Ended, finger);

    // Unlike a move while paused, a release starts a glide, so the piece is not in its slot yet.
    EXPECT_FALSE(piece->isEffectMove);
    EXPECT_TRUE(f.Sounds().empty());
    EXPECT_EQ(PoolsCellShadown::instance->CountLive(), 0);
    f.host.RunFor(0.15f);
    ExpectNear(piece->mTranform->position(), piece->SlotPosition());
    EXPECT_EQ(FilledCount(f.cells()), 0);
}

// However a drag ends while play is paused, the row it would have completed looks and counts
// as it did before the pick-up.
TEST(Drag, ADragEndedWhilePausedTakesBackItsLineMarks) {
    struct Case {
        const char* what;
        TouchPhase phase;
    };
    // The two ways a drag can end here: a move puts the piece back at once, a release lets it
    // glide.
    const Case cases[] = {{"finger move", TouchPhase::Moved}, {"release without a move", TouchPhase::Ended}};
    for (const Case& k : cases) {
        // A new scene for each case, so that marks left by one cannot show up in the next.
        GamePlayFixture f;
        f.OpenTray();
        TrayPiece domino = f.SetTray({0, 1, 2})[0];  // "##", anchor on the left square
        const int n = Data::MATRIX_N;
        // Row 5 is filled except for columns 3 and 4, just the two cells the domino covers. The
        // sprite numbers vary by column, so a cell given back the wrong sprite is noticed.
        for (int j = 0; j < n; ++j)
            if (j != 3 && j != 4) f.Fill(5, j, j % 6);
        const eng::Vector3 finger = f.CarryTo(domino, 5, 3);
        ASSERT_EQ(PoolCrack::instance->CountCurrent(), n) << k.what << ": row 5 would complete";
        Data::isPauseGame = true;
        f.Touch(k.phase, finger);
        // Long enough for the glide of the release case to end.
        f.host.RunFor(0.2f);

        const MyResources& res = *MyResources::instance;
        for (int j = 0; j < n; ++j) {
            const Cell& c = *f.cells().cells[5][j];
            const bool filled = j != 3 && j != 4;
            // Carrying the domino over the row changed how its cells look. Each must get its own
            // sprite back, for example number 1 in column 7, and the two gaps the empty net.
            EXPECT_EQ(c.sprFront->sprite(), filled ? res.spriteCellFront[j % 6] : res.spriteNet)
                << k.what << ", column " << j;
            // The mark for a cell that counts as filled has to be withdrawn from the gaps too, or
            // row 5 would still count as complete.
            EXPECT_EQ(c.isAbilityFull, filled) << k.what << ", column " << j;
        }
        EXPECT_EQ(PoolCrack::instance->CountCurrent(), 0) << k.what;
    }
}

TEST(Drag, ATouchThatBeginsOnNothingStartsNoDrag) {
    GamePlayFixture f;
    f.OpenTray();
    const std::vector<eng::Vector3> before = {f.tray()[0]->mTranform->position(),
                                              f.tray()[1]->mTranform->position()};
    // This point is on no piece. The finger then goes on to where it would hold the first piece
    // over (4,4), which must not pick it up on the way.
    f.Touch(TouchPhase::Began, {0, -6.2f, 0});
    f.MoveFinger({0, -6.2f, 0}, f.FingerFor(f.tray()[0], 4, 4));
    f.Touch(TouchPhase::Ended, f.FingerFor(f.tray()[0], 4, 4));

    EXPECT_FALSE(f.manager().touchPlay.isBlockTouched);
    EXPECT_TRUE(f.Sounds().empty());
    ExpectNear(f.tray()[0]->mTranform->position(), before[0]);
    ExpectNear(f.tray()[1]->mTranform->position(), before[1]);
}

TEST(Drag, APieceReleasedBeforeItsLandingCellsWereEverWorkedOutGoesBack) {
    GamePlayFixture f;
    f.OpenTray();
    // Standing on cell (0, 0) when picked up: the anchor equals the initial one, so the
    // pick-up works out no landing cells.
    TrayPiece single = f.SetTray({28})[0];
    const eng::Vector3 corner = Data::MatrixToPos(0, 0);
    // Moved by hand from its slot onto the corner cell, so that the touch there finds it.
    single->mTranform->SetPosition({corner.x, corner.y, -2});
    f.Touch(TouchPhase::Began, corner);
    // Makes sure the case is really set up: an empty list contains no filled cell, yet the release
    // must not take that for a fit.
    ASSERT_TRUE(single->matrixWorld.empty());
    f.Touch(TouchPhase::Ended, corner);

    EXPECT_TRUE(f.Played("move_bad"));
    EXPECT_FALSE(f.Played("move"));
    EXPECT_EQ(f.manager().score, 0);
    EXPECT_EQ(f.tray().size(), 1u);
}

// One drop on a tutorial board: the board number before it, the target cell, the number after it,
// and whether the progress is saved.
struct TutorialDrop {
    int countHelp;
    int anchorI, anchorJ;
    int countAfter;
    bool stored;
    size_t boardPieces;  // pieces of the board read by the refill
};

class TutorialDropTest : public ::testing::TestWithParam<TutorialDrop> {};

TEST_P(TutorialDropTest, ADropFinishesTheBoardScoresNothingAndStoresOnlyTheLastOne) {
    const TutorialDrop c = GetParam();
    GamePlayFixture f(8);
    f.OpenTray();
    Data::countHelp = c.countHelp;
    TrayPiece single = f.SetTray({28, 28, 28})[0];
    // Kept as a plain address because a TrayPiece fails the test when it is used after its piece
    // has left the tray.
    const Block* placed = single;  // only compared with, once the piece is gone
    f.DragTo(single, c.anchorI, c.anchorJ);

    EXPECT_TRUE(f.cells().IsActiveCell(c.anchorI, c.anchorJ));
    EXPECT_EQ(Data::countHelp, c.countAfter);
    EXPECT_EQ(f.manager().score, 0);
    EXPECT_EQ(Utilities::PlayerPrefs::HasKey(Data::KEY_HELP), c.stored);
    if (c.stored) {
        // The stored 4 is the value that stands for a finished tutorial.
        EXPECT_EQ(Utilities::PlayerPrefs::GetInt(Data::KEY_HELP), 4);
    }
    // The placed piece keeps its tray entry until the refill 1 s later (which, before board 3,
    // also brings that board's pieces).
    auto listed = [&f, placed] {
        int n = 0;
        for (const auto& b : f.manager().tray.blocks) n += b.RawUnchecked() == placed;
        return n;
    };
    EXPECT_EQ(f.manager().tray.blocks.size(), 3u);
    f.host.RunFor(0.9f);
    EXPECT_EQ(f.manager().tray.blocks.size(), 3u);
    EXPECT_EQ(listed(), 1);
    // 1.1 s after the drop in all, so the refill at 1 s has happened.
    f.host.RunFor(0.2f);
    EXPECT_EQ(listed(), 0);
    // Three entries less the placed one leave 2. After board 2 the refill adds the 3 pieces of the
    // next board, making 5; after the last board it adds none.
    EXPECT_EQ(f.manager().tray.blocks.size(), c.countAfter == 4 ? 2u : 2u + c.boardPieces);
}

// Board 2 leads on to board 3 and saves nothing; board 3 ends the tutorial at 4 and saves it.
INSTANTIATE_TEST_SUITE_P(Boards, TutorialDropTest,
                         ::testing::Values(TutorialDrop{2, 5, 4, 3, false, 3},
                                           TutorialDrop{3, 1, 6, 4, true, 0}));

TEST(Drag, TheFirstTutorialBoardsRefuseEveryCellButTheirTarget) {
    GamePlayFixture f(8);
    f.OpenTray();
    Data::countHelp = 0;
    TrayPiece single = f.SetTray({28})[0];
    // One column beside the target (5,3): the cell is free, but the tutorial refuses it and does
    // not move on.
    f.DragTo(single, 5, 4);
    EXPECT_TRUE(f.Played("move_bad"));
    EXPECT_EQ(Data::countHelp, 0);
    // Lets the piece glide home, so that the second drag starts from its slot.
    f.host.RunFor(0.2f);
    eng::AudioDevice::ClearPlayed();
    f.DragTo(single, 5, 3);
    EXPECT_TRUE(f.Played("move"));
    EXPECT_EQ(Data::countHelp, 1);
}

}  // namespace
