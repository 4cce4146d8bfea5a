/*
 * Checks whole-board operations on a real GamePlay scene: snapshot, reset, fade waves, game-over
 * dissolve, light sweep, the continue clearing and the board dump. Each test opens a BoardFixture,
 * fills cells directly and triggers one operation. Timed effects are watched by stepping small
 * frames and noting in a map keyed by cell when each face first changes; those times are then held
 * against a formula with a tolerance of a step or two. Row i grows upward and column j to the
 * right, which the wave formulas rely on.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "board/BoardDump.h"
#include "effects/BlockEndGame.h"
#include "engine/platform/Resources.h"
#include "engine/tween/Anim.h"
#include "game/board/BoardFixture.h"
#include "pieces/Block.h"

namespace {

TEST(BoardEdgesTest, SnapshotListsFilledCellsRowByRowWithoutItemCounts) {
    for (int type : {8, 11, 9, 10}) {
        BoardFixture f(type);
        f.Open();
        EXPECT_TRUE(f.board().GetCellsData().empty()) << type;
        // The fills come in the reverse of the expected order, so the snapshot has to follow the
        // board and not the order of filling. Each entry reads row, column, jewel, status and two
        // zeros: this fill becomes {5, 1, 2, 3, 0, 0}.
        f.Fill(5, 1, 2, 3);
        f.Fill(0, 6, 4, 1);
        f.Fill(0, 2, 0, 2);
        const std::vector<GameData::CellData> expected = {
            {0, 2, 0, 2, 0, 0}, {0, 6, 4, 1, 0, 0}, {5, 1, 2, 3, 0, 0}};
        EXPECT_EQ(f.board().GetCellsData(), expected) << type;
    }
}

TEST(BoardEdgesTest, ResetEmptiesAndHidesEveryCell) {
    BoardFixture f;
    f.Open();
    f.Fill(3, 3, 5);
    f.Fill(7, 0, 1, 4);
    // This cell is marked full without having a status, so the reset must clear the flag on its
    // own and not only on filled cells.
    f.cell(2, 2).SetIsAbilityFull(true);
    f.board().ResetCells();
    for (int i = 0; i < 8; ++i) {
        for (int j = 0; j < 8; ++j) {
            const Cell& c = f.cell(i, j);
            EXPECT_FALSE(f.board().IsActiveCell(i, j));
            EXPECT_EQ(c.sprFront->color(), eng::Color::Clear());
            EXPECT_FALSE(c.IsAbilityFull());
            EXPECT_EQ(c.IdSprite(), 0);
            EXPECT_EQ(c.sprFront->sprite(), f.res().spriteNet);
        }
    }
    f.host.RunFor(0.4f);
    EXPECT_EQ(f.cell(0, 7).sprFront->color().a, 0) << "hidden until the board fades in";
    f.board().EffectIn();
    // Cell (0, 7) is the last to appear: it waits 0.5 + 0.05 * 14 = 1.2 s and fades for 0.1 s, so
    // 1.6 s covers the whole wave.
    f.host.RunFor(1.6f);
    EXPECT_EQ(f.cell(0, 7).sprFront->color(), eng::Color::White());
}

TEST(BoardEdgesTest, FadeOutWaveRunsFromTheBottomRightCorner) {
    BoardFixture f;
    f.Open();
    const float step = 0.007f;
    std::map<Cellpos, double> started;
    f.board().ResetEffect();
    for (double t = step; t < 1.5; t += step) {
        f.host.Frame(step);
        // Only the first frame on which a face is seen below full alpha is stored; later frames
        // leave the entry alone.
        for (int i = 0; i < 8; ++i)
            for (int j = 0; j < 8; ++j)
                if (!started.count({i, j}) && f.cell(i, j).sprFront->color().a < 1)
                    started[Cellpos(i, j)] = t;
    }
    ASSERT_EQ(started.size(), 64u);
    for (int i = 0; i < 8; ++i) {
        for (int j = 0; j < 8; ++j) {
            // The delay grows with the distance from cell (0, 7). That corner starts at 0.5 s, and
            // the opposite one, (7, 0), at 0.5 + 0.05 * 14 = 1.2 s.
            const double expected = 0.5 + 0.05 * (i + (7 - j));
            EXPECT_GE(started[Cellpos(i, j)], expected - 1e-6) << i << "," << j;
            EXPECT_LE(started[Cellpos(i, j)], expected + 2 * step) << i << "," << j;
        }
    }
    EXPECT_EQ(f.cell(7, 0).sprFront->color(), eng::Color::Clear());
}

TEST(BoardEdgesTest, GameOverDissolvesFilledCellsRowByRowOverEndBlocks) {
    struct Case {
        int type;
        const char* sprite;
    };
    const Case cases[] = {{8, "end_block"}, {10, "end_block"}, {9, "end_block_time"}, {11, "end_block_bomb"}};
    for (const Case& k : cases) {
        BoardFixture f(k.type);
        f.Open();
        // The board's size depends on the game type, so the last row is computed after the fixture
        // has set it up.
        const int top = BoardFixture::N() - 1;
        f.Fill(0, 0, 1);
        f.Fill(0, 3, 2);
        f.Fill(top, 5, 3);
        f.board().GameOverEffect();
        const eng::Sprite* want = eng::Resources::LoadSprite(std::string("Sprites/") + k.sprite);
        for (auto [i, j] : {Cellpos{0, 0}, Cellpos{0, 3}, Cellpos{top, 5}}) {
            auto* block = f.cell(i, j).gameObject()->GetComponentInChildren<BlockEndGame>();
            ASSERT_NE(block, nullptr) << k.type;
            EXPECT_EQ(block->spriteRenderer->sprite(), want) << k.type;
            EXPECT_NEAR(block->transform()->position().z, 0.1f, 1e-6) << "just behind the face";
        }
        EXPECT_EQ(f.cell(1, 1).gameObject()->GetComponentInChildren<BlockEndGame>(), nullptr)
            << "empty cells";

        const float step = 0.05f;
        std::map<Cellpos, double> began, ended;
        // The last row starts 0.1 * top seconds in and a dissolve may take 6 s; the extra 0.3 s
        // leaves room for the final frames. On an 8-row board the loop therefore runs for 7 s.
        for (double t = step; t < 0.1 * top + 6.3; t += step) {
            f.host.Frame(step);
            for (auto [i, j] : {Cellpos{0, 0}, Cellpos{0, 3}, Cellpos{top, 5}}) {
                float a = f.cell(i, j).sprFront->color().a;
                if (!began.count({i, j}) && a < 1) began[Cellpos(i, j)] = t;
                if (!ended.count({i, j}) && a == 0) ended[Cellpos(i, j)] = t;
            }
        }
        ASSERT_EQ(ended.size(), 3u) << k.type;
        EXPECT_LE(began[Cellpos(0, 0)], 2 * step + 1e-6) << k.type;
        // Rows start 0.1 s apart. With top = 7 the change is expected at 0.7 s plus the one frame
        // before it shows, 0.75 s, give or take a step.
        EXPECT_NEAR(began[Cellpos(top, 5)], 0.1 * top + step, step + 1e-6) << k.type;
        // A dissolve's length varies between 1 and 6 s, so only the range can be checked, widened
        // by one step for the coarse sampling.
        for (auto& [c, t] : ended) {
            EXPECT_GE(t - began[c], 1.0 - step - 1e-6) << k.type;
            EXPECT_LE(t - began[c], 6.0 + step + 1e-6) << k.type;
        }
        EXPECT_TRUE(f.board().IsActiveCell(0, 0)) << "cells keep their status";
    }
}

// Play again can come 3 s after the game-over look started, while dissolves of up to 6 s
// are still under way; none of them may hide a cell of the new game.
TEST(BoardEdgesTest, AReplayWhileTheGameOverDissolveRunsShowsEveryCellAgain) {
    BoardFixture f;
    f.Open();
    // With every cell filled, every cell has a dissolve that could outlast the reset. The reset
    // comes at 3.5 s and the fade-in at 5 s, while the slowest dissolve could end at 0.7 + 6 = 6.7
    // s. Looking at 11 s catches a face that such a leftover has hidden after it was shown.
    for (int i = 0; i < BoardFixture::N(); ++i) f.FillRow(i);
    f.board().GameOverEffect();
    f.host.RunFor(3.5f);
    f.board().ResetCells();
    f.host.RunFor(1.5f);
    f.board().EffectIn();
    f.host.RunFor(6.0f);
    std::vector<Cellpos> hidden;
    for (int i = 0; i < BoardFixture::N(); ++i)
        for (int j = 0; j < BoardFixture::N(); ++j)
            if (f.cell(i, j).sprFront->color() != eng::Color::White()) hidden.push_back({i, j});
    EXPECT_EQ(hidden, std::vector<Cellpos>{}) << "faces left hidden by the old dissolve";
}

TEST(BoardEdgesTest, LightSweepMasksOnlyFilledCellsAndSwitchesAllOff) {
    BoardFixture f;
    f.Open();
    f.Fill(2, 2, 1);
    f.Fill(6, 0, 3, 4);
    f.cell(5, 5).SetSpriteMask(true, 0);
    f.board().SetSpriteMask(false);
    // Cell (5, 5) is empty but has its mask on. Switching on touches filled cells only and must
    // leave this mask as it is, while switching off must reach it too.
    f.cell(5, 5).SetSpriteMask(true, 0);
    f.board().SetSpriteMask(true);
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 8; ++j) {
            bool filled = (i == 2 && j == 2) || (i == 6 && j == 0);
            EXPECT_EQ(f.cell(i, j).spriteMask->enabled, filled || (i == 5 && j == 5)) << i << "," << j;
        }
    f.board().SetSpriteMask(false);
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 8; ++j) EXPECT_FALSE(f.cell(i, j).spriteMask->enabled) << i << "," << j;
}

// Fills the whole board but the cells of the 5 × 5 area at (x, y) missing from `filled`.
void PrepareSaveMe(BoardFixture& f, int x, int y, const std::set<Cellpos>& filled) {
    for (int i = 0; i < BoardFixture::N(); ++i)
        for (int j = 0; j < BoardFixture::N(); ++j) {
            // The area is half open: x to x + 4 and y to y + 4. The caller has to keep it on the
            // board if all 25 cells are to count.
            bool inArea = i >= x && i < x + 5 && j >= y && j < y + 5;
            if (!inArea || filled.count({i, j})) f.Fill(i, j, (i + j) % 6);
        }
}

TEST(BoardEdgesTest, ContinueClearsTheAreaWhenItsLastShakeEnds) {
    BoardFixture f(10);
    f.Open();
    std::vector<TrayPiece> tray = f.SetTray({0});
    ASSERT_EQ(tray.size(), 1u);
    std::set<Cellpos> filled;
    // Counting 12 cells in rows of five fills rows 3 and 4 of the area and then (5, 1) and (5, 2),
    // which leaves 13 of its cells empty.
    for (int k = 0; k < 12; ++k) filled.insert({3 + k / 5, 1 + k % 5});
    PrepareSaveMe(f, 3, 1, filled);
    // Only the re-test after the clearing shows the piece again.
    tray[0]->SetColors(false);
    eng::AudioDevice::ClearPlayed();

    f.manager().StartCoroutine(f.board().EatCellsSaveMe(3, 1));
    const float step = 0.02f;
    double t = 0, clearedAt = -1;
    int maxShaking = 0;
    std::map<Cellpos, double> turned;
    while (t < 3.0) {
        int shaking = 0;
        // The tweens are counted before the frame is stepped, so when the clearing is noticed
        // below, the count still describes the moment just before it.
        for (auto& c : filled) shaking += eng::Anim::IsTweening(f.cell(c.first, c.second).transform());
        maxShaking = std::max(maxShaking, shaking);
        f.host.Frame(step);
        t += step;
        for (auto& c : filled)
            if (!turned.count(c) && f.cell(c.first, c.second).transform()->localEulerAngles().z != 0)
                turned[c] = t;
        int stillFilled = 0;
        for (auto& c : filled) stillFilled += f.board().IsActiveCell(c.first, c.second);
        // Any drop below 12 is taken as the moment of clearing, and the check for 0 then rules out
        // cells going one by one.
        if (clearedAt < 0 && stillFilled < 12) {
            clearedAt = t;
            EXPECT_EQ(stillFilled, 0) << "the whole area clears at once";
            EXPECT_GE(shaking, 1) << "a shake was still running the frame before";
        }
    }
    EXPECT_EQ(maxShaking, 12);
    ASSERT_EQ(turned.size(), 12u);
    for (auto& [c, at] : turned) {
        // The coroutine first waits 0.5 s and each shake then adds its own delay, so the first
        // turn falls between 0.6 and 0.8 s, plus up to two frames until it can be seen.
        EXPECT_GE(at, 0.5 + 0.1 - 1e-6) << "each shake waits 0.1 to 0.3 s";
        EXPECT_LE(at, 0.5 + 0.3 + 2 * step + 1e-6);
    }
    ASSERT_GT(clearedAt, 0);
    // A shake lasts 1.5 s and the clearing waits for the last of them, which puts it between 0.5 +
    // 0.1 + 1.5 = 2.1 s and 0.5 + 0.3 + 1.5 = 2.3 s, plus a step.
    EXPECT_GE(clearedAt, 0.5 + 0.1 + 1.5 - 1e-6);
    EXPECT_LE(clearedAt, 0.5 + 0.3 + 1.5 + step + 1e-6);
    EXPECT_EQ(f.Count("erase"), 1);
    for (int i = 3; i < 8; ++i)
        for (int j = 1; j < 6; ++j) {
            EXPECT_FALSE(f.board().IsActiveCell(i, j));
            // The shake turns the cells, so they must be upright again once the area has been
            // cleared.
            EXPECT_EQ(f.cell(i, j).transform()->eulerAngles(), eng::Vector3(0, 0, 0));
        }
    EXPECT_TRUE(f.board().IsActiveCell(2, 1)) << "outside the area";
    std::map<Cellpos, std::string> bursts;
    for (auto& [c, kind] : f.Bursts()) bursts[c] = kind;
    EXPECT_EQ(bursts.size(), 25u) << "empty cells of the area burst too";
    // The burst is named after the jewel the cell held: PrepareSaveMe gave (3, 1) the jewel (3 +
    // 1) % 6 = 4.
    EXPECT_EQ(bursts[Cellpos(3, 1)], "4");
    EXPECT_EQ(bursts[Cellpos(7, 5)], "0") << "an empty cell bursts with jewel 0";
    EXPECT_TRUE(tray[0]->isVisible) << "the tray was tested again";
}

TEST(BoardEdgesTest, ContinueOverAnEmptyAreaClearsAtOnceAfterItsWait) {
    BoardFixture f(8);
    f.Open();
    PrepareSaveMe(f, 2, 2, {});
    eng::AudioDevice::ClearPlayed();
    f.manager().StartCoroutine(f.board().EatCellsSaveMe(2, 2));
    // With no filled cell there is no shake to wait for, only the first 0.5 s. The two frames end
    // at 0.45 and 0.55 s, one on either side of it.
    f.host.Frame(0.45f);
    EXPECT_EQ(f.Count("erase"), 0);
    f.host.Frame(0.1f);
    EXPECT_EQ(f.Count("erase"), 1);
    EXPECT_EQ(f.board().countCell, 0);
}

TEST(BoardEdgesTest, DumpHoldsEveryCellAndTheShadowCounts) {
    BoardFixture f;
    f.Open();
    f.Fill(0, 1, 3);
    f.Fill(7, 7, 5, 4);
    f.board().SetSuggests(0.9f, {{4, 4, 1}, {4, 5, 1}}, 2);
    nlohmann::ordered_json d = DumpBoard();
    EXPECT_EQ(d["size"], 8);
    EXPECT_EQ(d["built"], true);
    ASSERT_EQ(d["cells"].size(), 8u);
    // A dumped cell lists its status first and its jewel second, the reverse of Fill's arguments:
    // Fill(7, 7, 5, 4) comes out as [4, 5].
    EXPECT_EQ(d["cells"][0][1], nlohmann::ordered_json::array({1, 3}));
    EXPECT_EQ(d["cells"][7][7], nlohmann::ordered_json::array({4, 5}));
    EXPECT_EQ(d["cells"][0][0], nlohmann::ordered_json::array({0, 0}));
    EXPECT_EQ(d["shadows"]["suggest"], 2);
    EXPECT_EQ(d["shadows"]["live"], 2);
    // Resetting the suggestion returns its two squares to the pool, so they move to the pooled
    // count instead of disappearing.
    f.shadows().ResetSuggest();
    EXPECT_EQ(DumpBoard()["shadows"]["pooled"], 2);
}

}  // namespace
