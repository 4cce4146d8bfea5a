/*
 * Checks what the player sees while a piece is held over the board: translucent shadows on the
 * cells it would cover, empty faces with cracks on the lines it would complete, and markers for a
 * hinted placement. MovePreview repeats the steps of a drag, undoing the old position before
 * showing the new one. Shadows and cracks come from pools and go back to them, so the tests count
 * shown and pooled objects as well as looking at sprites. Other tests drive the shadow pool
 * directly, including its emptying during a running wave.
 */
#include <gtest/gtest.h>

#include "effects/CrackController.h"
#include "game/board/BoardFixture.h"

namespace {

std::vector<BPoint> Square(int i, int j) {
    return {{i, j, 1}, {i, j + 1, 1}, {i + 1, j, 1}, {i + 1, j + 1, 1}};
}

// A set drops order and duplicates, so a shadow on the wrong cell shows up whichever pooled object
// stands where.
std::set<Cellpos> CellsOf(const std::vector<BPoint>& m) {
    std::set<Cellpos> out;
    for (const BPoint& p : m) out.insert({p.x, p.y});
    return out;
}

// What the drag does when the anchor moves to a cell where the piece fits.
void MovePreview(BoardFixture& f, const std::vector<BPoint>& from, const std::vector<BPoint>& to, int jewel) {
    // The old footprint is needed here: its rows and columns are the ones restored. Doing this
    // after the new marks were set would wipe them on any line the two positions share.
    f.board().ResetAbilitySpriteCells(from);
    f.shadows().ResetSuggest();
    // Comes after ResetSuggest, so that the shadows just pooled can serve the new position.
    f.board().SetSuggests(0.9f, to, jewel);
    f.board().CheckAbilitySpriteCells(to, jewel);
}

TEST(PreviewTest, FittingPieceShowsTranslucentShadowsOnItsCells) {
    BoardFixture f;
    f.Open();
    const std::vector<BPoint> piece = Square(2, 3);
    MovePreview(f, {}, piece, 5);
    EXPECT_EQ(f.shadows().CountSuggest(), 4);
    EXPECT_EQ(f.ShownSquareCells(), CellsOf(piece));
    for (CellShadown* s : f.ShownSquares()) {
        EXPECT_EQ(s->spr->sprite(), f.res().spriteCellFront[5]);
        // Alpha 111 of 255, about 0.44, lets the board show through; the overlays of a clearing
        // wave use the same sprites in opaque white.
        EXPECT_EQ(s->spr->color(), eng::Color::FromBytes(255, 255, 255, 111));
        EXPECT_NEAR(s->transform()->localScale().x, 0.9f, 1e-6);
        EXPECT_NEAR(s->transform()->position().z, -0.1f, 1e-6) << "in front of its cell";
        EXPECT_EQ(s->transform()->parent(), f.shadows().transform());
    }
    EXPECT_EQ(f.cracks().CountCurrent(), 0) << "no line would complete";
}

TEST(PreviewTest, MovingTheAnchorPoolsTheShadowsThenReusesThem) {
    BoardFixture f;
    f.Open();
    MovePreview(f, {}, Square(2, 3), 1);
    std::vector<CellShadown*> before = f.ShownSquares();
    std::set<CellShadown*> first(before.begin(), before.end());
    ASSERT_EQ(first.size(), 4u);
    // Taken while four shadows exist. An equal count after the move proves that none was created,
    // even though the two squares overlap in column 4 only.
    const size_t objects = eng::World::ObjectCount();
    MovePreview(f, Square(2, 3), Square(2, 4), 1);
    std::vector<CellShadown*> shown = f.ShownSquares();
    EXPECT_EQ(std::set<CellShadown*>(shown.begin(), shown.end()), first);
    EXPECT_EQ(f.ShownSquareCells(), CellsOf(Square(2, 4)));
    EXPECT_EQ(f.shadows().CountPooled(), 0);
    EXPECT_EQ(eng::World::ObjectCount(), objects);
    f.shadows().ResetSuggest();
    EXPECT_TRUE(f.ShownSquares().empty());
    EXPECT_EQ(f.shadows().CountPooled(), 4);
    EXPECT_EQ(f.shadows().CountSuggest(), 0);
}

TEST(PreviewTest, WhilePausedNoShadowsButLinesStillMarked) {
    BoardFixture f;
    f.Open();
    f.FillRow(0, {0, 1});
    // The pause stops SetSuggests from showing shadows, while CheckAbilitySpriteCells still puts a
    // crack on each of the row's eight cells.
    Data::isPauseGame = true;
    const std::vector<BPoint> piece = {{0, 0, 1}, {0, 1, 1}};
    f.board().SetSuggests(0.9f, piece, 2);
    f.board().CheckAbilitySpriteCells(piece, 2);
    EXPECT_TRUE(f.ShownSquares().empty());
    EXPECT_EQ(f.cracks().CountCurrent(), 8);
}

TEST(PreviewTest, CompletingRowShowsEmptyFacesWithCracksAndUndoRestoresTheJewels) {
    BoardFixture f;
    f.Open();
    // Mixed jewels, so that the undo must restore each cell's own one; with a single kind, a
    // mix-up would go unseen.
    for (int k = 0; k < 8; ++k)
        if (k != 5) f.Fill(3, k, k % 6);
    const std::vector<BPoint> piece = {{3, 5, 1}, {4, 5, 1}};
    MovePreview(f, {}, piece, 3);
    for (int k = 0; k < 8; ++k) EXPECT_EQ(f.cell(3, k).sprFront->sprite(), f.res().spriteNet) << k;
    EXPECT_EQ(f.cell(2, 0).sprFront->sprite(), f.res().spriteNet) << "an empty row stays as it was";
    ASSERT_EQ(f.cracks().CountCurrent(), 8);
    std::set<Cellpos> cracked;
    for (auto& w : f.cracks().currentObjects) {
        cracked.insert(BoardFixture::CellAt(w->transform()->position()));
        // Nearer the viewer than the shadows at -0.1, so the cracks show on top of them.
        EXPECT_NEAR(w->transform()->position().z, -0.2f, 1e-6);
    }
    EXPECT_EQ(cracked.size(), 8u);
    EXPECT_TRUE(f.cell(4, 5).isAbilityFull) << "covered by the piece";

    // The new position completes nothing, so whatever remains on row 3 comes from the undo alone.
    MovePreview(f, piece, {{6, 6, 1}, {7, 6, 1}}, 3);
    for (int k = 0; k < 8; ++k) {
        if (k == 5) continue;
        EXPECT_EQ(f.cell(3, k).sprFront->sprite(), f.res().spriteCellFront[k % 6]) << k;
    }
    EXPECT_EQ(f.cell(3, 5).sprFront->sprite(), f.res().spriteNet);
    EXPECT_FALSE(f.cell(3, 5).isAbilityFull);
    EXPECT_FALSE(f.cell(4, 5).isAbilityFull);
    EXPECT_EQ(f.cracks().CountCurrent(), 0);
    EXPECT_EQ(f.cracks().CountPooled(), 8);
}

TEST(PreviewTest, CrossingOfTwoCompletingLinesCarriesTwoCracks) {
    BoardFixture f;
    f.Open();
    f.FillRow(6, {2});
    f.FillCol(2, {6});
    MovePreview(f, {}, {{6, 2, 1}}, 0);
    // Cracks are made for each line, not for each cell: 8 + 8 = 16, with two on the shared cell
    // (6,2).
    ASSERT_EQ(f.cracks().CountCurrent(), 16);
    int onCrossing = 0;
    for (auto& w : f.cracks().currentObjects)
        onCrossing += BoardFixture::CellAt(w->transform()->position()) == Cellpos{6, 2};
    EXPECT_EQ(onCrossing, 2);
}

TEST(PreviewTest, UndoRestoresEveryCellOfItsLinesEvenWhenNoneWasMarked) {
    BoardFixture f;
    f.Open();
    f.Fill(1, 0, 4);
    f.Fill(7, 3, 2);
    // ChangeSprite gives the cell an empty face and a crack, as the preview of a full line would,
    // but without going through CheckAbilitySpriteCells.
    f.cell(1, 0).ChangeSprite(4, 1, 0);
    f.cell(7, 3).ChangeSprite(2, 7, 3);
    // A jewel's face on a cell that holds none: the undo must go by the cell's state, not by what
    // it shows.
    f.cell(1, 6).sprFront->SetSprite(f.res().spriteCellFront[0]);
    f.board().ResetAbilitySpriteCells({{1, 3, 1}});
    EXPECT_EQ(f.cell(1, 0).sprFront->sprite(), f.res().spriteCellFront[4]) << "row of the footprint";
    EXPECT_EQ(f.cell(7, 3).sprFront->sprite(), f.res().spriteCellFront[2]) << "column of the footprint";
    EXPECT_EQ(f.cell(1, 6).sprFront->sprite(), f.res().spriteNet) << "an empty cell shows the empty sprite";
    EXPECT_EQ(f.cracks().CountCurrent(), 0);
}

TEST(PreviewTest, UndoOfAPieceThatHasNotMovedDoesNothing) {
    BoardFixture f;
    f.Open();
    f.Fill(1, 0, 4);
    f.cell(1, 0).ChangeSprite(4, 1, 0);
    // An empty footprint names no row or column, so the changed face and its crack both stay.
    f.board().ResetAbilitySpriteCells({});
    EXPECT_EQ(f.cell(1, 0).sprFront->sprite(), f.res().spriteNet);
    EXPECT_EQ(f.cracks().CountCurrent(), 1);
}

TEST(PreviewTest, PoolAnswersOnlyItsKindAndCanBeEmptied) {
    BoardFixture f;
    f.Open();
    PoolsCellShadown& pool = f.shadows();
    // An unknown kind gives null even though the second argument, false, allows a new object to be
    // made. With true, only an object already in the pool will do.
    EXPECT_EQ(pool.GetObjectForType("Shadow", false, true, false), nullptr);
    EXPECT_EQ(pool.GetObjectForType("CellShadown", true, true, false), nullptr) << "nothing pooled yet";
    CellShadown* a = pool.GetObjectForType("CellShadown", false, true, false);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->gameObject()->name, "CellShadown");
    pool.PoolObject(a, 0.0f);
    pool.PoolObject(a, 0.0f);
    EXPECT_EQ(pool.CountPooled(), 1) << "pooled twice, listed once";
    EXPECT_EQ(pool.GetObjectForType("CellShadown", true, true, false), a);
    // Returned once more, so that the call without arguments below has something to destroy.
    pool.PoolObject(a, false);
    // The weak reference empties when the object dies, which tells destruction from mere removal
    // from the list. The check waits for a frame to pass.
    eng::Weak<CellShadown> pooled = a->WeakSelf<CellShadown>();
    pool.PoolObject();
    f.host.Frame();
    EXPECT_FALSE(pooled) << "destroyed, not just forgotten";
    EXPECT_EQ(pool.CountPooled(), 0);
    CellShadown* b = pool.GetObjectForType("CellShadown", true, true, false);
    EXPECT_EQ(b, nullptr);
    b = pool.GetObjectForType("CellShadown", false, true, false);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->gameObject()->activeSelf());
}

