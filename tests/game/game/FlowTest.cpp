/*
 * Runs the GamePlay scene frame by frame and checks how a game opens, restarts, counts its score,
 * takes input and goes to the background. A case builds a FlowFixture, usually opens the tray,
 * puts the manager, the static Data flags or the stored preferences into a chosen state, calls a
 * button handler or sends touches, and lets the host run for a set time. Times are therefore
 * simulated seconds, checked against the delays that Manager, Block and GamePlayUI declare.
 * SetScore adds points instead of setting a total, so cases that need an exact score pass the
 * difference. The stored best reaches the manager only when a game starts or resets, which is why
 * some cases write it first and reset afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/tween/Anim.h"
#include "engine/ui/Graphic.h"
#include "game/SavedGame.h"
#include "game/game/FlowFixture.h"
#include "screens/GamePlayUI.h"

namespace {

using Utilities::PlayerPrefs;

float BoardY(const FlowFixture& f) {
    return f.manager().board->position().y;
}
float BotY(const FlowFixture& f) {
    return f.manager().tray.bot->position().y;
}

// ---- opening ----

struct OpeningCase {
    int gameType;
};

class OpeningTimeline : public ::testing::TestWithParam<OpeningCase> {};

// Samples the opening at three moments: before any frame, at 0.45 s while the fade is still
// visible and nothing has moved, and at about 1.15 s when both parts have settled.
TEST_P(OpeningTimeline, TheSceneFadesInThenBoardAndTrayOvershootIntoPlace) {
    FlowFixture f(GetParam().gameType);
    eng::Image* blackOut = f.manager().blackOut;
    ASSERT_NE(blackOut, nullptr);
    EXPECT_FLOAT_EQ(blackOut->color().a, 1.0f);
    EXPECT_FLOAT_EQ(BoardY(f), Manager::BOARD_OUT_Y);
    EXPECT_FLOAT_EQ(BotY(f), Manager::BOT_OUT_Y);

    f.host.RunFor(0.45f);
    EXPECT_GT(blackOut->color().a, 0.0f);
    EXPECT_TRUE(blackOut->gameObject()->activeSelf());
    EXPECT_FALSE(f.Played("Down"));
    EXPECT_FLOAT_EQ(BoardY(f), Manager::BOARD_OUT_Y);

    // The extremes start from the off-screen positions. They show an overshoot only because the
    // board comes down from above and the tray comes up from below.
    float lowestBoard = BoardY(f), highestBot = BotY(f);
    // The predicate is used as a sampler: it returns false each time, so RunUntil goes on for the
    // full 0.7 s and both heights are recorded before each frame.
    f.RunUntil(
        [&] {
            lowestBoard = std::min(lowestBoard, BoardY(f));
            highestBot = std::max(highestBot, BotY(f));
            return false;
        },
        0.7f);
    EXPECT_FLOAT_EQ(f.VolumeOf("Down"), 0.7f);
    EXPECT_FALSE(blackOut->gameObject()->activeSelf());
    EXPECT_NEAR(BoardY(f), Manager::BOARD_REST_Y, 1e-5f);
    EXPECT_NEAR(BotY(f), Manager::BOT_REST_Y, 1e-5f);
    // The out-back ease passes the resting place before it settles.
    EXPECT_LT(lowestBoard, Manager::BOARD_REST_Y - 0.05f);
    EXPECT_GT(highestBot, Manager::BOT_REST_Y + 0.05f);
    // At rest the board maps touches with the identity.
    const eng::Vector3 p = f.cells().transform()->position();
    EXPECT_NEAR(std::abs(p.x) + std::abs(p.y) + std::abs(p.z), 0.0f, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(GameTypes, OpeningTimeline, ::testing::Values(OpeningCase{8}, OpeningCase{10}));

TEST(Opening, BothDecorationsPlayOnceAndFreezeUntilALineClears) {
    FlowFixture f;
    // One frame lets the scene start its animations; the checks on track 0 then see them running
    // and not yet frozen.
    f.host.Frame(FlowFixture::FRAME);
    for (eng::SkeletonAnimation* d : {f.manager().mSkeletonGraphicTop, f.manager().mSkeletonGraphicBot}) {
        ASSERT_NE(d, nullptr);
        auto entry = d->state().GetCurrent(0);
        ASSERT_NE(entry, nullptr);
        EXPECT_FALSE(entry->loop);
        EXPECT_FALSE(d->freeze);
    }
    f.OpenTray();
    EXPECT_TRUE(f.manager().mSkeletonGraphicTop->freeze);
    EXPECT_TRUE(f.manager().mSkeletonGraphicBot->freeze);

    // A drop that completes row 0.
    for (int j = 1; j < Data::MATRIX_N; ++j) f.Fill(0, j);
    // Row 0 already holds columns 1 and up, so the single square at (0, 0) completes it, and that
    // unfreezes both decorations.
    f.DragTo(f.SetTray({FlowFixture::SINGLE})[0], 0, 0);
    EXPECT_FALSE(f.manager().mSkeletonGraphicTop->freeze);
    EXPECT_FALSE(f.manager().mSkeletonGraphicBot->freeze);
    // Two seconds are enough for the animation to play through once more, after which the
    // decoration must be frozen again without another event.
    f.host.RunFor(2.0f);
    EXPECT_TRUE(f.manager().mSkeletonGraphicTop->freeze);
}

TEST(Opening, TheSavedGameIsOnlyReadAtTheFirstRealStep) {
    FlowFixture f;
    GameData d;
    d.score = 33;
    d.blocks = {{0, 0, 1}, {1, 1, 2}, {2, 2, 3}};
    // The record is written after the scene has been loaded. A read during start-up would find
    // nothing and leave the score at 0 for good, so the 33 seen later proves that the read happens
    // at the first step.
    SavedGame::Write(Data::KEY_GAME_DATA, d);
    // Stops 0.05 s before the step; the next run of 0.1 s ends 0.05 s after it, so the read is
    // pinned to that short window.
    f.host.RunFor(Manager::FirstStepDelay() - 0.05f);
    EXPECT_EQ(f.manager().score, 0);
    EXPECT_TRUE(f.manager().tray.blocks.empty());
    f.host.RunFor(0.1f);
    EXPECT_EQ(f.manager().score, 33);
    EXPECT_EQ(f.tray().size(), 3u);
}

// ---- restarts ----

// A game well under way: points above the stored best, the offer made, bomb steps counted,
// a piece 3 in the last batch, filled cells and a saved record.
void DirtyGame(FlowFixture& f) {
    f.OpenTray();
    PlayerPrefs::SetInt(Data::KEY_BEST_SCORE, 300);
    // 500 points pass the best this game knows, which sets isHighScore. The two entry points
    // differ in whether they clear that flag.
    f.manager().SetScore(500);
    f.manager().isSaveMe = true;
    f.manager().items.countStep = 4;
    f.manager().tray.isAllowHaveBlock3 = false;
    f.manager().tray.isHaveBlock3 = true;
    for (int j = 0; j < 5; ++j) f.Fill(3, j);
    f.manager().SaveGameData();
    // Stored last and different from the running game's best, so a bestScore of 777 after the
    // reset can only have been read again from the preferences.
    PlayerPrefs::SetInt(Data::KEY_BEST_SCORE, 777);
}

// What one way of starting over leaves behind after DirtyGame. Play again clears isHighScore but
// keeps both piece 3 flags as they were (false, true); a restart during a game keeps isHighScore
// and puts the piece 3 flags back to (true, false).
struct ResetCase {
    const char* name;
    void (*entry)(FlowFixture&);
    bool isHighScore;
    bool isAllowHaveBlock3, isHaveBlock3;
    // Pieces in the tray right after the call, before any frame: 0 when the batch comes later, 3
    // when it is dealt at once.
    size_t trayAtOnce;
};

class ResetTable : public ::testing::TestWithParam<ResetCase> {};

TEST_P(ResetTable, EachEntryPointResetsItsOwnFields) {
    const ResetCase& c = GetParam();
    FlowFixture f;
    DirtyGame(f);
    // The checks down to the next RunFor see the state that the call itself leaves, with no frame
    // in between.
    c.entry(f);
    const Manager& m = f.manager();
    EXPECT_EQ(m.score, 0);
    EXPECT_EQ(m.bestScore, 777);
    EXPECT_FALSE(m.isSaveMe);
    EXPECT_EQ(m.isHighScore, c.isHighScore);
    EXPECT_EQ(m.items.countStep, 0);
    EXPECT_EQ(m.tray.isAllowHaveBlock3, c.isAllowHaveBlock3);
    EXPECT_EQ(m.tray.isHaveBlock3, c.isHaveBlock3);
    EXPECT_EQ(f.tray().size(), c.trayAtOnce);
    EXPECT_EQ(f.FilledCount(), 0);
    EXPECT_FALSE(Data::isGameOver);
    EXPECT_FALSE(Data::isPauseGame);
    // By now the delayed batch has arrived as well, and the bar has finished counting to its new
    // numbers.
    f.host.RunFor(GamePlayUI::COUNT_SECONDS + 0.1f);
    EXPECT_EQ(f.tray().size(), 3u);
    EXPECT_EQ(GamePlayUI::instance->Best(), 777);
    EXPECT_EQ(GamePlayUI::instance->Score(), 0);
}

// The tray was emptied at the end of the game-over animation.
void PlayAgainAfterGameOver(FlowFixture& f) {
    Data::isGameOver = Data::isPauseGame = true;
    Data::ALLOW_RATE = false;  // the rate prompt would pause play
    f.manager().ResetBlock();
    f.manager().RePlayButton();
}

void RestartDuringAGame(FlowFixture& f) {
    f.manager().ResetButton();
}

INSTANTIATE_TEST_SUITE_P(
    EntryPoints, ResetTable,
    ::testing::Values(ResetCase{"PlayAgainAfterGameOver", PlayAgainAfterGameOver, false, false, true, 0},
                      ResetCase{"RestartDuringAGame", RestartDuringAGame, true, true, false, 3}),
    [](const auto& info) { return info.param.name; });

TEST(Restart, DuringAGameTheSavedGameIsDeletedButPlayAgainFindsItGoneAlready) {
    FlowFixture f;
    DirtyGame(f);
    ASSERT_TRUE(FlowFixture::HasStoredGame());
    f.manager().ResetButton();
    EXPECT_FALSE(FlowFixture::HasStoredGame());
    // Restart sends no pause message, unlike Relaunch, so nothing is saved on the way out and the
    // record has to be gone from the preferences already.
    f.Restart();
    EXPECT_FALSE(FlowFixture::HasStoredGame());
}

TEST(Restart, PlayAgainKeepsThePieceThreeRuleOfTheLastGame) {
    FlowFixture f;
    // One batch without piece 3 could be luck; twelve games in a row make a lost rule likely to
    // show.
    f.OpenTray();
    // Each time the last batch held piece 3: the first batch of the new game holds none.
    for (int game = 0; game < 12; ++game) {
        f.manager().tray.isHaveBlock3 = true;
        f.manager().ResetBlock();
        f.manager().RePlayButton();
        f.host.RunFor(Manager::RESTART_DELAY + 0.05f);
        ASSERT_EQ(f.tray().size(), 3u);
        for (const Block* b : f.tray()) EXPECT_NE(b->id, 3);
    }
}

struct RestartTimingCase {
    const char* name;
    bool filledBoard;
    // Seconds from ResetButton until isPlayEffect is cleared; 0 means that it is cleared inside
    // the call, before a frame runs.
    float continuesAfter;
};

class RestartTiming : public ::testing::TestWithParam<RestartTimingCase> {};

TEST_P(RestartTiming, TheRestartContinuesOnceTheBoardIsClear) {
    const RestartTimingCase& c = GetParam();
    FlowFixture f;
    f.OpenTray();
    if (c.filledBoard) f.Fill(4, 4);
    // Both values are set beforehand so that the continuation has something to clear; isPlayEffect
    // is also what the wait below watches.
    Data::isPlayEffect = true;
    Data::idPopup = 1;
    // Something long under way, as the settings dialog's pop or the score count are.
    float value = 0;
    // It takes 30 s to reach 10 while the wait below lasts at most about 3 s, so a value of
    // exactly 10 means the animation was completed early and not that it ran out.
    eng::Anim::Float(0, 10, 30, [&value](float v) { value = v; });
    f.manager().ResetButton();
    const float took = f.RunUntil([] { return !Data::isPlayEffect; }, 3);
    EXPECT_NEAR(took, c.continuesAfter, 0.02f);
    EXPECT_EQ(Data::idPopup, 0);
    if (c.filledBoard)
        EXPECT_EQ(value, 10.0f);  // brought to its end by the continuation
    else
        EXPECT_LT(value, 10.0f);

    // The new pieces wait off screen while the board fades out and slide in after it.
    const float slideAt = (Data::MATRIX_N - 1) * Data::DISTANCE_EFFECT;
    f.host.RunFor(slideAt - 0.05f);
    for (const Block* b : f.tray()) EXPECT_GT(b->mTranform->position().x, b->SlotPosition().x + 6);
    // Started 0.05 s before slideAt, this run ends 0.05 s after the slide should have finished.
    f.host.RunFor(0.1f + Manager::BLOCKS_IN_TIME);
    for (const Block* b : f.tray()) EXPECT_NEAR(b->mTranform->position().x, b->SlotPosition().x, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Boards, RestartTiming,
                         ::testing::Values(RestartTimingCase{"EmptyBoardAtOnce", false, 0},
                                           RestartTimingCase{"FilledBoardAfterTheClearing", true,
                                                             Manager::RESET_CLEAR_DELAY}),
                         [](const auto& info) { return info.param.name; });

TEST(Restart, DuringAGameTheFirstBatchFollowsTheScoreOfTheAbandonedGame) {
    // Restarts 30 times from the given score and returns the highest id among the 90 pieces dealt.
    // Each call builds its own fixture with the same default seed, so the two scores are compared
    // on equal terms.
    auto highestIdDrawn = [](int score) {
        FlowFixture f;
        f.OpenTray();
        int highest = 0;
        for (int k = 0; k < 30; ++k) {
            // Every restart puts the score back to 0, so the points have to be added again for
            // each round.
            f.manager().SetScore(score - f.manager().score);
            f.manager().ResetButton();
            for (const Block* b : f.tray()) highest = std::max(highest, b->id);
        }
        return highest;
    };
    // The higher score opens the catalogue up to id 13, the lower one only to 11. Both batches are
    // dealt at a time when the new score is already due to be 0, so the difference comes from the
    // abandoned game.
    EXPECT_EQ(highestIdDrawn(6000), 13);
    EXPECT_EQ(highestIdDrawn(0), 11);
}

struct RateCase {
    bool allowRate;
    int lowest, highest;  // rate prompts in 100 plays again
};

class RatePrompt : public ::testing::TestWithParam<RateCase> {};

// Counts the prompts over 100 plays. While rating is allowed the count only has to fall in a wide
// band, since the prompt is drawn at random; when it is not allowed, a single prompt fails the
// case.
TEST_P(RatePrompt, PlayAgainOpensItByChanceWhileRatingIsAllowed) {
    const RateCase& c = GetParam();
    FlowFixture f;
    f.OpenTray();
    Data::ALLOW_RATE = c.allowRate;
    int prompts = 0;
    for (int game = 0; game < 100; ++game) {
        Data::isGameOver = Data::isPauseGame = true;
        f.manager().RePlayButton();
        // Only the rate prompt leaves play paused after play again.
        if (Data::isPauseGame) ++prompts;
        Data::isPauseGame = false;
    }
    EXPECT_GE(prompts, c.lowest);
    EXPECT_LE(prompts, c.highest);
}

INSTANTIATE_TEST_SUITE_P(Permission, RatePrompt,
                         ::testing::Values(RateCase{true, 16, 44}, RateCase{false, 0, 0}));

// ---- score ----

TEST(Score, PassingTheBestClearsTheViewedFlagOncePerGame) {
    FlowFixture f;
    f.OpenTray();
    PlayerPrefs::SetInt(Data::KEY_BEST_SCORE, 50);
    // Makes the manager take over the stored best of 50, against which the points below are
    // measured.
    f.manager().ResetButton();
    Data::isViewedHighScore = true;
    f.manager().SetScore(40);
    EXPECT_TRUE(Data::isViewedHighScore);
    EXPECT_FALSE(f.manager().isHighScore);
    // 40 + 20 = 60 passes 50 for the first time in this game, so the viewed flag is cleared and
    // isHighScore is set.
    f.manager().SetScore(20);
    EXPECT_FALSE(Data::isViewedHighScore);
    EXPECT_TRUE(f.manager().isHighScore);
    EXPECT_EQ(f.manager().bestScore, 60);
    Data::isViewedHighScore = true;
    // The score goes on to 65 and the best follows it, but isHighScore is already set, so the
    // viewed flag stays as it is.
    f.manager().SetScore(5);
    EXPECT_TRUE(Data::isViewedHighScore);
    EXPECT_EQ(f.manager().bestScore, 65);
    // The best is written only when the game ends.
    EXPECT_EQ(FlowFixture::StoredBest(), 50);
}

TEST(Score, AHigherBestFromTheLeaderboardIsShownInTheBar) {
    FlowFixture f;
    f.OpenTray();
    f.manager().SynchronizedBestScore(4321);
    EXPECT_EQ(f.manager().bestScore, 4321);
    f.host.RunFor(GamePlayUI::COUNT_SECONDS + 0.1f);
    EXPECT_EQ(GamePlayUI::instance->Best(), 4321);
}

// ---- input and the application's pause ----

TEST(Input, NoTouchOrKeyReachesTheGameWhileAnAdCoversTheWindow) {
    // With 0 minutes an interstitial can become ready within the few seconds waited below. If none
    // does, the assertion on Shown stops the test before its input checks could pass for the wrong
    // reason.
    SettingScope cap("interstitial_minutes", "0", "3");
    FlowFixture f;
    f.OpenTray();
    f.RunUntil([] { return eng::HouseAds::IsInterstitialReady(); }, 3);
    eng::HouseAds::ShowInterstitial();
    f.host.Frame(FlowFixture::FRAME);
    ASSERT_NE(eng::HouseAds::Shown(), eng::ShownAd::None);
    // The key is handled in the frames that PickUp runs; an idPopup still at 0 shows that it
    // opened no dialog.
    f.host.QueueKey(eng::KeyCode::Escape);
    f.PickUp(f.tray()[1]);
    EXPECT_FALSE(f.manager().touchPlay.blockTouched);
    EXPECT_EQ(Data::idPopup, 0);
    // Lifts the finger while the ad is still up, so that the second PickUp is a new press and not
    // the rest of this one.
    f.Touch(eng::TouchPhase::Ended, f.GrabPoint(f.tray()[1]));

    eng::HouseAds::CloseShownAd();
    f.host.RunFor(0.1f);
    f.PickUp(f.tray()[1]);
    EXPECT_TRUE(f.manager().touchPlay.blockTouched);
}

TEST(Input, APressOverTheFadeImageDoesNotPickUpAPiece) {
    FlowFixture f;
    f.OpenTray();
    // The Home buttons show the fade image before they leave the scene.
    f.manager().blackOut->gameObject()->SetActive(true);
    f.PickUp(f.tray()[0]);
    EXPECT_FALSE(f.manager().touchPlay.blockTouched);
}

TEST(Pause, GoingToTheBackgroundWhileDraggingSavesThePieceUnderItsSlotAndSendsItBack) {
    FlowFixture f;
    f.OpenTray();
    TrayPiece carried = f.tray()[1];
    f.CarryTo(carried, 3, 3);
    ASSERT_TRUE(f.manager().touchPlay.blockTouched);
    // The pause has to let go of the piece within the call: no frame runs before the flag and the
    // saved text are checked.
    eng::World::SendApplicationPause(true);
    EXPECT_FALSE(f.manager().touchPlay.blockTouched);
    GameData saved;
    std::string error;
    ASSERT_TRUE(GameData::FromJson(FlowFixture::StoredGame(), saved, error)) << error;
    ASSERT_EQ(saved.blocks.size(), 3u);
    // The carried piece, from slot 1, must be saved like the others, with the slot it came from
    // and not as missing.
    for (int slot = 0; slot < 3; ++slot) EXPECT_EQ(saved.blocks[slot].idPosInBot, slot);
    f.host.RunFor(Block::MOVE_TIME + 0.05f);
    EXPECT_NEAR(carried->mTranform->position().x, carried->SlotPosition().x, 1e-4f);
    EXPECT_NEAR(carried->mTranform->position().y, carried->SlotPosition().y, 1e-4f);
}

TEST(Pause, BackgroundAndBackWithinOneRunReloadsNothing) {
    FlowFixture f;
    f.OpenTray();
    f.Fill(2, 2);
    // Kept to compare the pieces themselves; a reload from the save could deal equal-looking ones
    // and still pass a check of their number.
    const std::vector<TrayPiece> before = f.tray();
    eng::World::SendApplicationPause(true);
    f.host.RunFor(0.2f);
    eng::World::SendApplicationPause(false);
    f.host.RunFor(0.2f);
    EXPECT_EQ(f.tray(), before);
    EXPECT_EQ(f.FilledCount(), 1);
    EXPECT_FALSE(Data::isGameOver);
}

}  // namespace
