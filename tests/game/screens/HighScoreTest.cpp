/*
 * Follows the celebration of a new best from opening to closing on simulated time. Opening grows
 * the texts for about 2 s, counts the stored best up for 1 s with ticks, then brings in the
 * buttons; closing puts everything back to scale 0 and returns to the game-over screen. The
 * celebration therefore needs that screen beneath it, and most tests set this up through Prepare.
 * Data::isViewedHighScore decides whether an opening runs at all or goes straight back.
 */
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/ui/Graphic.h"
#include "game/screens/ScreensFixture.h"
#include "screens/GameOver.h"
#include "screens/HighScore.h"

namespace {

class HighScoreTest : public ScreensFixture {
protected:
    HighScore& screen() { return *HighScore::instance; }
    // The game-over screen is up and the stored best is `best`, as after a record game.
    void Prepare(int best) {
        // The game is opened before the best is written, so the value is stored under the key of
        // game type 8. The sounds are cleared last, which leaves only those of the celebration to
        // be counted.
        OpenGame(8);
        Utilities::PlayerPrefs::SetInt(Data::KEY_BEST_SCORE, best);
        Data::isGameOver = true;
        Data::isPauseGame = true;
        Data::idPopup = 2;
        GameOver::instance->SetActive(true, false);
        Run(1.0f);
        eng::AudioDevice::ClearPlayed();
    }
};

TEST_F(HighScoreTest, TheCelebrationGrowsCountsTheStoredBestWithTicksThenOffersItsButtons) {
    Prepare(1500);
    const double start = eng::Time::unscaledTime;
    screen().SetActive(true);
    EXPECT_TRUE(Data::isViewedHighScore);
    EXPECT_EQ(Data::idPopup, 10);
    EXPECT_TRUE(screen().frame->activeSelf());
    EXPECT_TRUE(screen().blackImage->enabled);
    ASSERT_TRUE(screen().mSkeletonGraphic->state().GetCurrent(0));
    Run(1.0f);
    EXPECT_GT(ScaleOf(screen().txt), 0.3f);
    EXPECT_LT(ScaleOf(screen().txtScore), 1);
    EXPECT_EQ(Count("score"), 0) << "no ticks while the score grows";
    Run(1.0f + FRAME);
    EXPECT_FLOAT_EQ(ScaleOf(screen().txtScore), 1);
    // About 2.5 s after opening the count is halfway, so the number lies strictly between 0 and
    // 1500 and the close button is still hidden.
    Run(0.5f);
    EXPECT_GT(screen().Best(), 0);
    EXPECT_LT(screen().Best(), 1500);
    EXPECT_FLOAT_EQ(ScaleOf(screen().buttonClose), 0);
    Run(0.5f + FRAME);
    EXPECT_EQ(screen().txtScore->text(), "1500");
    Run(1.0f);
    EXPECT_FLOAT_EQ(ScaleOf(screen().buttonClose), 1);
    EXPECT_FLOAT_EQ(ScaleOf(screen().buttonShare), 1);
    const std::vector<double> ticks = Times("score");
    // The ticks fall at 2, 2.287, 2.574 and 2.861 s. A fifth would come at 3.148 s, after the
    // count has ended at 3 s.
    ASSERT_EQ(ticks.size(), 4u) << "at 2 s and every 0.287 s while the best counts for 1 s";
    for (size_t k = 0; k < ticks.size(); ++k)
        EXPECT_NEAR(ticks[k] - start, HighScore::GROW_SECONDS + k * HighScore::TICK_SECONDS, 2 * FRAME);
    EXPECT_FLOAT_EQ(VolumeOf("score"), 0.8f);
}

TEST_F(HighScoreTest, ClosingGoesBackToTheGameOverScreenAndResetsTheCelebration) {
    Prepare(700);
    screen().SetActive(true);
    // Long enough for the count and the buttons to finish, so closing starts from the fully opened
    // state.
    Run(5.0f);
    screen().CloseButton();
    Run(0.4f + FRAME);
    EXPECT_EQ(Data::idPopup, 2);
    EXPECT_FALSE(screen().frame->activeSelf());
    EXPECT_FALSE(screen().blackImage->enabled);
    // Scales and text have to be back at their starting values, or the next opening would begin
    // with everything already in view.
    for (eng::GameObject* go : {screen().buttonShare, screen().buttonClose, screen().txt})
        EXPECT_FLOAT_EQ(ScaleOf(go), 0) << go->name;
    EXPECT_FLOAT_EQ(ScaleOf(screen().txtScore), 0);
    EXPECT_EQ(screen().txtScore->text(), "0");
    Run(0.25f);
    // The play-again button beneath was held back by the celebration and grows once it has closed.
    EXPECT_FLOAT_EQ(ScaleOf(GameOver::instance->buttonResume), 1);
}

TEST_F(HighScoreTest, ClosedEarlyItFallsSilentAndNothingOfItComesBack) {
    Prepare(700);
    screen().SetActive(true);
    // Stops inside the counting phase: the first tick came at about 2 s, while the buttons are not
    // yet due.
    Run(2.2f);
    ASSERT_GT(Count("score"), 0);
    Escape();
    Run(0.4f + FRAME);
    eng::AudioDevice::ClearPlayed();
    // Runs well past the moments when the remaining ticks and the buttons would have come, so a
    // step left waiting would show itself here.
    Run(3.0f);
    EXPECT_EQ(Count("score"), 0);
    for (eng::GameObject* go : {screen().buttonShare, screen().buttonClose, screen().txt})
        EXPECT_FLOAT_EQ(ScaleOf(go), 0) << go->name;
}

// A record already celebrated is not celebrated again, and the shade does not stay behind.
TEST_F(HighScoreTest, OpeningForARecordAlreadySeenGoesStraightBack) {
    Prepare(700);
    Data::isViewedHighScore = true;
    Data::idPopup = 10;
    screen().SetActive(true);
    Run(0.4f + FRAME);
    EXPECT_EQ(Data::idPopup, 2);
    EXPECT_FALSE(screen().frame->activeSelf());
    EXPECT_FALSE(screen().blackImage->enabled);
    EXPECT_EQ(Count("score"), 0);
}

TEST_F(HighScoreTest, TheStoredBestIsReadWithoutAddingIt) {
    OpenGame(8);
    GameOver::instance->SetActive(true, false);
    // Removed after the game has opened, so nothing done while opening it can put the key back.
    // The celebration then has to count to 0 and leave the key absent.
    Utilities::PlayerPrefs::DeleteKey(Data::KEY_BEST_SCORE);
    screen().SetActive(true);
    Run(3.5f);
    EXPECT_EQ(screen().txtScore->text(), "0");
    EXPECT_FALSE(Utilities::PlayerPrefs::HasKey(Data::KEY_BEST_SCORE));
}

}  // namespace
