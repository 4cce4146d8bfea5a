#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "board/MyResources.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "game/game/FlowFixture.h"
#include "items/PoolsRocket.h"
#include "items/TimeCount.h"
#include "screens/SaveMe.h"

// Two causes of an ending in one drop: the first one decided owns the ending. Each case runs
// with and without a video loaded, since without one the second cause would end the game
// again and with one it would open the continue offer over the ending.

namespace {

constexpr int BOMB_BOARD = 11;
constexpr int TIMED_BOARD = 9;
constexpr int SQUARE_3X3 = 30;
// Long enough for the whole ending and a second one started up to a second later.
constexpr float PAST_THE_SCREEN = 7.0f;

void Open(FlowFixture& f, bool withVideo) {
    Data::isTipBoomb = Data::isTipTime = true;
    f.OpenTray();
    if (withVideo) f.WaitForVideo();
}

const eng::Sprite* Caption(int entry) {
    return MyResources::instance->endsName[entry];
}

// Holds the finger still where it is for `seconds`.
void Hold(FlowFixture& f, eng::Vector3 finger, float seconds) {
    for (float t = 0; t < seconds; t += FlowFixture::FRAME) f.Touch(eng::TouchPhase::Stationary, finger);
}

// With ads on, an interstitial may take the game-over screen's place: the screen and its
// celebration are counted only without them.
void ExpectOneEnding(FlowFixture& f, bool withAds) {
    EXPECT_EQ(f.CountPlayed("over"), 1);
    EXPECT_EQ(f.CountPlayed("Up"), 1);
    EXPECT_NE(Data::idPopup, 7);
    EXPECT_FALSE(f.manager().isSaveMe);
    EXPECT_FALSE(FlowFixture::HasStoredGame());
    if (withAds) return;
    EXPECT_TRUE(Data::isCalledGameOver);
    EXPECT_EQ(f.CountPlayed("newbest"), 1);
}

// Rows 0, 2, 4 and 6 full but their last cell, a bomb at 1 on (6, 6), a square and `second` in
// the tray at score 10: the square on (1, 1) completes nothing and the bomb runs out. A 3 × 3
// fits nowhere then.
void DropOnTheLastBombCount(FlowFixture& f, int second) {
    for (int i : {0, 2, 4, 6})
        for (int j = 0; j < Data::MATRIX_N - 1; ++j) f.Fill(i, j);
    f.cells().SetActiveCell(true, 1, 3, 6, 6);
    f.cells().CreateBomb(6, 6, 1);
    f.manager().SetScore(10);
    f.SetTray({FlowFixture::SINGLE, second});
    eng::AudioDevice::ClearPlayed();
    f.DragTo(f.tray()[0], 1, 1);
}

class EndingOnce : public ::testing::TestWithParam<bool> {
protected:
    // Without a video the ads are off altogether.
    std::optional<SettingScope> noAds;
    void SetUp() override {
        if (!GetParam()) noAds.emplace("ads_enabled", "false", "true");
    }
};

TEST_P(EndingOnce, ABombThatExplodesOnADropLeavingNoMoveEndsTheGameOnceWithTheBombCaption) {
    FlowFixture f(BOMB_BOARD);
    Open(f, GetParam());
    DropOnTheLastBombCount(f, SQUARE_3X3);
    ASSERT_TRUE(f.Played("boomBreak"));
    EXPECT_EQ(f.manager().spriteEnd->sprite(), Caption(2));
    f.host.RunFor(1.5f);
    EXPECT_TRUE(f.CaptionShown());
    EXPECT_EQ(f.manager().spriteEnd->sprite(), Caption(2));
    f.host.RunFor(PAST_THE_SCREEN);
    ExpectOneEnding(f, GetParam());
}

// The clock at 0, a square that completes row 0 through a rocket 0.25 s later; the flights land
// after the time-out and before its ending, on a board where the 3 × 3 fits nowhere.
TEST_P(EndingOnce, AFlightLandingAfterTheTimeOutOnABoardWithoutMovesEndsTheGameOnceWithTheTimeCaption) {
    FlowFixture f(TIMED_BOARD);
    Open(f, GetParam());
    f.FillAllBut({{0, 0}, {1, 7}, {2, 7}, {3, 7}, {4, 7}, {5, 7}, {6, 7}, {7, 7}});
    f.cells().CreateRocket(0, 4);
    f.manager().SetScore(10);
    f.SetTray({FlowFixture::SINGLE, SQUARE_3X3});
    TimeCount& clock = *TimeCount::instance;
    clock.SetActive(true, 1);
    eng::AudioDevice::ClearPlayed();

    const eng::Vector3 finger = f.CarryTo(f.tray()[0], 0, 0);
    while (clock.txtTime->text() != "0") f.Touch(eng::TouchPhase::Stationary, finger);
    Hold(f, finger, 0.25f);
    f.Touch(eng::TouchPhase::Ended, finger);
    ASSERT_TRUE(Data::isHaveRocketFly);

    f.RunUntil([] { return Data::isPauseGame; }, 2);
    ASSERT_TRUE(f.CaptionShown());
    EXPECT_EQ(f.manager().spriteEnd->sprite(), Caption(1));
    // The scenario holds: the flights are still under way at the time-out and land before
    // its ending starts.
    ASSERT_TRUE(Data::isHaveRocketFly);
    ASSERT_LT(f.RunUntil([] { return !Data::isHaveRocketFly; }, 2), TimeCount::END_DELAY);
    f.host.Frame(FlowFixture::FRAME);
    EXPECT_FALSE(f.Played("over"));
    EXPECT_EQ(f.manager().spriteEnd->sprite(), Caption(1));
    f.host.RunFor(PAST_THE_SCREEN);
    ExpectOneEnding(f, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Videos, EndingOnce, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "WithAVideo" : "WithoutAVideo"; });

TEST(EndingDecided, ClosedBetweenTheExplosionAndItsEndingTheNextStartIsANewGameWithTheBestKept) {
    SettingScope noAds("ads_enabled", "false", "true");
    FlowFixture f(BOMB_BOARD);
    Open(f, false);
    f.manager().SaveGameData();
    DropOnTheLastBombCount(f, FlowFixture::SINGLE);
    ASSERT_TRUE(f.Played("boomBreak"));
    f.host.RunFor(0.5f);
    ASSERT_FALSE(f.Played("over"));
    f.Relaunch();
    Open(f, false);
    EXPECT_EQ(f.manager().score, 0);
    EXPECT_EQ(f.manager().bestScore, 11);
    EXPECT_EQ(f.FilledCount(), 0);
}

}  // namespace
