/*
 * Checks how the board picks a cell for a new item and how chance decides whether an item comes at
 * all. The search makes a limited number of random picks and accepts only a filled cell that
 * carries no item, so it may fail even when such a cell exists. Frequencies are therefore tested
 * within wide limits, while the chance draw is fixed by seeding the random source just before the
 * call.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <set>

#include "engine/core/Random.h"
#include "game/items/ItemsFixture.h"

namespace {

constexpr int TIMED_BOARD = 9;
constexpr int BIG_BOARD = 10;

// Seeds the random source so that its next chance draw (1 to 999 taken by remainder 100) is r.
void NextChanceIs(int r) {
    // The search has no upper bound: r must lie in 0 to 99, or the loop does not end.
    for (uint64_t seed = 1;; ++seed) {
        eng::Random::InitState(seed);
        if (eng::Random::Range(1, 1000) % 100 != r) continue;
        // Seeded a second time because the trial draw has used up the value. The code called next
        // must make its chance draw before any other draw.
        eng::Random::InitState(seed);
        return;
    }
}

struct SearchCase {
    int gameType;
    Cellpos only;  // the one filled cell
};

class ItemCellSearch : public ::testing::TestWithParam<SearchCase> {};

// N × N independent picks find one cell of N × N in 1 - (1 - 1/N²)^(N²), about 63 % on both
// boards; N picks would find it about 12 % (8 × 8) or 10 % (10 × 10) of the time.
TEST_P(ItemCellSearch, FindsTheOneFilledCellInAboutSixtyThreeSearchesOfAHundred) {
    ItemsFixture f(GetParam().gameType);
    f.Fill(GetParam().only.first, GetParam().only.second, 1);
    constexpr int SEARCHES = 400;
    int found = 0;
    for (int k = 0; k < SEARCHES; ++k) {
        // Reset for each search, so a result left over from an earlier hit cannot pass the
        // comparison.
        int i = -1, j = -1;
        if (!f.board().FindItemCell(i, j)) continue;
        ++found;
        EXPECT_EQ(Cellpos(i, j), GetParam().only);
    }
    // About 254 of 400 searches should succeed, with a standard deviation near 10, so both limits
    // lie more than four deviations away. A search with only N picks would find fewer than 50.
    EXPECT_GT(found, 210);
    EXPECT_LT(found, 300);
}

INSTANTIATE_TEST_SUITE_P(Items, ItemCellSearch,
                         ::testing::Values(SearchCase{8, {3, 5}}, SearchCase{BIG_BOARD, {9, 0}}));

// A board whose every cell but one carries an item of one kind.
class ItemCellSkips : public ::testing::TestWithParam<int> {};

TEST_P(ItemCellSkips, ACellThatCarriesAnItemIsNeverChosen) {
    ItemsFixture f;
    const Cellpos plain = {2, 6};
    for (int i = 0; i < ItemsFixture::N(); ++i)
        for (int j = 0; j < ItemsFixture::N(); ++j)
            if (Cellpos(i, j) != plain) f.Fill(i, j, 1, GetParam());
    f.Fill(plain.first, plain.second, 1);
    int found = 0;
    for (int k = 0; k < 50; ++k) {
        int i = -1, j = -1;
        if (!f.board().FindItemCell(i, j)) continue;
        ++found;
        EXPECT_EQ(Cellpos(i, j), plain) << "status " << GetParam();
    }
    // Makes sure the comparison in the loop ran at all; without it, a search that always failed
    // would pass.
    EXPECT_GT(found, 0);
}

INSTANTIATE_TEST_SUITE_P(Items, ItemCellSkips, ::testing::Values(3, 4, 5), [](const auto& info) {
    return std::string(info.param == 3 ? "Bomb" : info.param == 4 ? "Rocket" : "AddTime");
});

TEST(ItemCell, NewRocketsGoOnlyWhereNoJewelOfTimeLies) {
    ItemsFixture f(TIMED_BOARD);
    f.FillAll();
    for (int i = 0; i < ItemsFixture::N(); ++i)
        for (int j = 0; j < ItemsFixture::N(); ++j)
            if ((i + j) % 2 == 0) f.board().CreateAddTime(i, j, 7);
    // Jewels cover the cells with an even i + j, so half the board stays open. Several calls give
    // a wrong choice more chances to show.
    for (int k = 0; k < 6; ++k) f.board().SetActiveRocket(4);
    ASSERT_FALSE(f.rockets().Rockets().empty());
    for (const Rocket* r : f.rockets().Rockets())
        EXPECT_NE((r->IRocket() + r->JRocket()) % 2, 0) << r->IRocket() << ", " << r->JRocket();
    // A rocket put on top of a jewel would have changed the cell's status from 5.
    for (const TimeAdd* jewel : f.jewels().Jewels())
        EXPECT_EQ(f.cell(jewel->IAddTime(), jewel->JAddTime()).status, 5);
}

struct ChanceCase {
    const char* name;
    int gameType;
    int counter;  // the rocket counter once the drop has raised it
    int r;        // the chance draw
    bool placed;
};

// A rocket needs r below the raised counter; add-time jewels come for r up to 19.
class ItemChance : public ::testing::TestWithParam<ChanceCase> {};

TEST_P(ItemChance, TheDrawDecidesAtItsBoundary) {
    const ChanceCase c = GetParam();
    ItemsFixture f(c.gameType);
    // On a full board without items the first pick succeeds, so the draw alone decides the
    // outcome.
    f.FillAll();
    if (c.gameType == TIMED_BOARD) {
        NextChanceIs(c.r);
        f.manager().CreateAddTime();
        EXPECT_EQ(!f.jewels().Jewels().empty(), c.placed);
        return;
    }
    // CreateRocket adds 3 before it compares. For a counter of 20 it starts at 17: a draw of 19
    // places a rocket and resets the counter to 5, while 20 places none and leaves it at 20. From
    // 5, the next drop compares with 8, the first counter in the cases below.
    f.manager().items.ratioShowRocket = c.counter - 3;
    NextChanceIs(c.r);
    f.manager().CreateRocket();
    EXPECT_EQ(!f.rockets().Rockets().empty(), c.placed);
    EXPECT_EQ(f.manager().items.ratioShowRocket, c.placed ? 5 : c.counter);
}

INSTANTIATE_TEST_SUITE_P(Items, ItemChance,
                         ::testing::Values(ChanceCase{"RocketJustBelowTheCounter", 8, 20, 19, true},
                                           ChanceCase{"RocketAtTheCounter", 8, 20, 20, false},
                                           ChanceCase{"RocketAtTheFirstCounter", 8, 8, 8, false},
                                           ChanceCase{"RocketBelowTheFirstCounter", 8, 8, 7, true},
                                           ChanceCase{"AddTimeAt19", TIMED_BOARD, 0, 19, true},
                                           ChanceCase{"AddTimeAt20", TIMED_BOARD, 0, 20, false},
                                           ChanceCase{"AddTimeAt0", TIMED_BOARD, 0, 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ItemChance, ANewJewelIsWorthFiveToTenSecondsEachValueComing) {
    ItemsFixture f(TIMED_BOARD);
    std::set<int> seen;
    // If the six values are equally likely, 80 jewels miss one of them about three times in a
    // million runs.
    for (int k = 0; k < 80; ++k) {
        f.FillAll();
        f.board().SetActiveAddTime(1);
        for (const TimeAdd* jewel : f.jewels().Jewels()) seen.insert(jewel->Count());
        // Clears the jewels and lets a frame pass, so each round starts without the previous
        // round's jewel.
        f.jewels().PoolObject();
        f.host.Frame();
    }
    EXPECT_EQ(seen, (std::set<int>{5, 6, 7, 8, 9, 10}));
}

}  // namespace
