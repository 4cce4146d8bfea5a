/*
 * Checks single cells and how the board addresses them: building the grid, world positions,
 * filling and emptying, status codes, bounds, the light mask and the fade-in of a face. Most tests
 * open a BoardFixture, which leaves a built and visible board, and then call the cell or the board
 * directly. The first test steps the scene itself, since it needs the time before the grid exists.
 * Delays are checked by stepping frames to just before and just after the expected moment.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "engine/render/SpriteRenderer.h"
#include "game/board/BoardFixture.h"

namespace {

// A step that divides none of the delays, so no delay ends exactly on a frame. A fade is
// seen from the frame after its delayed call, so starts are read within two steps.
constexpr float STEP = 0.007f;

TEST(CellTest, GridIsBuiltSevenTenthsOfASecondAfterTheFirstFrameAndFadesInAlongTheDiagonals) {
    BoardFixture f(8);
    double t = 0;
    // The bound of 1 s keeps the loop from running forever if the grid is not built; the assertion
    // after it then reports the failure.
    while (!f.board().IsBuilt() && t < 1.0) {
        f.host.Frame(STEP);
        t += STEP;
    }
    ASSERT_TRUE(f.board().IsBuilt());
    EXPECT_GE(t, 0.7 - 1e-6);
    EXPECT_LT(t, 0.7 + STEP);
    for (int i = 0; i < 8; ++i) {
        for (int j = 0; j < 8; ++j) {
            ASSERT_EQ(f.cell(i, j).sprFront->color().a, 0) << "a new cell starts hidden";
            ASSERT_EQ(f.cell(i, j).Status(), 0);
            ASSERT_FALSE(f.cell(i, j).spriteMask->enabled);
            ASSERT_EQ(f.cell(i, j).sprFront->sprite(), f.res().spriteNet);
        }
    }
    // The fade-in delays count from the frame that built the grid, so the start times below are
    // stored relative to it.
    const double built = t;
    std::map<Cellpos, double> started;
    while (t < built + 1.5) {
        f.host.Frame(STEP);
        t += STEP;
        for (int i = 0; i < 8; ++i)
            for (int j = 0; j < 8; ++j)
                if (!started.count({i, j}) && f.cell(i, j).sprFront->color().a > 0)
                    started[Cellpos(i, j)] = t - built;
    }
    ASSERT_EQ(started.size(), 64u);
    for (int i = 0; i < 8; ++i) {
        for (int j = 0; j < 8; ++j) {
            // The delay grows with the distance from cell (7, 0), which starts at 0.5 s. Cell (0,
            // 7) lies 14 steps away and starts at 0.5 + 0.05 * 14 = 1.2 s, so its 0.1 s fade is
            // over before the loop ends at 1.5 s.
            const double expected = 0.5 + 0.05 * ((7 - i) + j);
            EXPECT_GE(started[Cellpos(i, j)], expected) << i << "," << j;
            EXPECT_LE(started[Cellpos(i, j)], expected + 2 * STEP) << i << "," << j;
        }
    }
    EXPECT_NEAR(started[Cellpos(0, 7)] - started[Cellpos(7, 0)], 0.7, STEP + 1e-6);
    // Both cells are one step from the starting corner and share a delay of 0.55 s. They must
    // begin on the same frame, hence the exact comparison.
    EXPECT_DOUBLE_EQ(started[Cellpos(7, 1)], started[Cellpos(6, 0)]);
    EXPECT_EQ(f.cell(0, 7).sprFront->color(), eng::Color::White());
}

TEST(CellTest, CellsSitOnTheirBoardPositionsAtTheBlockScale) {
    BoardFixture f(10);
    f.Open();
    ASSERT_EQ(f.board().cells.size(), 10u);
    for (auto [i, j] : {Cellpos{0, 0}, Cellpos{9, 0}, Cellpos{4, 7}}) {
        eng::Vector3 p = f.cell(i, j).transform()->position();
        // The column gives x and the row gives y, with 0.67 between neighbours. Cell (4, 7) sits
        // at x = -3.01 + 4.69 = 1.68 and y = -2.23 + 2.68 = 0.45.
        EXPECT_NEAR(p.x, -3.01f + 0.67f * j, 1e-4);
        EXPECT_NEAR(p.y, -2.23f + 0.67f * i, 1e-4);
        EXPECT_EQ(p.z, 0);
        EXPECT_NEAR(f.cell(i, j).transform()->localScale().x, 0.796f, 1e-6);
        EXPECT_EQ(f.board().transformsCells[i][j], f.cell(i, j).transform());
    }
}

TEST(CellTest, FillingAndEmptyingSetSpriteStatusAndFullness) {
    BoardFixture f;
    f.Open();
    Cell& c = f.cell(2, 3);
    // A partly transparent tint makes the difference visible: filling leaves the colour alone,
    // while emptying sets it back to white.
    c.ChangeColor(eng::Color::FromBytes(255, 255, 255, 200));
    c.SetActive(true, 4, 1);
    EXPECT_EQ(c.sprFront->sprite(), f.res().spriteCellFront[4]);
    EXPECT_EQ(c.sprFront->color(), eng::Color::FromBytes(255, 255, 255, 200)) << "filling keeps the tint";
    EXPECT_EQ(c.IdSprite(), 4);
    EXPECT_TRUE(c.IsAbilityFull());
    c.SetActive(false, 0, 0);
    EXPECT_EQ(c.Status(), 0);
    EXPECT_EQ(c.sprFront->sprite(), f.res().spriteNet);
    EXPECT_EQ(c.sprFront->color(), eng::Color::White());
    EXPECT_EQ(c.IdSprite(), 0);
    EXPECT_FALSE(c.IsAbilityFull());
}

TEST(CellTest, StatusAndFullnessPropertiesGuardTheirValues) {
    BoardFixture f;
    f.Open();
    struct Case {
        const char* what;
        bool active;
        int filledWith;
        int write;
        bool fullWrite;
        int status;
        bool full;
    };
    // Fullness is more than a copy of the status. A non-zero status makes a cell full even when
    // false is written, but on an empty cell the written flag alone decides, so status 0 with full
    // true is possible.
    const Case cases[] = {
        {"status on a live cell", true, 0, 3, false, 3, true},
        {"status on an inactive cell is 0", false, 0, 3, false, 0, false},
        {"full false on a filled cell stays true", true, 1, 1, false, 1, true},
        {"full true on an empty cell", true, 0, 0, true, 0, true},
        {"full false on an empty cell", true, 0, 0, false, 0, false},
    };
    for (const Case& k : cases) {
        Cell& c = f.cell(5, 5);
        // One cell serves all the cases, so it is emptied first, while it is still active. A
        // status written to an inactive cell reads as 0, which is why the object is also switched
        // on again at the end of each round.
        c.SetActive(false, 0, 0);
        if (k.filledWith) c.SetActive(true, 2, k.filledWith);
        c.gameObject()->SetActive(k.active);
        c.SetStatus(k.write);
        c.SetIsAbilityFull(k.fullWrite);
        EXPECT_EQ(c.Status(), k.status) << k.what;
        EXPECT_EQ(c.IsAbilityFull(), k.full) << k.what;
        c.gameObject()->SetActive(true);
    }
}

TEST(CellTest, EveryNonZeroCodeCountsAsFilledAndHasItsOwnTest) {
    BoardFixture f;
    f.Open();
    for (int code = 0; code <= 5; ++code) {
        // The cell is emptied before each code, so nothing carries over from the previous one.
        // Code 0 stays empty, and code 1 is filled but matches none of the four special tests.
        f.board().SetActiveCell(false, 0, 0, 1, 1);
        if (code) f.Fill(1, 1, 0, code);
        const Cell& c = f.cell(1, 1);
        EXPECT_EQ(f.board().IsActiveCell(1, 1), code != 0) << code;
        EXPECT_EQ(c.IsStar(), code == 2) << code;
        EXPECT_EQ(c.IsBomb(), code == 3) << code;
        EXPECT_EQ(c.IsRocket(), code == 4) << code;
        EXPECT_EQ(c.IsAddTime(), code == 5) << code;
    }
}

TEST(CellTest, ADroppedPieceFillsExactlyItsCells) {
    BoardFixture f;
    f.Open();
    // In a piece's points x is the row and y the column, as the comparison below shows.
    const std::vector<BPoint> piece = {{3, 2, 1}, {4, 2, 1}, {4, 3, 1}};
    f.board().SetActiveCells(true, 2, piece);
    for (int i = 0; i < 8; ++i) {
        for (int j = 0; j < 8; ++j) {
            bool inPiece =
                std::any_of(piece.begin(), piece.end(), [&](auto& p) { return p.x == i && p.y == j; });
            EXPECT_EQ(f.board().IsActiveCell(i, j), inPiece) << i << "," << j;
            if (!inPiece) continue;
            EXPECT_EQ(f.cell(i, j).Status(), 1);
            EXPECT_EQ(f.cell(i, j).IdSprite(), 2);
            EXPECT_EQ(f.cell(i, j).sprFront->sprite(), f.res().spriteCellFront[2]);
        }
    }
    // The arguments are jewel, then status, then row and column, so this cell has status 4 and
    // jewel 3.
    f.board().SetActiveCell(true, 3, 4, 6, 6);
    EXPECT_EQ(f.cell(6, 6).Status(), 4);
    EXPECT_EQ(f.cell(6, 6).IdSprite(), 3);
}

TEST(CellTest, IndicesOffTheBoardAreIgnored) {
    BoardFixture f;
    f.Open();
    // One index at a time lies just outside, below 0 or at 8, while the other is valid. Reads
    // report an inactive or null cell and writes do nothing, which the empty snapshot at the end
    // confirms.
    for (auto [i, j] : {Cellpos{-1, 0}, Cellpos{0, -1}, Cellpos{8, 3}, Cellpos{3, 8}}) {
        EXPECT_FALSE(f.board().IsActiveCell(i, j));
        f.board().SetActiveCell(true, 1, 1, i, j);
        f.board().EatCells(i, j);
        EXPECT_EQ(f.board().GetCell(i, j), nullptr);
    }
    EXPECT_TRUE(f.board().GetCellsData().empty());
}

TEST(CellTest, MaskSwitchesAtOnceOrAfterItsDelayEvenWhilePaused) {
    BoardFixture f;
    f.Open();
    Cell& c = f.cell(0, 0);
    c.SetSpriteMask(true, 0);
    EXPECT_TRUE(c.spriteMask->enabled);
    Data::isPauseGame = true;
    c.SetSpriteMask(false, 0.3f);
    // The frames end at 0.25 and 0.35 s, on either side of the 0.3 s delay. The game stays paused
    // throughout, so the delay must not depend on the pause flag.
    f.host.Frame(0.25f);
    EXPECT_TRUE(c.spriteMask->enabled);
    f.host.Frame(0.1f);
    EXPECT_FALSE(c.spriteMask->enabled);
}

TEST(CellTest, FaceEffectWaitsHalfASecondPlusItsIndexThenFadesInATenth) {
    BoardFixture f;
    f.Open();
    Cell& c = f.cell(4, 4);
    c.Clear();
    c.Effect(eng::Color::White(), 4);
    // Index 4 gives a wait of 0.5 + 0.05 * 4 = 0.7 s. The face is still hidden at 0.69 s; the next
    // frame reaches 0.71 s and starts the fade. A further 0.05 s lands midway, and 0.06 s more
    // brings the total to 0.11 s, past the 0.1 s fade.
    f.host.Frame(0.69f);
    EXPECT_EQ(c.sprFront->color().a, 0);
    f.host.Frame(0.02f);
    f.host.Frame(0.05f);
    EXPECT_GT(c.sprFront->color().a, 0);
    EXPECT_LT(c.sprFront->color().a, 1);
    f.host.Frame(0.06f);
    EXPECT_EQ(c.sprFront->color(), eng::Color::White());
}

}  // namespace
