#include <gtest/gtest.h>

#include "game/items/ItemsFixture.h"

namespace {

constexpr int UPRIGHT_BAR4 = 9;

struct ChanceCase {
    const char* name;
    int counterBefore;
    int counterAfter;
    bool placed;
};

// The counter grows by 3 before the draw of r (0 to 99); r below it places rockets and brings
// it back to 5. At ±1000 the draw cannot decide otherwise.
class RocketChance : public ::testing::TestWithParam<ChanceCase> {};

TEST_P(RocketChance, ADropWithoutALineMovesTheCounter) {
    ItemsFixture f;
    f.manager().items.ratioShowRocket = GetParam().counterBefore;
    f.DropSingle(4, 4);
    EXPECT_EQ(f.manager().items.ratioShowRocket, GetParam().counterAfter);
    EXPECT_EQ(!f.rockets().Rockets().empty(), GetParam().placed);
    for (Rocket* r : f.rockets().Rockets()) {
        EXPECT_EQ(f.cell(r->IRocket(), r->JRocket()).status, 4);
        EXPECT_EQ(f.cell(r->IRocket(), r->JRocket()).sprFront->color().a, 200.0f / 255.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Items, RocketChance,
                         ::testing::Values(ChanceCase{"never", -1000, -997, false},
                                           ChanceCase{"always", 1000, 5, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Rockets, TheFirstDropAfterTheSceneOpensDrawsAgainstACounterOf8) {
    ItemsFixture f;
    f.manager().items.ratioShowRocket = 5;  // as the controller starts
    f.DropSingle(4, 4);
    const int after = f.manager().items.ratioShowRocket;
    EXPECT_TRUE(after == 8 || after == 5) << after;
    EXPECT_EQ(after == 5, !f.rockets().Rockets().empty());
}

TEST(Rockets, ALineThroughARocketMarksAFlightAndLaunchesWhenTheWaveReachesIt) {
    ItemsFixture f;
    f.FillRow(0, {0});
    f.PlaceRocket(0, 2);
    f.DropSingle(0, 0);
    EXPECT_TRUE(Data::isHaveRocketFly);
    EXPECT_TRUE(f.rockets().Flights().empty());
    // Delayed calls made in a frame count that frame: the drop's frame is the first of 0.2 s.
    f.host.RunFor(0.2f - 2 * ItemsFixture::FRAME);
    EXPECT_TRUE(f.rockets().Flights().empty());
    EXPECT_EQ(f.Count("RocketsFlight"), 0);
    f.host.RunFor(2 * ItemsFixture::FRAME);
    EXPECT_EQ(f.rockets().Flights().size(), 4u);
    EXPECT_EQ(f.Count("RocketsFlight"), 1);
    EXPECT_FLOAT_EQ(f.VolumeOf("RocketsFlight"), 0.6f);
    EXPECT_TRUE(f.rockets().Rockets().empty());
    f.RunUntilLanded();
    EXPECT_FALSE(Data::isHaveRocketFly);
}

// A long frame carries a flight over several cells at once: none of them may be skipped.
class RocketCross : public ::testing::TestWithParam<float> {};

TEST_P(RocketCross, AFlightClearsItsRowAndColumnAndNothingElse) {
    ItemsFixture f;
    f.FillAll();
    f.PlaceRocket(3, 4);
    f.board().EatCells(3, 4);
    ASSERT_EQ(f.rockets().Flights().size(), 4u);
    f.RunUntilLanded(GetParam());
    EXPECT_TRUE(f.rockets().Flights().empty());
    EXPECT_EQ(f.EmptyCells(), ItemsFixture::Cross(3, 4));
}

INSTANTIATE_TEST_SUITE_P(Items, RocketCross, ::testing::Values(1.0f / 60, 0.1f, 0.25f, 0.5f));

TEST(Rockets, AFlightOverAnotherRocketLaunchesItAndTheChainClearsBothCrosses) {
    ItemsFixture f;
    f.FillAll();
    f.PlaceRocket(3, 4);
    f.PlaceRocket(3, 1);
    f.PlaceRocket(6, 1);
    f.board().EatCells(3, 4);
    f.RunUntilLanded();
    std::set<Cellpos> expected = ItemsFixture::Cross(3, 4);
    for (Cellpos c : ItemsFixture::Cross(3, 1)) expected.insert(c);
    for (Cellpos c : ItemsFixture::Cross(6, 1)) expected.insert(c);
    EXPECT_EQ(f.EmptyCells(), expected);
    EXPECT_EQ(f.Count("RocketsFlight"), 3);
    EXPECT_TRUE(f.rockets().Rockets().empty());
}

TEST(Rockets, TheGameOverTestWaitsForTheLastFlightAndRunsOnTheBoardItLeft) {
    ItemsFixture f;
    // The drop clears row 0 at once; the upright bars fit only in the column the rocket
    // clears afterwards. A test on the board of the drop would end the game.
    f.FillAll({{0, 0}});
    f.PlaceRocket(0, 5);
    f.manager().SetScore(10);
    std::vector<TrayPiece> tray = f.SetTray({ItemsFixture::SINGLE, UPRIGHT_BAR4, UPRIGHT_BAR4});
    f.DragTo(tray[0], 0, 0);
    EXPECT_FALSE(Data::isGameOver);
    f.RunUntilLanded();
    f.host.RunFor(0.1f);
    EXPECT_FALSE(Data::isGameOver);
    EXPECT_TRUE(f.EmptyCells().count({7, 5}));
    EXPECT_EQ(f.Count("over"), 0);
}

TEST(Rockets, TheEndOfAGameRemovesWaitingRocketsWithoutLaunchingThem) {
    ItemsFixture f;
    f.FillAll();
    f.PlaceRocket(2, 2);
    f.manager().SetTxtEnd(true, true);
    f.manager().GameOverFunction();
    f.host.RunFor(1.0f);
    EXPECT_TRUE(f.rockets().Rockets().empty());
    EXPECT_TRUE(f.rockets().Flights().empty());
    EXPECT_EQ(f.Count("RocketsFlight"), 0);
}

TEST(Rockets, ABoardLeftMidChainDoesNotHoldBackTheNextBoardsTests) {
    ItemsFixture f;
    f.FillRow(0, {0});
    f.PlaceRocket(0, 5);
    f.DropSingle(0, 0);
    ASSERT_TRUE(Data::isHaveRocketFly);
    f.host.LoadScene("GamePlay");
    f.host.Frame();
    EXPECT_FALSE(Data::isHaveRocketFly);
}

}  // namespace
