/*
 * Drives a headless game to a board without moves and checks what follows: the timed ending, the
 * offer to continue for a rewarded video, the 5 × 5 area cleared after it, and the interstitial in
 * front of the end screen. A test sets up a FlowFixture, plays the last move, then advances the
 * host's clock to just before and just after a step is due. Results are read from the static flags
 * in Data, from the Manager and from the log of played sounds, so old sounds have to be cleared
 * before a stretch whose sounds are counted. Whether a video is loaded at the moment of the last
 * move decides between the offer and the plain ending. The popup numbers that matter here are 2
 * for the game-over screen and 7 for the offer.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "board/MyResources.h"
#include "effects/PoolsBlockEnd.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Anim.h"
#include "game/game/FlowFixture.h"
#include "platform/AdsController.h"
#include "screens/GameOver.h"
#include "screens/SaveMe.h"
#include "screens/TipController.h"

namespace {

using eng::HouseAds;

// Height of the board, compared with BOARD_REST_Y and BOARD_OUT_Y to tell whether the exit has
// begun or finished.
float BoardY(const FlowFixture& f) {
    return f.manager().board->position().y;
}

// A board with one move left and a video loaded: the last move, then the continue offer taken
// (its video starts).
void TakeTheOffer(FlowFixture& f) {
    // The video has to be loaded before the last move; without one the game goes straight to its
    // ending and there is no offer for ButtonOK to accept.
    f.WaitForVideo();
    f.BoardWithOneMoveLeft(30);
    f.PlayTheLastMove();
    SaveMe::instance->ButtonOK();
}

// ---- the plain ending ----

TEST(GameOverTimeline, CaptionPulseExitAndScreenFollowTheTable) {
    // With ads off neither the offer nor an interstitial can come between the steps, which leaves
    // the bare timeline.
    SettingScope noAds("ads_enabled", "false", "true");
    FlowFixture f;
    f.OpenTray();
    f.BoardWithOneMoveLeft(40);
    // Puts a stored game in place first, so that finding none after the last move shows that the
    // ending removed it.
    f.manager().SaveGameData();
    ASSERT_TRUE(FlowFixture::HasStoredGame());
    eng::AudioDevice::ClearPlayed();

    f.PlayTheLastMove();
    // 0 s
    const int filled = f.FilledCount();
    EXPECT_TRUE(Data::isGameOver);
    EXPECT_TRUE(Data::isPauseGame);
    EXPECT_TRUE(f.CaptionShown());
    EXPECT_EQ(f.manager().spriteEnd->sprite(), MyResources::instance->endsName[0]);
    EXPECT_FLOAT_EQ(f.VolumeOf("over"), 0.6f);
    // The score stood at 40 and the last move adds one point, so 41 is stored at the very start of
    // the ending.
    EXPECT_EQ(FlowFixture::StoredBest(), 41);
    EXPECT_FALSE(FlowFixture::HasStoredGame());
    // One pooled end block is live for each filled cell, the last piece included, because the
    // count was taken after the move.
    EXPECT_EQ(PoolsBlockEnd::instance->CountLive(), filled);

    // Most steps are bracketed by a check shortly before and one shortly after. Here 0.45 s still
    // finds the caption at scale 1, and 0.45 + 0.15 = 0.6 s finds it grown.
    f.host.RunFor(0.45f);
    EXPECT_FLOAT_EQ(f.manager().spriteEnd->transform()->localScale().x, 1.0f);
    f.host.RunFor(0.15f);
    EXPECT_GT(f.manager().spriteEnd->transform()->localScale().x, 1.0f);  // 0.5 s: the pulse

    f.host.RunFor(1.85f);  // 2.45 s
    EXPECT_FALSE(f.Played("Up"));
    EXPECT_TRUE(f.CaptionShown());
    EXPECT_NEAR(BoardY(f), Manager::BOARD_REST_Y, 1e-5f);
    f.host.RunFor(0.1f);  // 2.55 s
    EXPECT_FLOAT_EQ(f.VolumeOf("Up"), 0.6f);

    // The screen is due at 3.0 s: at 2.95 s the two tray pieces are still there and the popup is
    // closed.
    f.host.RunFor(0.4f);  // 2.95 s
    EXPECT_EQ(f.tray().size(), 2u);
    EXPECT_NE(Data::idPopup, 2);
    // Crossing 3.0 s does the whole cleanup together: tray and end blocks gone, caption hidden
    // with its scale back at 1, board and bottom bar at their exit positions, and the screen open.
    f.host.RunFor(0.1f);  // 3.05 s
    EXPECT_TRUE(f.tray().empty());
    EXPECT_EQ(PoolsBlockEnd::instance->CountLive(), 0);
    EXPECT_FALSE(f.CaptionShown());
    EXPECT_FLOAT_EQ(f.manager().spriteEnd->transform()->localScale().x, 1.0f);
    EXPECT_NEAR(BoardY(f), Manager::BOARD_OUT_Y, 1e-4f);
    EXPECT_NEAR(f.manager().tray.bot->position().y, Manager::BOT_OUT_Y, 1e-4f);
    EXPECT_EQ(Data::idPopup, 2);
    EXPECT_TRUE(Data::isCalledGameOver);
    EXPECT_EQ(f.CountPlayed("over"), 1);
}

TEST(GameOverTimeline, TheInBackExitPullsBackBeforeItLeaves) {
    SettingScope noAds("ads_enabled", "false", "true");
    FlowFixture f;
    f.OpenTray();
    f.BoardWithOneMoveLeft(10);
    f.PlayTheLastMove();
    // Steps 0.02 s into the exit, so that sampling begins with the tween already running.
    f.host.RunFor(Manager::GAME_OVER_EXIT_DELAY + 0.02f);
    float lowest = BoardY(f);
    // The condition returns false each time, so RunUntil goes on for the full 0.6 s and serves to
    // sample the height. An in-back ease first moves against its direction, which takes the board
    // below its rest height before it leaves upwards.
    f.RunUntil(
        [&] {
            lowest = std::min(lowest, BoardY(f));
            return false;
        },
        0.6f);
    EXPECT_LT(lowest, Manager::BOARD_REST_Y - 0.05f);
}

// screenAt is when the game-over screen is due: 3.0 s in the plain ending, and 4.5 s after a
// skipped video, where 1.5 s pass before the caption appears.
struct ResumeDuringEndingCase {
    const char* name;
    bool afterASkippedVideo;
    float resumeAt, screenAt;  // seconds after the ending's first step
};

class ResumeDuringTheEnding : public ::testing::TestWithParam<ResumeDuringEndingCase> {};

// Coming back from an interstitial opens the game-over screen, so a pause and resume without an ad
// must not be mistaken for that return and open it early.
TEST_P(ResumeDuringTheEnding, LeavesTheScreenToTheEndOfTheTimeline) {
    const ResumeDuringEndingCase& c = GetParam();
    // Without ads the plain ending opens the screen itself; the ending after a video never
    // shows an interstitial.
    std::optional<SettingScope> noAds;
    // The optional lets the setting be changed in one branch and still last to the end of the
    // test; a local inside the if would be destroyed at once. Declared before the fixture, it also
    // outlives it.
    if (!c.afterASkippedVideo) noAds.emplace("ads_enabled", "false", "true");
    FlowFixture f;
    f.OpenTray();
    if (c.afterASkippedVideo) {
        TakeTheOffer(f);
        f.host.Frame(FlowFixture::FRAME);
        HouseAds::CloseShownAd();
    } else {
        // Marks the offer as already made, so that the last move leads to the plain ending.
        f.manager().isSaveMe = true;
        f.BoardWithOneMoveLeft(30);
        f.PlayTheLastMove();
    }
    f.host.RunFor(c.resumeAt);
    // Minimised and restored in the middle of the ending.
    eng::World::SendApplicationPause(true);
    eng::World::SendApplicationPause(false);
    // Stops 0.1 s before the screen is due, and the next 0.2 s carry the clock 0.1 s past it. In
    // the plain case that is 1.0 + 1.9 = 2.9 s, then 3.1 s.
    f.host.RunFor(c.screenAt - c.resumeAt - 0.1f);
    EXPECT_NE(Data::idPopup, 2);
    EXPECT_FALSE(Data::isCalledGameOver);
    f.host.RunFor(0.2f);
    EXPECT_EQ(Data::idPopup, 2);
    EXPECT_TRUE(Data::isCalledGameOver);
}

INSTANTIATE_TEST_SUITE_P(Endings, ResumeDuringTheEnding,
                         ::testing::Values(ResumeDuringEndingCase{"Plain", false, 1.0f, 3.0f},
                                           ResumeDuringEndingCase{"BeforeTheCaptionAfterASkippedVideo", true,
                                                                  1.2f, 4.5f},
                                           ResumeDuringEndingCase{"AfterASkippedVideo", true, 2.5f, 4.5f}),
                         [](const auto& info) { return info.param.name; });

// caption is an index into endsName. With isNoMove set the cases expect 0 even on types 9 and 11,
// which have captions of their own, 1 and 2, for their other way of ending.
struct CaptionCase {
    int gameType;
    bool isNoMove;
    int caption;
};

class Captions : public ::testing::TestWithParam<CaptionCase> {};

TEST_P(Captions, TheCaptionSaysWhyTheGameEnded) {
    const CaptionCase& c = GetParam();
    FlowFixture f(c.gameType);
    f.OpenTray();
    f.manager().SetTxtEnd(true, c.isNoMove);
    EXPECT_TRUE(f.CaptionShown());
    EXPECT_EQ(f.manager().spriteEnd->sprite(), MyResources::instance->endsName[c.caption]);
    // Taken away: it pulses at once and hides when the pulse is over.
    f.host.RunFor(1.0f);
    f.manager().SetTxtEnd(false, false);
    f.host.RunFor(0.2f);
    EXPECT_TRUE(f.CaptionShown());
    EXPECT_GT(f.manager().spriteEnd->transform()->localScale().x, 1.5f);
    // 0.45 s after the call the caption is hidden; it was still shown, at more than one and a half
    // times its size, at 0.2 s.
    f.host.RunFor(0.25f);
    EXPECT_FALSE(f.CaptionShown());
}

INSTANTIATE_TEST_SUITE_P(GameTypes, Captions,
                         ::testing::Values(CaptionCase{8, false, 0}, CaptionCase{10, false, 0},
                                           CaptionCase{9, false, 1}, CaptionCase{11, false, 2},
                                           CaptionCase{9, true, 0}, CaptionCase{11, true, 0}));

TEST(Ending, ReachingExactlyTheStoredBestIsNoNewBest) {
    SettingScope noAds("ads_enabled", "false", "true");
    FlowFixture f;
    f.OpenTray();
    // The best score lives both in the preferences and in the running manager, so both are set to
    // 16 to keep them in step.
    Utilities::PlayerPrefs::SetInt(Data::KEY_BEST_SCORE, 16);
    f.manager().bestScore = 16;
    f.BoardWithOneMoveLeft(15);
    f.PlayTheLastMove();  // one point: 16, the stored best
    ASSERT_TRUE(Data::isGameOver);
    EXPECT_FALSE(f.manager().isHighScore);
    // Waits for the screen itself, for at most 10 s, so this test does not depend on the exact
    // timeline.
    f.RunUntil([] { return Data::idPopup == 2; }, 10);
    ASSERT_EQ(Data::idPopup, 2);
    eng::AudioDevice::ClearPlayed();
    f.host.RunFor(3.0f);  // long past the moment a celebration would open
    EXPECT_FALSE(f.Played("newbest"));
    EXPECT_EQ(Data::idPopup, 2) << "the plain game-over screen stays";
    EXPECT_EQ(FlowFixture::StoredBest(), 16);
}

TEST(Ending, AtScoreZeroABoardWithoutMovesGoesOnWithMorePieces) {
    SettingScope noAds("ads_enabled", "false", "true");
    FlowFixture f;
    f.OpenTray();
    // The single hole takes neither bar, so no move is left while the score is still 0. The check
    // then adds three pieces to the two in the tray, 2 + 3 = 5, and the game is not over.
    f.FillAllBut({{0, 0}});
    f.SetTray({FlowFixture::BAR4, FlowFixture::BAR3});
    f.manager().CheckAbilitiContinue();
    EXPECT_FALSE(Data::isGameOver);
    ASSERT_EQ(f.tray().size(), 5u);
    // The extra pieces slide into the tray like any new batch.
    f.host.RunFor(Manager::BLOCKS_IN_TIME + 0.1f);
    for (const Block* b : f.tray()) EXPECT_NEAR(b->mTranform->position().x, b->SlotPosition().x, 1e-4f);
}

TEST(Ending, PlayingAgainSoonAfterShowsTheNewBoardWhole) {
    SettingScope noAds("ads_enabled", "false", "true");
    FlowFixture f;
    f.OpenTray();
    f.BoardWithOneMoveLeft(10);
    f.PlayTheLastMove();
    // Only 0.1 s after the screen opens, so the restart comes as close to the ending as the
    // timeline allows a player to get.
    f.host.RunFor(3.1f);
    ASSERT_EQ(Data::idPopup, 2);
    Data::ALLOW_RATE = false;
    GameOver::instance->ReSetButton();
    // Long enough for a late step of the old ending to show itself: a board moved away, a tray
    // emptied or a cell left faded would fail the checks below.
    f.host.RunFor(7.0f);
    EXPECT_FALSE(Data::isGameOver);
    EXPECT_EQ(f.tray().size(), 3u);
    EXPECT_NEAR(BoardY(f), Manager::BOARD_REST_Y, 1e-5f);
    for (int i = 0; i < Data::MATRIX_N; ++i)
        for (int j = 0; j < Data::MATRIX_N; ++j)
            ASSERT_FLOAT_EQ(f.cells().GetCell(i, j)->sprFront->color().a, 1.0f) << i << "," << j;
}

// ---- the continue offer ----

TEST(SaveMeOffer, NoMovesWithAVideoLoadedOffersTheContinueAndStoresTheEnding) {
    FlowFixture f;
    f.OpenTray();
    f.WaitForVideo();
    f.BoardWithOneMoveLeft(90);
    f.manager().SaveGameData();
    eng::AudioDevice::ClearPlayed();
    f.PlayTheLastMove();
    EXPECT_TRUE(Data::isGameOver);
    // While the offer is open the game is over but not paused. The pause, the caption and the
    // "over" sound belong to the ending and come only once the offer is declined or the video
    // skipped.
    EXPECT_FALSE(Data::isPauseGame);
    EXPECT_TRUE(f.manager().isSaveMe);
    EXPECT_EQ(Data::idPopup, 7);
    EXPECT_FALSE(f.Played("over"));
    EXPECT_FALSE(f.CaptionShown());
    // Best score (90 + 1) and stored game are settled when the offer opens, not when it is
    // answered, so quitting at this point neither loses the best nor brings the lost board back.
    EXPECT_EQ(FlowFixture::StoredBest(), 91);
    EXPECT_FALSE(FlowFixture::HasStoredGame());

    // Going to the background with the offer open writes nothing; coming back opens nothing.
    eng::World::SendApplicationPause(true);
    EXPECT_FALSE(FlowFixture::HasStoredGame());
    eng::World::SendApplicationPause(false);
    f.host.RunFor(0.1f);
    EXPECT_EQ(Data::idPopup, 7);
    EXPECT_FALSE(Data::isCalledGameOver);

    // Closed here, the next start is a new game.
    f.Relaunch();
    // Runs past the manager's delayed first step before reading the state that the new start
    // settled on.
    f.host.RunFor(Manager::FirstStepDelay() + 0.1f);
    EXPECT_EQ(f.manager().score, 0);
    EXPECT_EQ(f.manager().bestScore, 91);
    EXPECT_EQ(f.FilledCount(), 0);
    EXPECT_FALSE(f.manager().isSaveMe);
}

// One way of refusing the offer. decline is a plain function pointer, so the lambdas passed in
// must not capture anything.
struct DeclineCase {
    const char* name;
    void (*decline)(FlowFixture&);
};

class DecliningTheOffer : public ::testing::TestWithParam<DeclineCase> {};

TEST_P(DecliningTheOffer, EndsTheGameWithTheNoMovesCaption) {
    // Type 11 has a caption of its own at index 2, so finding index 0 after the refusal shows that
    // running out of moves is still remembered as the reason.
    FlowFixture f(11);
    f.OpenTray();
    f.WaitForVideo();
    // The bomb board's tip opens with the first game.
    TipController::instance->SetActive(false);
    f.host.RunFor(0.5f);
    f.BoardWithOneMoveLeft(12);
    f.PlayTheLastMove();
    ASSERT_EQ(Data::idPopup, 7);
    GetParam().decline(f);
    EXPECT_TRUE(Data::isPauseGame);
    EXPECT_TRUE(f.CaptionShown());
    EXPECT_EQ(f.manager().spriteEnd->sprite(), MyResources::instance->endsName[0]);
    EXPECT_TRUE(f.Played("over"));
    f.host.RunFor(3.1f);
    EXPECT_TRUE(f.tray().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Ways, DecliningTheOffer,
    ::testing::Values(DeclineCase{"NoThanks", [](FlowFixture&) { SaveMe::instance->ButtonNoThank(); }},
                      DeclineCase{"Escape",
                                  [](FlowFixture& f) {
                                      f.host.QueueKey(eng::KeyCode::Escape);
                                      f.host.Frame(FlowFixture::FRAME);
                                  }}),
    [](const auto& info) { return info.param.name; });

// The offer, then the video watched to its end: returns the cells that were filled before.
std::set<std::pair<int, int>> ContinueWithTheVideo(FlowFixture& f) {
    // Needs a board with one move left, a loaded video and an offer not yet made in this game.
    f.PlayTheLastMove();
    EXPECT_EQ(Data::idPopup, 7);
    std::set<std::pair<int, int>> filled;
    // Recorded after the last move and before the video, so the dropped piece is included and
    // nothing has been cleared yet.
    for (int i = 0; i < Data::MATRIX_N; ++i)
        for (int j = 0; j < Data::MATRIX_N; ++j)
            if (f.cells().IsActiveCell(i, j)) filled.insert({i, j});
    SaveMe::instance->ButtonOK();
    EXPECT_EQ(HouseAds::Shown(), eng::ShownAd::RewardedVideo);
    f.host.Frame(FlowFixture::FRAME);
    HouseAds::FinishRewardedVideo();
    // The return to the game is handled in this frame, and the wait for the reward is counted from
    // it.
    f.host.Frame(FlowFixture::FRAME);
    return filled;
}

TEST(SaveMeOffer, AVideoWatchedToItsEndClearsA5x5AreaAndPlayGoesOn) {
    FlowFixture f;
    f.OpenTray();
    f.WaitForVideo();
    f.BoardWithOneMoveLeft(30);
    const std::set<std::pair<int, int>> before = ContinueWithTheVideo(f);
    EXPECT_TRUE(Data::isFinishVideoReward);
    // The result is read CHECK_END_VIDEO_DELAY after the return. 0.05 s before that the game is
    // still over; 0.05 s after it play is on again and both video flags are reset.
    f.host.RunFor(Manager::CHECK_END_VIDEO_DELAY - 0.05f);
    EXPECT_TRUE(Data::isGameOver);
    f.host.RunFor(0.1f);
    EXPECT_FALSE(Data::isGameOver);
    EXPECT_FALSE(Data::isViewVideo);
    EXPECT_FALSE(Data::isFinishVideoReward);
    eng::AudioDevice::ClearPlayed();
    // 2.4 s in all, enough for the pause before the area starts to shake, the shaking, the
    // clearing and the new test for moves.
    f.host.RunFor(0.5f + 0.3f + 1.5f + 0.1f);

    std::set<std::pair<int, int>> cleared;
    // The area's place varies, so it is worked out from the result: the lowest row and column
    // among the cleared cells give its corner. With corner (1, 2) it covers rows 1 to 5 and
    // columns 2 to 6.
    for (auto [i, j] : before)
        if (!f.cells().IsActiveCell(i, j)) cleared.insert({i, j});
    ASSERT_FALSE(cleared.empty());
    int lowRow = Data::MATRIX_N, lowCol = Data::MATRIX_N;
    for (auto [i, j] : cleared) {
        lowRow = std::min(lowRow, i);
        lowCol = std::min(lowCol, j);
    }
    // Checks both directions: a filled cell inside the area must be gone and one outside it must
    // still be there.
    for (auto [i, j] : before) {
        const bool inside = i >= lowRow && i < lowRow + 5 && j >= lowCol && j < lowCol + 5;
        EXPECT_EQ(f.cells().IsActiveCell(i, j), !inside) << i << "," << j;
    }
    EXPECT_EQ(f.CountPlayed("erase"), 1);
    EXPECT_FALSE(Data::isGameOver);
    EXPECT_FALSE(Data::isPauseGame);
    EXPECT_FALSE(f.Played("over"));
    // The re-test found the tray playable again.
    const std::vector<TrayPiece> tray = f.tray();
    EXPECT_TRUE(std::any_of(tray.begin(), tray.end(), [](const Block* b) { return b->isVisible; }));
}

TEST(SaveMeOffer, AfterAGrantedContinueTheNextBoardWithoutMovesEndsTheGame) {
    FlowFixture f;
    f.OpenTray();
    f.WaitForVideo();
    f.BoardWithOneMoveLeft(30);
    ContinueWithTheVideo(f);
    f.host.RunFor(4.0f);
    ASSERT_FALSE(Data::isGameOver);
    // Loads another video, so that a missing offer can only mean that this game has already used
    // its one offer.
    f.WaitForVideo();
    f.BoardWithOneMoveLeft(60);
    f.PlayTheLastMove();
    EXPECT_NE(Data::idPopup, 7);
    EXPECT_TRUE(Data::isPauseGame);
    EXPECT_TRUE(f.CaptionShown());
}

TEST(SaveMeOffer, AVideoClosedEarlyEndsTheGameOneAndAHalfSecondsAfterTheReturn) {
    // With the limit at 0 minutes, elapsed time is not what keeps the interstitial away at the
    // end.
    SettingScope cap("interstitial_minutes", "0", "3");
    FlowFixture f;
    f.OpenTray();
    TakeTheOffer(f);
    f.host.RunFor(1.0f);
    eng::AudioDevice::ClearPlayed();
    HouseAds::CloseShownAd();
    f.host.Frame(FlowFixture::FRAME);  // the return
    EXPECT_FALSE(Data::isShowInterstitial);

    f.host.RunFor(1.45f);
    EXPECT_FALSE(f.Played("over"));
    EXPECT_FALSE(f.CaptionShown());
    // The reward has already been looked at by now, since isViewVideo is reset, yet the ending
    // itself starts only at 1.5 s.
    EXPECT_FALSE(Data::isViewVideo);
    f.host.RunFor(0.1f);  // 1.55 s
    EXPECT_TRUE(f.Played("over"));
    EXPECT_TRUE(f.CaptionShown());
    EXPECT_EQ(f.manager().spriteEnd->sprite(), MyResources::instance->endsName[0]);
    EXPECT_TRUE(Data::isPauseGame);

    // From here the plain timeline applies, shifted by 1.5 s: "Up" at 1.5 + 2.5 = 4.0 s and the
    // screen at 1.5 + 3.0 = 4.5 s.
    f.host.RunFor(2.4f);  // 3.95 s
    EXPECT_FALSE(f.Played("Up"));
    f.host.RunFor(0.1f);
    EXPECT_TRUE(f.Played("Up"));
    f.host.RunFor(0.5f);  // 4.55 s: the screen without an interstitial
    EXPECT_EQ(HouseAds::Shown(), eng::ShownAd::None);
    EXPECT_EQ(Data::idPopup, 2);
    EXPECT_FALSE(Data::isShowInterstitial);
}

TEST(SaveMeOffer, ARewardReportedAfterTheWaitDoesNotCount) {
    FlowFixture f;
    f.OpenTray();
    TakeTheOffer(f);
    HouseAds::CloseShownAd();
    f.host.Frame(FlowFixture::FRAME);
    f.host.RunFor(Manager::CHECK_END_VIDEO_DELAY + 0.05f);
    // Set by hand 0.05 s after the result was read. The decision has been taken, so the flag no
    // longer rescues the game.
    Data::isFinishVideoReward = true;
    f.host.RunFor(0.6f);
    EXPECT_TRUE(Data::isGameOver);
    EXPECT_TRUE(f.Played("over"));
}

TEST(SaveMeOffer, TheWindowComingBackWhileTheVideoPlaysDecidesNothing) {
    FlowFixture f;
    f.OpenTray();
    TakeTheOffer(f);
    f.host.Frame(FlowFixture::FRAME);
    // Minimised and restored while the video still covers the game.
    eng::World::SendApplicationPause(true);
    eng::World::SendApplicationPause(false);
    // Longer than the 1.5 s from a return to the ending, so a resume wrongly taken for the end of
    // the video would have played "over" by now.
    f.host.RunFor(2.0f);
    ASSERT_EQ(HouseAds::Shown(), eng::ShownAd::RewardedVideo);
    EXPECT_FALSE(f.Played("over"));
    EXPECT_TRUE(Data::isViewVideo);
    HouseAds::FinishRewardedVideo();
    f.host.RunFor(Manager::CHECK_END_VIDEO_DELAY + 0.1f);
    EXPECT_FALSE(Data::isGameOver);
    EXPECT_FALSE(f.Played("over"));
}

// overPlayed is the expected count of both "over" and "Up": 0 when play goes on, 1 when the game
// ends. A count of 2 would mean that the second return started another ending.
struct SecondReturnCase {
    const char* name;
    bool watchedToTheEnd;
    int overPlayed;
};

class ReturningTwiceAfterTheVideo : public ::testing::TestWithParam<SecondReturnCase> {};

TEST_P(ReturningTwiceAfterTheVideo, DecidesTheContinueOnce) {
    const SecondReturnCase& c = GetParam();
    FlowFixture f;
    f.OpenTray();
    TakeTheOffer(f);
    f.host.Frame(FlowFixture::FRAME);
    eng::AudioDevice::ClearPlayed();
    if (c.watchedToTheEnd)
        HouseAds::FinishRewardedVideo();
    else
        HouseAds::CloseShownAd();
    f.host.Frame(FlowFixture::FRAME);
    // Minimised and restored while the result is still being waited for.
    f.host.RunFor(0.5f);
    eng::World::SendApplicationPause(true);
    eng::World::SendApplicationPause(false);
    // Reaches 5.5 s after the return, past the 4.5 s that the ending after a skipped video takes,
    // so a second run would have been heard too.
    f.host.RunFor(5.0f);
    EXPECT_EQ(f.CountPlayed("over"), c.overPlayed);
    EXPECT_EQ(f.CountPlayed("Up"), c.overPlayed);
    EXPECT_EQ(Data::isGameOver, c.overPlayed > 0);
}

INSTANTIATE_TEST_SUITE_P(Videos, ReturningTwiceAfterTheVideo,
                         ::testing::Values(SecondReturnCase{"WatchedToTheEnd", true, 0},
                                           SecondReturnCase{"ClosedEarly", false, 1}),
                         [](const auto& info) { return info.param.name; });

TEST(SaveMeOffer, WithoutAnyVideoNoOfferIsMade) {
    SettingScope noAds("ads_enabled", "false", "true");
    FlowFixture f;
    f.OpenTray();
    // Gives a video time to load, so the missing offer does not come from playing too early.
    f.host.RunFor(2.0f);
    f.BoardWithOneMoveLeft(30);
    f.PlayTheLastMove();
    EXPECT_NE(Data::idPopup, 7);
    EXPECT_FALSE(f.manager().isSaveMe);
    EXPECT_TRUE(Data::isPauseGame);
}

// ---- the continue area ----

struct AreaCase {
    int gameType;
    int highestCorner;
};

class ContinueArea : public ::testing::TestWithParam<AreaCase> {};

TEST_P(ContinueArea, TheShakenAreaIsAlwaysAWhole5x5SquareOnTheBoard) {
    const AreaCase& c = GetParam();
    FlowFixture f(c.gameType, 7);
    f.OpenTray();
    // A piece that fits once the area is clear, so the re-test lets play go on.
    f.SetTray({FlowFixture::SINGLE});
    std::set<int> rows, cols;
    for (int run = 0; run < 40; ++run) {
        f.FillAllBut({});
        f.manager().SaveMeEat();
        // The shake begins 0.5 s after the call, so 0.55 s catches the cells while they are
        // tweening.
        f.host.RunFor(0.55f);
        std::vector<std::pair<int, int>> shaking;
        for (int i = 0; i < Data::MATRIX_N; ++i)
            for (int j = 0; j < Data::MATRIX_N; ++j)
                if (eng::Anim::IsTweening(f.cells().transformsCells[i][j])) shaking.push_back({i, j});
        ASSERT_EQ(shaking.size(), 25u);
        // The scan goes row by row, so the first hit has the lowest row. 25 different cells that
        // all lie within five rows and five columns of it can only be a complete square.
        const auto [lowRow, lowCol] = shaking.front();
        for (auto [i, j] : shaking) {
            EXPECT_LT(i - lowRow, 5);
            EXPECT_LT(j - lowCol, 5);
            EXPECT_GE(j, lowCol);
        }
        EXPECT_LE(lowRow, c.highestCorner);
        EXPECT_LE(lowCol, c.highestCorner);
        rows.insert(lowRow);
        cols.insert(lowCol);
        f.host.RunFor(2.0f);
        // The board was full, so exactly the area is missing: 64 - 25 = 39 cells on the 8 × 8
        // board.
        ASSERT_EQ(f.FilledCount(), Data::MATRIX_N * Data::MATRIX_N - 25);
    }
    // The sets are ordered, so their first and last elements are the extremes. Over the 40 runs
    // both the lowest and the highest corner must turn up in each direction.
    EXPECT_EQ(*rows.begin(), 0);
    EXPECT_EQ(*rows.rbegin(), c.highestCorner);
    EXPECT_EQ(*cols.begin(), 0);
    EXPECT_EQ(*cols.rbegin(), c.highestCorner);
}

INSTANTIATE_TEST_SUITE_P(Boards, ContinueArea, ::testing::Values(AreaCase{8, 2}, AreaCase{10, 4}));

TEST(ContinueArea, AnAreaWithoutFilledCellsClearsAtOnceAndPlayIsTestedAgain) {
    SettingScope noAds("ads_enabled", "false", "true");
    FlowFixture f;
    f.OpenTray();
    // Row 7 and column 7 lie outside every area of the 8 × 8 board.
    for (int k = 0; k < 7; ++k) f.Fill(7, k);
    f.manager().isSaveMe = true;
    // A score above 0 is needed, because at 0 a board without moves gets more pieces and the game
    // would not end.
    f.manager().SetScore(5);
    f.manager().ResetBlock();
    eng::AudioDevice::ClearPlayed();
    f.manager().SaveMeEat();
    f.host.RunFor(0.45f);
    EXPECT_FALSE(f.Played("erase"));
    // With no filled cell to shake, "erase" comes at 0.5 s, the moment the shaking would otherwise
    // begin.
    f.host.RunFor(0.1f);
    EXPECT_EQ(f.CountPlayed("erase"), 1);
    EXPECT_EQ(f.FilledCount(), 7);
    // The empty tray fits nowhere, and the offer was made: the game ends.
    EXPECT_TRUE(Data::isGameOver);
}

// ---- interstitials ----

// A plain game over (the offer already made) and the 3.0 s to its end.
void PlainGameOver(FlowFixture& f, int score) {
    // A loaded video would bring up the offer here; marking it as made leads straight to the
    // ending.
    f.manager().isSaveMe = true;
    f.BoardWithOneMoveLeft(score);
    f.PlayTheLastMove();
    f.host.RunFor(3.1f);
}

void PlayAgain(FlowFixture& f) {
    Data::ALLOW_RATE = false;
    // Closes an interstitial if one covers the game; the 0.2 s after it let the return open the
    // game-over screen that the button belongs to.
    HouseAds::CloseShownAd();
    f.host.RunFor(0.2f);
    // A failed ASSERT leaves only this helper, and the calling test carries on after it.
    ASSERT_EQ(Data::idPopup, 2);
    GameOver::instance->ReSetButton();
    f.host.RunFor(2.5f);
}

TEST(Interstitial, ShownAtAPlainGameOverTheScreenOpensWhenTheApplicationComesBack) {
    SettingScope cap("interstitial_minutes", "0", "3");
    FlowFixture f;
    f.OpenTray();
    // The ad must be ready before the game ends, or the screen would open without one.
    f.RunUntil([] { return HouseAds::IsInterstitialReady(); }, 3);
    PlainGameOver(f, 20);
    EXPECT_EQ(HouseAds::Shown(), eng::ShownAd::Interstitial);
    EXPECT_NE(Data::idPopup, 2);
    EXPECT_FALSE(Data::isCalledGameOver);
    HouseAds::CloseShownAd();
    f.host.RunFor(0.1f);
    EXPECT_EQ(Data::idPopup, 2);
    EXPECT_TRUE(Data::isCalledGameOver);
}

TEST(Interstitial, TheFirstPlainGameOverAfterASkippedVideoShowsNone) {
    SettingScope cap("interstitial_minutes", "0", "3");
    FlowFixture f;
    f.OpenTray();
    // The offer, the video skipped: the ending after it shows no interstitial.
    TakeTheOffer(f);
    HouseAds::CloseShownAd();
    f.host.RunFor(5.0f);
    ASSERT_EQ(Data::idPopup, 2);
    EXPECT_EQ(HouseAds::Shown(), eng::ShownAd::None);
    PlayAgain(f);

    // Proves that an ad was there to show, so its absence at this ending comes from the earlier
    // skipped video.
    ASSERT_TRUE(HouseAds::IsInterstitialReady());
    PlainGameOver(f, 20);
    EXPECT_EQ(HouseAds::Shown(), eng::ShownAd::None);
    EXPECT_EQ(Data::idPopup, 2);
    // The flag is true again once this ending has passed without an ad, and the game after it
    // shows one.
    EXPECT_TRUE(Data::isShowInterstitial);
    PlayAgain(f);

    PlainGameOver(f, 20);
    EXPECT_EQ(HouseAds::Shown(), eng::ShownAd::Interstitial);
}

}  // namespace
