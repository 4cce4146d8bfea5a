/*
 * Plays drops on a bomb board through the items fixture and checks when a bomb appears, counts
 * down, explodes or is eaten by a line or a rocket flight. The manager's step counter rises with
 * drops that complete no line; the sixth places a bomb and returns the counter to 0. Pause and
 * game-over flags live in Data, outside the fixture object, and are read directly. Timing checks
 * run the host to just before and just after the expected moment.
 */
#include <gtest/gtest.h>

#include <string>

#include "effects/Pools.h"
#include "engine/render/TextMesh.h"
#include "game/items/ItemsFixture.h"

namespace {

constexpr int BOMB_BOARD = 11;

// Cells that complete no line: one per row and column of the upper half.
const std::vector<Cellpos> LONELY = {{4, 0}, {5, 1}, {6, 2}, {7, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}};

std::string Shown(const Bomb* b) {
    return b->txtCount->text();
}

TEST(Bombs, TheSixthDropWithoutALinePlacesABombThatShowsNineWhenTheDropIsOver) {
    ItemsFixture f(BOMB_BOARD);
    f.FillRow(0, {7});  // lots of filled cells for the search, no line
    for (int k = 0; k < 5; ++k) f.DropSingle(LONELY[k].first, LONELY[k].second);
    EXPECT_EQ(f.manager().items.countStep, 5);
    EXPECT_TRUE(f.bombs().Bombs().empty());
    EXPECT_EQ(f.Count("boomActive"), 0);

    f.DropSingle(LONELY[5].first, LONELY[5].second);
    ASSERT_EQ(f.bombs().Bombs().size(), 1u);
    const Bomb* bomb = f.bombs().Bombs()[0];
    EXPECT_EQ(f.manager().items.countStep, 0);
    EXPECT_EQ(f.Count("boomActive"), 1);
    EXPECT_EQ(bomb->Count(), 9);
    EXPECT_EQ(Shown(bomb), "9");
    const Cell& cell = f.cell(bomb->IBomb(), bomb->JBomb());
    EXPECT_EQ(cell.status, 3);
    // A freshly placed bomb dims the jewel under it to an alpha of 200/255, about 0.78.
    EXPECT_FLOAT_EQ(cell.sprFront->color().a, 200.0f / 255.0f);
}

TEST(Bombs, OtherBoardsNeverGetABombAndKeepTheirStepCounterAtZero) {
    for (int type : {8, 9, 10}) {
        ItemsFixture f(type);
        // Taken after the fixture is built, the last column lies inside whichever board was
        // opened, so row 0 stays one cell short of a line.
        f.FillRow(0, {Data::MATRIX_N - 1});
        for (const Cellpos& c : LONELY) f.DropSingle(c.first, c.second);
        EXPECT_EQ(f.manager().items.countStep, 0) << type;
        EXPECT_TRUE(f.bombs().Bombs().empty()) << type;
    }
}

TEST(Bombs, ADropThatCompletesALineCountsBombsDownButDoesNotAdvanceTheSteps) {
    ItemsFixture f(BOMB_BOARD);
    Bomb* bomb = f.PlaceBomb(5, 5, 7);
    // One more step would be the sixth, so a wrong advance would place a second bomb and reset the
    // counter; the checks on counter and list both catch it.
    f.manager().items.countStep = 5;
    f.FillRow(0, {0});
    f.DropSingle(0, 0);
    EXPECT_EQ(f.manager().items.countStep, 5);
    EXPECT_EQ(f.bombs().Bombs().size(), 1u);
    EXPECT_EQ(bomb->Count(), 6);
    EXPECT_EQ(Shown(bomb), "6");
}

TEST(Bombs, TheFirstOfTwoBombsRunningOutExplodesAndTheGameEndsASecondLater) {
    ItemsFixture f(BOMB_BOARD);
    f.manager().SetScore(10);
    // Both counts run out on the same drop, which leaves the list order to decide where the
    // explosion lies.
    f.PlaceBomb(5, 5, 1);
    f.PlaceBomb(6, 6, 1);
    f.DropSingle(3, 3);

    // One explosion, at the first bomb of the list; every bomb is gone with it.
    EXPECT_EQ(f.Count("boomBreak"), 1);
    EXPECT_TRUE(f.bombs().Bombs().empty());
    eng::GameObject* fire = nullptr;
    for (eng::Transform* t : Pools::instance->transform()->children())
        if (t->gameObject()->name == "Explosive") fire = t->gameObject();
    ASSERT_NE(fire, nullptr);
    EXPECT_EQ(ItemsFixture::CellAt(fire->transform()->position()), Cellpos(5, 5));
    EXPECT_TRUE(Data::isPauseGame);
    EXPECT_TRUE(f.manager().spriteEnd->gameObject()->activeSelf());
    EXPECT_EQ(f.manager().spriteEnd->sprite(), f.res().endsName[2]);
    EXPECT_EQ(f.Count("boomEat"), 0);
    EXPECT_EQ(Pools::instance->CountLive("Explosive"), 1);
    // 0.9 s and then 0.15 s more bracket the one-second delay: the end must not have begun at 0.9
    // s and must have by 1.05 s.
    f.host.RunFor(0.9f);
    EXPECT_EQ(Pools::instance->CountLive("Explosive"), 0);
    EXPECT_EQ(f.Count("over"), 0);
    EXPECT_FALSE(Data::isGameOver);
    f.host.RunFor(0.15f);
    EXPECT_EQ(f.Count("over"), 1);
    EXPECT_TRUE(Data::isGameOver);
}

TEST(Bombs, ABombEatenByALineStopsAtOnceAndLeavesWithBoomEatWhenTheWaveReachesIt) {
    ItemsFixture f(BOMB_BOARD);
    f.FillRow(0, {0});
    Bomb* bomb = f.PlaceBomb(0, 3, 2);
    // The weak handle shows when the bomb is destroyed; the raw pointer must not be followed after
    // that.
    eng::Weak<Bomb> watch = bomb->WeakSelf<Bomb>();
    f.DropSingle(0, 0);
    ASSERT_TRUE(watch);
    EXPECT_TRUE(bomb->IsEat());
    EXPECT_EQ(bomb->Count(), 2);  // eaten before the countdown of the same drop
    EXPECT_EQ(f.Count("boomBreak"), 0);
    // The wave reaches column 3 after 0.3 s, so the sound must be absent two frames earlier and
    // present once they have run.
    f.host.RunFor(0.3f - 2 * ItemsFixture::FRAME);
    EXPECT_EQ(f.Count("boomEat"), 0);
    f.host.RunFor(2 * ItemsFixture::FRAME);
    EXPECT_EQ(f.Count("boomEat"), 1);
    EXPECT_FLOAT_EQ(f.VolumeOf("boomEat"), 1.0f);
    f.host.Frame();
    EXPECT_FALSE(watch);
    EXPECT_TRUE(f.bombs().Bombs().empty());
}

TEST(Bombs, WhileARocketFliesBombsWaitAndCountDownOnceWhenTheLastFlightLands) {
    ItemsFixture f(BOMB_BOARD);
    // (6, 6) is off row 0 and column 2, the rocket's cross, so the flights cannot eat this bomb.
    Bomb* bomb = f.PlaceBomb(6, 6, 5);
    f.FillRow(0, {0});
    f.PlaceRocket(0, 2);
    std::vector<TrayPiece> tray =
        f.SetTray({ItemsFixture::SINGLE, ItemsFixture::SINGLE, ItemsFixture::SINGLE});
    f.DragTo(tray[0], 0, 0);
    EXPECT_EQ(bomb->Count(), 5);
    // A second drop while the flights are under way does not count either.
    f.host.RunFor(0.2f);
    f.DragTo(tray[1], 4, 4);
    ASSERT_FALSE(f.rockets().Flights().empty());
    EXPECT_TRUE(f.board().IsActiveCell(4, 4));
    EXPECT_EQ(bomb->Count(), 5);
    // Two drops were made, yet the count goes from 5 to 4: the landing settles one countdown, not
    // one for each waiting drop.
    f.RunUntilLanded();
    EXPECT_EQ(bomb->Count(), 4);
    f.host.RunFor(0.5f);
    EXPECT_EQ(bomb->Count(), 4);
}

TEST(Bombs, AFlightOverABombEatsItAtOnce) {
    ItemsFixture f(BOMB_BOARD);
    f.FillAll();
    f.PlaceBomb(3, 6, 5);
    f.PlaceRocket(3, 2);
    f.board().EatCells(3, 2);
    f.RunUntilLanded();
    EXPECT_EQ(f.Count("boomEat"), 1);
    f.host.Frame();
    EXPECT_TRUE(f.bombs().Bombs().empty());
}

TEST(Bombs, ABoardWithoutAPlainJewelGetsNoBombAndTheNextDropTriesAgain) {
    ItemsFixture f(BOMB_BOARD);
    f.manager().items.countStep = 5;
    f.PlaceRocket(6, 6);  // the only filled cell carries an item already
    f.DropSingle(4, 4);   // the piece itself is the one plain jewel...
    // ...unless the 64 picks missed it; either way the rule is kept.
    if (f.bombs().Bombs().empty()) {
        // With one eligible cell among 64, all picks miss it with a chance of (63/64)^64, about 37
        // %, so both branches do occur.
        EXPECT_EQ(f.manager().items.countStep, 6);
        EXPECT_EQ(f.Count("boomActive"), 0);
    } else {
        EXPECT_EQ(f.bombs().Bombs()[0]->IBomb(), 4);
        EXPECT_EQ(f.manager().items.countStep, 0);
    }
    // Emptying both cells removes the element of chance: no pick can succeed on an empty board.
    // Eating (6, 6) launches its rocket, hence the wait for the landing.
    f.board().EatCells(4, 4);
    f.board().EatCells(6, 6);
    f.RunUntilLanded();
    int i = -1, j = -1;
    EXPECT_FALSE(f.board().FindItemCell(i, j));
    EXPECT_FALSE(f.board().SetActiveBomb());
}

TEST(Bombs, AStepThatFindsNoCellKeepsCountingSoTheNextStepPlacesTheBomb) {
    ItemsFixture f(BOMB_BOARD);
    f.manager().items.countStep = 5;
    f.manager().CreateBomb();  // the board is empty: nowhere to put it
    EXPECT_EQ(f.manager().items.countStep, 6);
    EXPECT_TRUE(f.bombs().Bombs().empty());
    EXPECT_EQ(f.Count("boomActive"), 0);

    f.FillAll();
    // The counter is already past six, so placing must work at any value from six up, not at six
    // alone. The full board makes the first pick a hit.
    f.manager().CreateBomb();
    EXPECT_EQ(f.bombs().Bombs().size(), 1u);
    EXPECT_EQ(f.manager().items.countStep, 0);
    EXPECT_EQ(f.Count("boomActive"), 1);
}

TEST(Bombs, TheLinePreviewBouncesABombAndMovingAwayPutsItBack) {
    ItemsFixture f(BOMB_BOARD);
    f.FillRow(0, {0});
    Bomb* bomb = f.PlaceBomb(0, 4, 5);
    const eng::Vector3 rest = bomb->transform()->localPosition();
    std::vector<TrayPiece> tray =
        f.SetTray({ItemsFixture::SINGLE, ItemsFixture::SINGLE, ItemsFixture::SINGLE});
    const eng::Vector3 finger = f.CarryTo(tray[0], 0, 0);
    EXPECT_TRUE(bomb->isShake);
    for (int k = 0; k < 18; ++k) f.Touch(eng::TouchPhase::Stationary, finger);
    EXPECT_GT(bomb->transform()->localPosition().y, rest.y);
    // No line would complete at (5, 5), so the preview ends. The height is compared exactly: the
    // bomb must be put back at its rest position, not merely near it.
    f.MoveFinger(finger, f.FingerFor(tray[0], 5, 5));
    EXPECT_FALSE(bomb->isShake);
    EXPECT_EQ(bomb->transform()->localPosition().y, rest.y);
}

}  // namespace
