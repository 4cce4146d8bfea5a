/*
 * Checks the in-game score display: counting to a new value, resetting at once, and opening the
 * settings. The first fixture builds the component alone with two texts and a counting callback,
 * and moves time with the headless host. The second loads the real scenes and starts a new game in
 * three ways over a score of 300. Both read the texts as well as the values, since a count changes
 * what is shown over time.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/Data.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/host/HeadlessHost.h"
#include "engine/render/TextMesh.h"
#include "game/effects/EffectsFixture.h"
#include "game/screens/ScreensFixture.h"
#include "screens/GameOver.h"
#include "screens/GamePlayUI.h"
#include "screens/Setting.h"
#include "storage/PlayerPrefs.h"

namespace {

class GamePlayUITest : public ::testing::Test {
protected:
    void SetUp() override {
        Data::idTypeGame = 8;
        Data::Init();
        eng::GameObject* go = eng::World::Create("GamePlayUI");
        ui = go->AddComponent<GamePlayUI>();
        ui->txtScore = eng::World::Create("Score", go->transform())->AddComponent<eng::TextMesh>();
        ui->txtBest = eng::World::Create("Best", go->transform())->AddComponent<eng::TextMesh>();
        // The callback only counts its calls, so no settings dialog is needed, and any flag that
        // changes in these tests was changed by the component itself.
        ui->openSetting = [this] { ++settingOpened; };
    }
    int ScoreText() const { return std::stoi(ui->txtScore->text()); }
    int BestText() const { return std::stoi(ui->txtBest->text()); }

    // Declared before the host so that it is destroyed after it.
    TempInstall install;
    eng::HeadlessHost host;
    GamePlayUI* ui = nullptr;
    int settingOpened = 0;
};

TEST_F(GamePlayUITest, ScoreAndBestCountToTheirNewValueInTwoSeconds) {
    struct Case {
        int from, to;
    };
    // The cases count up, count down, stay where they are and move by a single step.
    for (Case c : {Case{0, 72}, Case{500, 73}, Case{1440, 1440}, Case{9, 10}}) {
        // Score() and Best() with a value set the starting point; SetScore() and SetBest() then
        // start the count.
        ui->Score(c.from);
        ui->Best(c.from);
        ui->SetScore(c.to);
        ui->SetBest(c.to);
        host.RunFor(1.0f);
        const int lo = std::min(c.from, c.to), hi = std::max(c.from, c.to);
        EXPECT_GE(ScoreText(), lo);
        EXPECT_LE(ScoreText(), hi);
        // Halfway through, a short way may already be rounded to either end: from 9 to 10 there is
        // nothing in between to show. Only the longer ways must be seen in the middle.
        if (hi - lo > 10) {
            EXPECT_NE(ScoreText(), c.from) << "counting, " << c.from << " to " << c.to;
            EXPECT_NE(ScoreText(), c.to) << "still counting after 1 s, " << c.from << " to " << c.to;
        }
        host.RunFor(1.0f);
        EXPECT_EQ(ScoreText(), c.to);
        EXPECT_EQ(ui->Score(), c.to);
        EXPECT_EQ(BestText(), c.to);
        EXPECT_EQ(ui->Best(), c.to);
    }
}

TEST_F(GamePlayUITest, ANewScoreWhileCountingCarriesOnFromTheShownValue) {
    ui->SetScore(100);
    host.RunFor(0.5f);
    const int shown = ui->Score();
    ui->SetScore(316);
    host.Frame();
    EXPECT_GE(ui->Score(), shown);
    // The first count had 1.5 s left when it was replaced. If the new one had kept that clock it
    // would show 316 by now; on its own 2 s it ends within the next half second.
    host.RunFor(1.6f);
    EXPECT_LT(ui->Score(), 316) << "the second count takes its own 2 s";
    host.RunFor(0.5f);
    EXPECT_EQ(ScoreText(), 316);
}

TEST_F(GamePlayUITest, ResetShowsZeroAndTheStoredBestAtOnce) {
    struct Case {
        bool stored;
        int best;
    };
    for (Case c : {Case{true, 1234}, Case{false, 0}}) {
        Utilities::PlayerPrefs::DeleteKey(Data::KEY_BEST_SCORE);
        if (c.stored) Utilities::PlayerPrefs::SetInt(Data::KEY_BEST_SCORE, c.best);
        // Values unlike the expected ones, so that a reset that left either text alone would show.
        ui->Score(800);
        ui->Best(2000);
        ui->ResetScore();
        EXPECT_EQ(ScoreText(), 0) << "at once";
        EXPECT_EQ(BestText(), c.best) << "at once";
        // Waits out the length of a count, so a late change to either text would be caught.
        host.RunFor(2.0f);
        EXPECT_EQ(ScoreText(), 0);
        EXPECT_EQ(BestText(), c.best);
        EXPECT_TRUE(Utilities::PlayerPrefs::HasKey(Data::KEY_BEST_SCORE))
            << "the default is stored when absent";
    }
}

TEST_F(GamePlayUITest, SettingsOpenOnlyWhenPlayIsNeitherPausedNorInAnEffect) {
    struct Case {
        bool paused, effect;
        bool opens;
    };
    // All four combinations of the two flags: either one alone is enough to block the button.
    for (Case c : {Case{false, false, true}, Case{true, false, false}, Case{false, true, false},
                   Case{true, true, false}}) {
        Data::isPauseGame = c.paused;
        Data::isPlayEffect = c.effect;
        Data::idPopup = 0;
        settingOpened = 0;
        ui->SettingClick();
        EXPECT_EQ(settingOpened, c.opens ? 1 : 0);
        EXPECT_EQ(Data::idPopup, c.opens ? 1 : 0);
        if (c.opens) {
            // Opening raises both flags, and they are what turns a second press away.
            EXPECT_TRUE(Data::isPauseGame && Data::isPlayEffect);
        }
    }
}

TEST_F(GamePlayUITest, TwoQuickPressesOpenTheSettingsOnce) {
    ui->SettingClick();
    ui->SettingClick();
    EXPECT_EQ(settingOpened, 1);
    // The dialog's close clears the flags; the button works again.
    Data::isPauseGame = Data::isPlayEffect = false;
    Data::idPopup = 0;
    ui->SettingClick();
    EXPECT_EQ(settingOpened, 2);
}

// Each way of starting a new game over a scored one, in the real scenes.
class NewGameScoreTest : public ScreensFixture {
protected:
    int ShownScore() const { return std::stoi(GamePlayUI::instance->txtScore->text()); }
    // Puts up the game-over panel by setting the state directly, without filling a board. Popup 2
    // is the panel that Escape then acts on.
    void EndTheGame() {
        Data::isGameOver = true;
        Data::isPauseGame = true;
        Data::idPopup = 2;
        GameOver::instance->SetActive(true, false);
        Run(1.0f);
    }
};

TEST_F(NewGameScoreTest, ANewGameShowsZeroAtOnce) {
    enum class Way { PlayAgain, EscapeOnGameOver, Restart };
    for (Way way : {Way::PlayAgain, Way::EscapeOnGameOver, Way::Restart}) {
        SCOPED_TRACE(static_cast<int>(way));
        OpenGame(8);
        Manager::instance->SetScore(300);
        // The count has to finish first, so that the full 300 is on show when the new game begins.
        Run(GamePlayUI::COUNT_SECONDS + 0.1f);
        ASSERT_EQ(ShownScore(), 300);
        switch (way) {
            case Way::PlayAgain:
                EndTheGame();
                GameOver::instance->ReSetButton();
                break;
            case Way::EscapeOnGameOver:
                EndTheGame();
                Escape();
                break;
            case Way::Restart:
                Data::idPopup = 1;
                Setting::instance->SetActive(true);
                Setting::instance->ReSetButton();
                break;
        }
        // A single frame: a count down from 300 would still show a high number here, so zero means
        // the text was set at once.
        Run(FRAME);
        EXPECT_EQ(ShownScore(), 0);
        EXPECT_EQ(Manager::instance->score, 0);
    }
}

}  // namespace
