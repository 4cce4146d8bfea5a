/*
 * Checks the prompt that asks for a rating: how it opens, how it freezes play and what each answer
 * leaves behind. An answer acts on two levels, the permission in memory for this run and the
 * stored one for later runs, and the tests look at both, restarting the game where the stored one
 * matters. The prompt is opened directly or through the play-again button, whose random draw is
 * made predictable by a chosen seed.
 */
#include <optional>

#include "engine/core/Random.h"
#include "game/screens/ScreensFixture.h"
#include "screens/GameOver.h"
#include "screens/Rate.h"
#include "screens/Setting.h"

namespace {

class RateTest : public ScreensFixture {
protected:
    Rate& prompt() { return *Rate::instance; }
};

TEST_F(RateTest, EachAnswerClosesThePromptAndSettlesTheRatePermission) {
    struct Case {
        int id;
        const char* name;
        bool storedFalse;  // false is written to the file store
        bool opensStore;
        bool allowedNextRun;  // what the next run of the game reads
    };
    // "Not now" is the case to watch: it silences the prompt for this run but stores nothing, so
    // the next run may ask again. An unknown number such as 7 just closes the prompt.
    for (Case c : {Case{Rate::RATE_NOW, "rate now", true, true, false},
                   Case{Rate::NOT_NOW, "not now", false, false, true},
                   Case{Rate::NEVER, "never", true, false, false}, Case{7, "unknown", false, false, true}}) {
        SCOPED_TRACE(c.name);
        OpenGame(8);
        Data::ALLOW_RATE = true;
        eng::Services::ClearOpenedUrls();
        prompt().SetActive(true);
        Run(1.0f);
        prompt().ClickButton(c.id);
        // The three known answers turn the permission off in memory; the unknown one leaves it on.
        EXPECT_EQ(Data::ALLOW_RATE, c.id == 7) << "for the rest of this run";
        EXPECT_EQ(eng::Services::OpenedUrls().size(), c.opensStore ? 1u : 0u);
        if (c.opensStore) {
            EXPECT_EQ(eng::Services::OpenedUrls()[0], Data::LINK_RATE());
        }
        EXPECT_FALSE(Data::isPauseGame);
        Restart();
        // The key is present only where false was written, so an allowed prompt is told by the
        // absence of the key.
        EXPECT_EQ(Utilities::PlayerPrefs::HasKey(Data::KEY_ALLOW_RATE), c.storedFalse);
        // Reads the permission from the store again, as a new run does, in place of the value left
        // in memory.
        Data::InitStatic();
        EXPECT_EQ(Data::ALLOW_RATE, c.allowedNextRun);
        // Clears the stored answer, or the next case would find the false of this one.
        Utilities::PlayerPrefs::DeleteAll();
        Utilities::PlayerPrefs::Flush();
    }
}

TEST_F(RateTest, ThePromptGrowsInASecondAndFreezesPlayUntilAnswered) {
    OpenGame(8);
    eng::AudioDevice::ClearPlayed();
    prompt().SetActive(true);
    EXPECT_FLOAT_EQ(VolumeOf("dialog"), 0.6f);
    EXPECT_TRUE(Data::isPauseGame);
    EXPECT_TRUE(prompt().imgBG->enabled);
    EXPECT_EQ(Data::idPopup, 0) << "the prompt takes no dialog number";
    Run(0.6f);
    EXPECT_GT(ScaleOf(prompt().board), 0.8f);
    Run(0.4f + FRAME);
    EXPECT_FLOAT_EQ(ScaleOf(prompt().board), 1);
    prompt().ClickButton(Rate::NOT_NOW);
    // The panel takes a second to shrink, and the shade has to stay until then, so it is still on
    // at 0.9 s.
    Run(0.9f);
    EXPECT_TRUE(prompt().imgBG->enabled) << "the shade goes when the panel is gone";
    Run(0.1f + FRAME);
    EXPECT_FLOAT_EQ(ScaleOf(prompt().board), 0);
    EXPECT_FALSE(prompt().imgBG->enabled);
}

// A seed whose next whole-number draw below 100 offers the prompt.
uint64_t SeedThatOffersThePrompt() {
    // Tries seeds 1, 2, 3 and so on until a first draw falls under the chance. It ends only if
    // RATE_CHANCE is above 0.
    for (uint64_t seed = 1;; ++seed) {
        eng::Random::InitState(seed);
        if (eng::Random::Range(0, 100) < Manager::RATE_CHANCE) return seed;
    }
}

TEST_F(RateTest, ThePromptOfferedByPlayAgainKeepsPlayFrozenUntilAnswered) {
    OpenGame(8);
    Data::ALLOW_RATE = true;
    Data::isGameOver = true;
    Data::isPauseGame = true;
    Data::idPopup = 2;
    GameOver::instance->SetActive(true, false);
    Run(1.0f);
    // The search has already used up the draw it tested, so the generator is set to the same seed
    // again. No frame runs before the button is pressed, since another draw in between would
    // change the outcome.
    eng::Random::InitState(SeedThatOffersThePrompt());
    GameOver::instance->ReSetButton();
    ASSERT_TRUE(prompt().imgBG->enabled) << "the draw offers the prompt";
    // Play again normally lifts the pause; with the prompt open it has to stay until an answer is
    // given.
    EXPECT_TRUE(Data::isPauseGame);
    Run(1.0f);
    // The dialog number is 0 while the prompt is open, so it cannot tell the escape key that
    // something is in front. The pause has to keep the settings closed.
    Escape();
    Run(0.5f);
    EXPECT_FALSE(Setting::instance->frame->activeSelf()) << "no settings over the prompt";
    EXPECT_EQ(Data::idPopup, 0);
    prompt().ClickButton(Rate::NOT_NOW);
    EXPECT_FALSE(Data::isPauseGame);
}

TEST_F(RateTest, TheButtonsOfThePromptGiveTheirAnswers) {
    struct Case {
        const char* button;
        bool opensStore, stored;
    };
    for (Case c : {Case{"ButtonRate", true, true}, Case{"ButtonLater", false, false},
                   Case{"ButtonNever", false, true}}) {
        SCOPED_TRACE(c.button);
        OpenGame(8);
        eng::Services::ClearOpenedUrls();
        prompt().SetActive(true);
        // Waits until the panel has its full size, so the tap lands on the button where it finally
        // rests.
        Run(1.0f + FRAME);
        Tap(Child(prompt().board->gameObject(), c.button));
        EXPECT_FALSE(Data::ALLOW_RATE);
        EXPECT_EQ(eng::Services::OpenedUrls().size(), c.opensStore ? 1u : 0u);
        EXPECT_EQ(Utilities::PlayerPrefs::HasKey(Data::KEY_ALLOW_RATE), c.stored);
        Utilities::PlayerPrefs::DeleteAll();
        // Each answer turned the permission off in memory, so it is put back for the next round.
        Data::ALLOW_RATE = true;
    }
}

}  // namespace
