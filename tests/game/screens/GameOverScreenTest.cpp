/*
 * Drives the game-over screen on simulated time and checks what the player would see and hear. A
 * test opens a game, puts the screen up through Open or a direct call, runs the clock forward and
 * then reads scales, texts, played sounds and the shared Data flags. That order matters, because
 * the screens are reached through static instances that need a loaded scene. The celebration
 * screen takes part too: it opens late over this one and hands control back when closed.
 */
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/screens/ScreensFixture.h"
#include "screens/GameOver.h"
#include "screens/HighScore.h"

namespace {

class GameOverScreenTest : public ScreensFixture {
protected:
    GameOver& screen() { return *GameOver::instance; }
    float ResumeScale() { return ScaleOf(screen().buttonResume); }
    // Sets the flags of a finished game before showing the screen, since SetActive is called here
    // without the game logic that ends a round. The value 2 in idPopup marks this screen as the
    // open dialog, and isHigh says whether the celebration is to follow.
    void Open(bool isHigh) {
        Data::isGameOver = true;
        Data::isPauseGame = true;
        Data::idPopup = 2;
        screen().SetActive(true, isHigh);
    }
};

TEST_F(GameOverScreenTest, TheTitleFollowsTheGameType) {
    struct Case {
        int type;
        const char* sprite;
    };
    for (Case c : {Case{8, "Sprites/type_8"}, Case{9, "Sprites/type_9"}, Case{10, "Sprites/type_10"},
                   Case{11, "Sprites/type_11"}}) {
        SCOPED_TRACE(c.type);
        OpenGame(c.type);
        Open(false);
        ASSERT_NE(screen().title->sprite(), nullptr);
        EXPECT_EQ(screen().title->sprite()->name, c.sprite);
        // The title takes the width of its own picture, so a wider sprite for another game type is
        // not squeezed into the previous size.
        EXPECT_EQ(screen().title->rectTransform()->sizeDelta.x, screen().title->sprite()->pixelWidth);
        EXPECT_TRUE(Data::isCalledGameOver);
    }
}

TEST_F(GameOverScreenTest, WithoutANewBestThePlayAgainButtonPopsInAfterThePanel) {
    OpenGame(8);
    Open(false);
    EXPECT_TRUE(screen().frame->activeSelf());
    // The button is still at scale 0 after 0.38 s and full size by 0.63 s, so its growth has to
    // fit between these two moments.
    Run(0.38f);
    EXPECT_FLOAT_EQ(ResumeScale(), 0);
    Run(0.25f);
    EXPECT_FLOAT_EQ(ResumeScale(), 1);
    // Waits out the whole delay of the celebration to prove that it was not merely late.
    Run(GameOver::HIGH_SCORE_DELAY);
    EXPECT_EQ(Count("newbest"), 0);
    EXPECT_FALSE(HighScore::instance->frame->activeSelf());
}

TEST_F(GameOverScreenTest, TheCelebrationOpensLaterAndThePlayAgainButtonWaitsForItsEnd) {
    OpenGame(8);
    eng::AudioDevice::ClearPlayed();
    const double opened = eng::Time::unscaledTime;
    Open(true);
    // The two runs close in on the delay: silent at 2.45 s, one sound by 2.55 s. The recorded time
    // is then compared with HIGH_SCORE_DELAY to within one frame.
    Run(2.45f);
    EXPECT_FLOAT_EQ(ResumeScale(), 0);
    EXPECT_EQ(Count("newbest"), 0);
    Run(0.1f);
    ASSERT_EQ(Times("newbest").size(), 1u);
    EXPECT_NEAR(Times("newbest")[0] - opened, GameOver::HIGH_SCORE_DELAY, FRAME);
    EXPECT_FLOAT_EQ(VolumeOf("newbest"), 0.6f);
    EXPECT_EQ(Data::idPopup, 10);
    EXPECT_TRUE(HighScore::instance->frame->activeSelf());
    Run(6.0f);
    EXPECT_FLOAT_EQ(ResumeScale(), 0) << "still hidden while the celebration is open";
    // Closing the celebration is what releases the button. The dialog number goes from 10 back to
    // 2 after about 0.4 s, and the button needs up to 0.25 s more to grow.
    HighScore::instance->CloseButton();
    Run(0.4f + FRAME);
    EXPECT_EQ(Data::idPopup, 2);
    EXPECT_FALSE(HighScore::instance->frame->activeSelf());
    Run(0.25f);
    EXPECT_FLOAT_EQ(ResumeScale(), 1);
}

TEST_F(GameOverScreenTest, PlayingAgainBeforeTheCelebrationKeepsItFromOpeningOverTheNextGame) {
    OpenGame(8);
    Open(true);
    Run(1.0f);
    // Pressed at 1 s, before the celebration is due, so the pending opening has to be dropped with
    // the screen. Otherwise it would appear in the middle of the new game.
    screen().ReSetButton();
    Run(GameOver::HIGH_SCORE_DELAY);
    EXPECT_EQ(Count("newbest"), 0);
    EXPECT_FALSE(HighScore::instance->frame->activeSelf());
    EXPECT_FALSE(Data::isCalledGameOver);
    EXPECT_EQ(Data::idPopup, 0);
}

TEST_F(GameOverScreenTest, TheScoreCountUpTicksEveryTwoHundredEightySevenMillisecondsForTwoSeconds) {
    OpenGame(8);
    Open(false);
    eng::AudioDevice::ClearPlayed();
    const double start = eng::Time::unscaledTime;
    screen().SetScore(640);
    Run(1.0f);
    EXPECT_GT(screen().Score(), 0);
    EXPECT_LT(screen().Score(), 640);
    Run(1.0f + FRAME);
    EXPECT_EQ(screen().txtScore->text(), "640");
    Run(2.0f);
    const std::vector<double> ticks = Times("score");
    // Ticks fall at k * 0.287 s: the seventh, k = 6, at 1.722 s, while an eighth would come at
    // 2.009 s, after the 2 s count has ended. The extra 2 s run before this shows that no late
    // tick follows.
    ASSERT_EQ(ticks.size(), 7u) << "at 0 s and every 0.287 s up to 1.722 s";
    for (size_t k = 0; k < ticks.size(); ++k)
        EXPECT_NEAR(ticks[k] - start, k * GameOver::TICK_SECONDS, FRAME) << "tick " << k;
    EXPECT_FLOAT_EQ(VolumeOf("score"), 0.8f);
}

TEST_F(GameOverScreenTest, TheBestCountsSilentlyAndTheResetCountsBothDown) {
    OpenGame(8);
    eng::AudioDevice::ClearPlayed();
    screen().SetBest(900);
    Run(2.0f + FRAME);
    EXPECT_EQ(screen().txtHighScore->text(), "900");
    EXPECT_EQ(Count("score"), 0);
    // Score with an argument sets the value at once, without counting, so the reset has 300 and
    // 900 to count down from.
    screen().Score(300);
    screen().ResetScore();
    Run(1.0f);
    EXPECT_GT(screen().Best(), 0);
    Run(1.0f + FRAME);
    EXPECT_EQ(screen().txtScore->text(), "0");
    EXPECT_EQ(screen().txtHighScore->text(), "0");
}

TEST_F(GameOverScreenTest, PlayAgainClosesTheScreenAndStartsANewGame) {
    OpenGame(8);
    Data::ALLOW_RATE = false;  // a rate prompt would freeze play again
    Open(false);
    Run(1.0f);
    screen().SetScore(80);
    // Leaves the count towards 80 unfinished, so the ticking is still active when the button is
    // pressed.
    Run(0.1f);
    screen().ReSetButton();
    EXPECT_EQ(Data::idPopup, 0);
    EXPECT_FALSE(Data::isPauseGame);
    EXPECT_FALSE(Data::isGameOver);
    // Forgets the ticks played so far; a later "score" sound can then come only from a count that
    // outlived the screen.
    eng::AudioDevice::ClearPlayed();
    Run(0.4f + FRAME);
    EXPECT_FALSE(screen().frame->activeSelf());
    EXPECT_FALSE(Data::isCalledGameOver);
    EXPECT_EQ(Count("score"), 0) << "the ticking stopped with the screen";
}

TEST_F(GameOverScreenTest, HomeFromAFinishedGameSavesNothingAndOpensTheMenu) {
    OpenGame(10);
    Open(false);
    Run(1.0f);
    screen().HomeButton();
    Run(0.5f + FRAME);
    EXPECT_EQ(eng::World::ActiveSceneName(), "Menu");
    EXPECT_FALSE(GameSaved());
}

TEST_F(GameOverScreenTest, TheRateButtonStopsThePromptForGood) {
    OpenGame(8);
    Open(false);
    screen().RateButton();
    ASSERT_EQ(eng::Services::OpenedUrls().size(), 1u);
    EXPECT_EQ(eng::Services::OpenedUrls()[0], Data::LINK_RATE());
    EXPECT_FALSE(Data::ALLOW_RATE);
    Restart();
    // The default passed is true, so false can come only from a value that was stored and survived
    // the restart.
    EXPECT_FALSE(Utilities::PlayerPrefs::GetBool(Data::KEY_ALLOW_RATE, true));
}

}  // namespace