TEST(PreviewTest, DestroyingTheSquaresDuringAClearingLeavesNothingForTheDelayedRemovals) {
    BoardFixture f;
    f.Open();
    f.FillRow(4, {0});
    const std::vector<BPoint> piece = {{4, 0, 1}};
    f.board().SetActiveCells(true, 2, piece);
    ASSERT_EQ(f.board().CheckFullCells(piece, 2), 1);
    f.board().EatCells(piece, 2);
    MovePreview(f, {}, Square(0, 0), 2);
    // Seven overlays of row 4, as the dropped square at distance 0 shows none, and four shadows of
    // the preview.
    ASSERT_EQ(f.ShownSquares().size(), 11u);
    f.shadows().PoolObjectChild();
    f.host.Frame();
    EXPECT_TRUE(f.shadows().transform()->children().empty());
    EXPECT_EQ(f.shadows().CountSuggest(), 0);
    // Runs past the wave's last step at 0.7 s, when each delayed removal finds its overlay gone.
    // Bursts live 1.5 s, so all eight are still there to be counted.
    f.host.RunFor(1.0f);
    EXPECT_TRUE(f.shadows().transform()->children().empty());
    EXPECT_EQ(f.Bursts().size(), 8u) << "the wave itself runs on";
}

TEST(PreviewTest, HintMarksTheOnlyPlacementUntilReset) {
    BoardFixture f;
    f.Open();
    // A reset with no hint set must be harmless.
    f.board().ResetUnique();
    const std::vector<BPoint> piece = {{0, 0, 1}, {0, 1, 1}};
    f.board().SetUnique(piece);
    f.board().SetUnique(piece);
    ASSERT_EQ(f.board().listUnique.size(), 4u) << "a second call adds a second set";
    for (auto& w : f.board().listUnique) {
        ASSERT_TRUE(w);
        EXPECT_EQ(w->name, "Suggest");
        EXPECT_EQ(w->transform()->parent(), f.board().transform());
        // Between the cell and the drag shadow at -0.1, so a held piece's preview covers the hint.
        EXPECT_NEAR(w->transform()->position().z, -0.05f, 1e-6);
    }
    // Markers follow the footprint's order, so the second belongs to the square (0,1).
    EXPECT_EQ(BoardFixture::CellAt(f.board().listUnique[1]->transform()->position()), (Cellpos{0, 1}));
    // Copied because the reset empties the board's list; the copies then show that the markers
    // were destroyed, not just dropped from it.
    std::vector<eng::Weak<eng::GameObject>> markers = f.board().listUnique;
    f.board().ResetUnique();
    f.host.Frame();
    EXPECT_TRUE(f.board().listUnique.empty());
    for (auto& w : markers) EXPECT_FALSE(w);
}

}  // namespace
