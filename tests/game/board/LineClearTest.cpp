/*
 * Checks line clearing on the real board: which lines count as complete, what they score, which
 * sounds and label they bring, and how the cleared cells burst. A drop takes three calls in order:
 * SetActiveCells fills the footprint, CheckFullCells counts and marks the complete lines and gives
 * score, sound and label, and EatCells empties the marked cells and starts the wave. Tests that
 * stop after the second call therefore still find the jewels in place. Sounds are read from the
 * audio device's record, which is emptied just before the step under test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

#include "engine/render/TextMesh.h"
#include "game/board/BoardFixture.h"
#include "screens/ScoreAndEffect.h"

namespace {

// The spelling must match the names the game asks for, since the counts below look the sounds up
// by these strings.
const char* const PRAISES[] = {"sound_good", "sound_great", "sound_amazing", "sound_exilent"};

// Sums over all the praises, so a wrong one played beside the right one shows up as a total above
// the expected count.
int PraiseCount(const BoardFixture& f) {
    int n = 0;
    for (const char* p : PRAISES) n += f.Count(p);
    return n;
}

// A board on which the footprint completes `lines` lines: rows 0… (up to four) and then
// columns 0…, with one footprint square per line off every other line.
std::vector<BPoint> PrepareLines(BoardFixture& f, int lines) {
    // Seven lines give rows 0-3 and columns 0-2, with footprint squares (0,7) to (3,7) and (7,0)
    // to (7,2). Column 7 then holds four squares and row 7 three, so neither completes and adds a
    // line to the count.
    const int rows = std::min(lines, 4);
    const int cols = lines - rows;
    std::vector<BPoint> piece;
    for (int r = 0; r < rows; ++r) piece.push_back({r, 7, 1});
    for (int c = 0; c < cols; ++c) piece.push_back({7, c, 1});
    for (int r = 0; r < rows; ++r) f.FillRow(r, {7});
    for (int c = 0; c < cols; ++c) f.FillCol(c, {7});
    return piece;
}

// Guards the end of the scan: a loop stopping one cell short would take a line open only at its
// last cell for complete, then score it.
TEST(LineClearTest, ALineWhoseOnlyGapIsAtItsEndIsNotComplete) {
    struct Case {
        const char* what;
        bool row;  // else a column; its far end is the last column, or the top row
    };
    const Case cases[] = {{"row open at its last column", true}, {"column open at its top row", false}};
    for (const Case& c : cases) {
        BoardFixture f;
        f.Open();
        const int n = BoardFixture::N();
        const int end = n - 1;
        // Line 2 lacks the dropped square and its far end; the square fills the first gap only.
        if (c.row)
            f.FillRow(2, {3, end});
        else
            f.FillCol(2, {3, end});
        const std::vector<BPoint> piece = {c.row ? BPoint{2, 3, 1} : BPoint{3, 2, 1}};
        const int before = f.manager().score;
        f.board().SetActiveCells(true, 3, piece);
        EXPECT_EQ(f.board().CheckFullCells(piece, 3), 0) << c.what;
        EXPECT_EQ(f.manager().score, before) << c.what;
        // The loop stops before the far end and so includes the dropped square at index 3: an
        // incomplete line keeps all its jewels.
        for (int k = 0; k < end; ++k)
            EXPECT_TRUE(c.row ? f.board().IsActiveCell(2, k) : f.board().IsActiveCell(k, 2)) << c.what << " " << k;
        EXPECT_FALSE(c.row ? f.board().IsActiveCell(2, end) : f.board().IsActiveCell(end, 2)) << c.what;
    }
}

// Each case drops a footprint that completes exactly the given number of lines on a fresh board
// and compares the gain in score, not the total. The same jewel number, 3, also picks the label
// whose text is checked.
TEST(LineClearTest, ScoreTableForOneToSevenLinesWithPraiseSounds) {
    struct Case {
        int lines;
        int points;
        const char* praise;
    };
    const Case cases[] = {{1, 72, nullptr},          {2, 216, "sound_good"},     {3, 432, "sound_great"},
                          {4, 864, "sound_amazing"}, {5, 1440, "sound_exilent"}, {6, 1872, "sound_exilent"},
                          {7, 1944, "sound_exilent"}};
    for (const Case& k : cases) {
        BoardFixture f;
        f.Open();
        std::vector<BPoint> piece = PrepareLines(f, k.lines);
        const int before = f.manager().score;
        eng::AudioDevice::ClearPlayed();
        f.board().SetActiveCells(true, 3, piece);
        EXPECT_EQ(f.board().CheckFullCells(piece, 3), k.lines);
        EXPECT_EQ(f.manager().score - before, k.points) << k.lines;
        EXPECT_EQ(f.Count("erase"), 1) << k.lines;
        EXPECT_FLOAT_EQ(f.VolumeOf("erase"), 0.6f);
        // Asked once for the score and once for the label.
        EXPECT_EQ(PraiseCount(f), k.praise ? 2 : 0) << k.lines;
        if (k.praise) {
            EXPECT_EQ(f.Count(k.praise), 2) << k.lines;
            EXPECT_FLOAT_EQ(f.VolumeOf(k.praise), 0.6f);
        }
        EXPECT_EQ(ScoreAndEffect::instance->txtScores[3]->text(), std::to_string(k.points)) << k.lines;
    }
}

// Counts outside 1 to 5 follow 1440 + 72 per line: 0 gives 1440 and 10 gives 1440 + 720 = 2160, as
// 6 and 7 give 1872 and 1944 in the table above. Five lines give 1440, not 1800. GetScore also
// plays the praise, hence two sounds for two calls.
TEST(LineClearTest, ScoreRuleOfTheLastRowAnswersAnyOtherCount) {
    BoardFixture f;
    f.Open();
    eng::AudioDevice::ClearPlayed();
    EXPECT_EQ(f.board().GetScore(0), 1440);
    EXPECT_EQ(f.board().GetScore(10), 2160);
    EXPECT_EQ(f.Count("sound_exilent"), 2);
}

TEST(LineClearTest, TutorialClearsAndLabelsLinesButScoresNothing) {
    BoardFixture f;
    f.Open();
    // Puts the game in the tutorial, where CheckFullCells leaves the score alone. The praise is
    // then heard once, for the label, instead of twice.
    Data::countHelp = 2;
    std::vector<BPoint> piece = PrepareLines(f, 2);
    const int before = f.manager().score;
    eng::AudioDevice::ClearPlayed();
    f.board().SetActiveCells(true, 1, piece);
    ASSERT_EQ(f.board().CheckFullCells(piece, 1), 2);
    f.board().EatCells(piece, 1);
    EXPECT_EQ(f.manager().score, before);
    EXPECT_EQ(f.Count("sound_good"), 1);
    EXPECT_EQ(ScoreAndEffect::instance->txtScores[1]->text(), "216");
    for (int k = 0; k < 8; ++k) EXPECT_FALSE(f.board().IsActiveCell(0, k));
}

// Only the square at (3,5) lies in the completed row; (4,5) merely belongs to the footprint.
// Smaller z is nearer the viewer, so -3 puts the label before the board.
TEST(LineClearTest, OneLineLabelSitsOverTheDroppedSquareInFrontOfTheBoard) {
    BoardFixture f;
    f.Open();
    f.FillRow(3, {5});
    const std::vector<BPoint> piece = {{3, 5, 1}, {4, 5, 1}};
    f.board().SetActiveCells(true, 0, piece);
    ASSERT_EQ(f.board().CheckFullCells(piece, 0), 1);
    eng::Transform* label = ScoreAndEffect::instance->scores[0];
    EXPECT_NEAR(label->position().x, f.cell(3, 5).transform()->position().x, 1e-5);
    EXPECT_FLOAT_EQ(label->position().z, -3.0f);
    EXPECT_EQ(ScoreAndEffect::instance->txtScores[0]->text(), "72");
}

TEST(LineClearTest, CheckMarksTheLinesButEmptiesNothing) {
    BoardFixture f;
    f.Open();
    // Both lines lack only their shared cell (2,6), so a single square completes the two of them.
    f.FillRow(2, {6});
    f.FillCol(6, {2});
    const std::vector<BPoint> piece = {{2, 6, 1}};
    f.board().SetActiveCells(true, 0, piece);
    ASSERT_EQ(f.board().CheckFullCells(piece, 0), 2);
    int marked = 0;
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 8; ++j) {
            marked += f.cell(i, j).IsAbilityEat();
            EXPECT_EQ(f.cell(i, j).IsAbilityEat(), i == 2 || j == 6) << i << "," << j;
        }
    // Eight cells of row 2 and eight of column 6 share one, so 8 + 8 - 1 = 15 are marked.
    EXPECT_EQ(marked, 15) << "the crossing cell is marked once";
    EXPECT_TRUE(f.board().IsActiveCell(2, 0));
}

TEST(LineClearTest, NoCompletedLineScoresAndSoundsNothing) {
    BoardFixture f;
    f.Open();
    // The drop fills (0,1) but leaves (0,2) open, so row 0 stays one jewel short.
    f.FillRow(0, {1, 2});
    const std::vector<BPoint> piece = {{0, 1, 1}, {1, 1, 1}};
    f.board().SetActiveCells(true, 0, piece);
    const int before = f.manager().score;
    eng::AudioDevice::ClearPlayed();
    EXPECT_EQ(f.board().CheckFullCells(piece, 0), 0);
    EXPECT_EQ(f.manager().score, before);
    EXPECT_TRUE(f.Sounds().empty());
}

// The wave: every cleared cell is empty at once; its overlay in the piece's jewel hides it
// until |delta| × 0.1 s, when its burst starts. delta counts along the line from the
// footprint square whose pass reached the cell first (rows before columns, in footprint order).
TEST(LineClearTest, WaveSpreadsFromThePieceAtATenthOfASecondPerCell) {
    struct Case {
        const char* what;
        std::vector<BPoint> piece;
        std::vector<int> rows, cols;  // lines completed by the drop
        std::map<Cellpos, int> delta;
    };
    // Signed distance along row r from the square in column `from`: row(2, 5) gives 5 at column 0
    // and -2 at column 7. The checks below use only its size, since the wave runs both ways at the
    // same speed.
    auto row = [](int r, int from) {
        std::map<Cellpos, int> m;
        for (int k = 0; k < 8; ++k) m[Cellpos(r, k)] = from - k;
        return m;
    };
    // map::insert keeps the entry already in `a` for a key in both, so the first pass to reach a
    // cell wins, as in the game.
    auto merge = [](std::map<Cellpos, int> a, const std::map<Cellpos, int>& b) {
        a.insert(b.begin(), b.end());
        return a;
    };
    // Cell (2,6) lies on both lines. The row pass of the first square (2,5) takes it with 5 - 6 =
    // -1, so the loop skips k = 2 rather than overwrite it with the 0 of its own square.
    std::map<Cellpos, int> crossing = row(2, 5);
    for (int k = 0; k < 8; ++k)
        if (k != 2) crossing[Cellpos(k, 6)] = 2 - k;
    std::map<Cellpos, int> vertical = merge(merge(row(0, 4), row(1, 4)), row(2, 4));
    // Column 4 is not complete, yet the column pass from (0,4) takes the marked cells it meets
    // before the later squares get their turn. So (1,4) and (2,4) burst after 0.1 and 0.2 s
    // although the piece covers them.
    vertical[Cellpos(1, 4)] = -1;
    vertical[Cellpos(2, 4)] = -2;
    std::map<Cellpos, int> lFromAbove = row(5, 2);
    // The anchor (6,2) comes first in the footprint, so its column pass takes (5,2) at distance 6
    // - 5 = 1 before that square's own row pass could give it 0.
    lFromAbove[Cellpos(5, 2)] = 1;
    const Case cases[] = {
        {"one square ending a row", {{0, 2, 1}}, {0}, {}, row(0, 2)},
        {"domino: the crossing cell goes with the first square's row pass",
         {{2, 5, 1}, {2, 6, 1}},
         {2},
         {6},
         crossing},
        {"vertical three: the first square's column pass reaches the squares above it",
         {{0, 4, 1}, {1, 4, 1}, {2, 4, 1}},
         {0, 1, 2},
         {},
         vertical},
        {"L piece anchored in the row", {{5, 2, 1}, {5, 3, 1}, {6, 2, 1}}, {5}, {}, row(5, 2)},
        {"L piece anchored off the row: its column pass takes the square below it",
         {{6, 2, 1}, {5, 2, 1}, {5, 3, 1}},
         {5},
         {},
         lFromAbove},
    };
    for (const Case& k : cases) {
        BoardFixture f;
        f.Open();
        for (int r : k.rows) f.FillRow(r);
        for (int c : k.cols) f.FillCol(c);
        // The lines were filled whole, so the footprint is emptied again before the drop puts
        // jewel 4 there.
        for (const BPoint& p : k.piece) f.board().SetActiveCell(false, 0, 0, p.x, p.y);
        f.board().SetActiveCells(true, 4, k.piece);
        ASSERT_EQ(f.board().CheckFullCells(k.piece, 4), static_cast<int>(k.rows.size() + k.cols.size()))
            << k.what;
        f.board().EatCells(k.piece, 4);

        std::set<Cellpos> hidden;
        for (auto& [c, d] : k.delta) {
            EXPECT_FALSE(f.board().IsActiveCell(c.first, c.second)) << k.what;
            // A cell at distance 0 bursts without delay, so its overlay is never shown.
            if (d != 0) hidden.insert(c);
        }
        EXPECT_EQ(f.ShownSquareCells(), hidden) << k.what << ": overlays before the first frame";
        for (CellShadown* s : f.ShownSquares()) {
            EXPECT_EQ(s->spr->sprite(), f.res().spriteCellFront[4]) << k.what;
            EXPECT_EQ(s->spr->color(), eng::Color::White()) << k.what;
        }
        // Half a step first, so that each sample falls midway between two steps of the wave and
        // float rounding at the multiples of 0.1 s cannot decide the result.
        f.host.Frame(0.05f);
        // Seven is the greatest distance on a line of eight cells, so by the last sample the
        // covered set is empty. At m = 2, 0.25 s in, the cells at distances 0, 1 and 2 have burst
        // and those from 3 on are still covered.
        for (int m = 0; m <= 7; ++m) {
            std::set<Cellpos> burst, covered;
            for (auto& [c, d] : k.delta) (std::abs(d) <= m ? burst : covered).insert(c);
            EXPECT_EQ(f.BurstCells(), burst) << k.what << " at " << (0.05 + 0.1 * m) << " s";
            EXPECT_EQ(f.ShownSquareCells(), covered) << k.what << " at " << (0.05 + 0.1 * m) << " s";
            f.host.Frame(0.1f);
        }
        EXPECT_EQ(f.Bursts().size(), k.delta.size()) << k.what << ": every cell bursts once";
        // The unseen overlay of a delta-0 cell goes back to the pool (and may serve the next
        // cell); every overlay that was seen is destroyed when the wave reaches it.
        EXPECT_LE(f.shadows().CountPooled(), 1) << k.what;
        // Any child beyond the pooled ones would be an overlay left behind by the wave.
        EXPECT_EQ(f.shadows().transform()->childCount(), f.shadows().CountPooled()) << k.what;
        for (auto& b : f.Bursts()) EXPECT_EQ(b.second, "4") << k.what << ": the piece's jewel";
    }
}

TEST(LineClearTest, BurstsSitInFrontOfTheBoardAndGoAfterOneAndAHalfSeconds) {
    BoardFixture f;
    f.Open();
    f.board().SetActiveCell(true, 2, 1, 4, 4);
    f.board().EatCells(4, 4);
    f.host.Frame(0.05f);
    ASSERT_EQ(f.Bursts().size(), 1u);
    eng::Transform* burst = nullptr;
    for (eng::Transform* t : Pools::instance->transform()->children())
        if (t->gameObject()->name == "2") burst = t;
    ASSERT_NE(burst, nullptr);
    EXPECT_FLOAT_EQ(burst->position().z, -4.0f);
    EXPECT_NEAR(burst->position().x, f.cell(4, 4).transform()->position().x, 1e-5);
    // The time since the clearing is now 1.45 s, just within the burst's life; the next frame
    // takes it to 1.55 s.
    f.host.Frame(1.4f);
    EXPECT_EQ(f.Bursts().size(), 1u);
    f.host.Frame(0.1f);
    EXPECT_TRUE(f.Bursts().empty());
}

TEST(LineClearTest, ClearingTheWholeBoardBurstsEachCellInItsOwnColour) {
    BoardFixture f;
    f.Open();
    eng::AudioDevice::ClearPlayed();
    // The result tells whether anything was cleared, but the sound plays either way.
    EXPECT_FALSE(f.board().EatCells());
    EXPECT_EQ(f.Count("erase"), 1) << "also on an empty board";
    std::map<Cellpos, std::string> jewels;
    for (int k = 0; k < 20; ++k) {
        // Scatters 20 jewels over rows 0 to 2. As 3 and 8 share no factor, the eight steps within
        // a row hit eight different columns: k = 9 gives row 1, column 27 % 8 = 3. The size check
        // below confirms that no cell was filled twice.
        Cellpos c{k / 8, (k * 3) % 8};
        f.Fill(c.first, c.second, k % 6);
        jewels[c] = std::to_string(k % 6);
    }
    ASSERT_EQ(jewels.size(), 20u);
    eng::AudioDevice::ClearPlayed();
    EXPECT_TRUE(f.board().EatCells());
    EXPECT_EQ(f.Count("erase"), 1);
    f.host.Frame(0.02f);
    std::map<Cellpos, std::string> burst;
    for (auto& [c, kind] : f.Bursts()) burst[c] = kind;
    EXPECT_EQ(burst, jewels);
    EXPECT_TRUE(f.ShownSquares().empty()) << "overlays with delta 0 are never shown";
    EXPECT_TRUE(f.board().GetCellsData().empty());
}

TEST(LineClearTest, ClearingOneCellBurstsItWithoutSound) {
    BoardFixture f;
    f.Open();
    f.Fill(6, 1, 5);
    eng::AudioDevice::ClearPlayed();
    // Cell (6,2) is empty, so this call must add no burst; the single one found below belongs to
    // (6,1).
    f.board().EatCells(6, 2);
    f.board().EatCells(6, 1);
    f.host.Frame(0.02f);
    EXPECT_FALSE(f.board().IsActiveCell(6, 1));
    ASSERT_EQ(f.Bursts().size(), 1u);
    EXPECT_EQ(f.Bursts()[0], (std::pair<Cellpos, std::string>{{6, 1}, "5"}));
    EXPECT_TRUE(f.Sounds().empty());
}

TEST(LineClearTest, ClearedCellsTakeTheNextDropAtOnce) {
    BoardFixture f;
    f.Open();
    f.FillRow(1, {0});
    const std::vector<BPoint> piece = {{1, 0, 1}};
    f.board().SetActiveCells(true, 2, piece);
    ASSERT_EQ(f.board().CheckFullCells(piece, 2), 1);
    f.board().EatCells(piece, 2);
    // Cell (1,7) is the last the wave reaches, 0.7 s after the clearing, so this jewel lands while
    // the old overlay still waits there.
    f.board().SetActiveCells(true, 3, {{1, 7, 1}});
    EXPECT_TRUE(f.board().IsActiveCell(1, 7));
    // One second carries the wave past that last cell, whose delayed step must not touch the new
    // jewel's state or sprite.
    f.host.RunFor(1.0f);
    EXPECT_TRUE(f.board().IsActiveCell(1, 7))
        << "the wave reaching the cell later leaves the new jewel alone";
    EXPECT_EQ(f.cell(1, 7).sprFront->sprite(), f.res().spriteCellFront[3]);
}

}  // namespace
