#include <functional>
#include <string>

#include "engine/ads/HouseAds.h"
#include "game/screens/ScreensFixture.h"
#include "pieces/Block.h"
#include "screens/GameOver.h"
#include "screens/SaveMe.h"
#include "support/SettingScope.h"

namespace {

// A finger that lands twice on a dialog's button, the second time while the dialog pops away.
class DoublePressTest : public ScreensFixture {
protected:
    // An 8 × 8 game that ends without a new best (so no celebration), no ads in the way.
    void EndAGame() {
        Data::idTypeGame = 8;
        Data::Init();
        Utilities::PlayerPrefs::SetInt(Data::KEY_BEST_SCORE, 100);
        OpenGame(8);
        Data::ALLOW_RATE = false;
        Manager::instance->SetScore(5);
        Manager::instance->GameOverFunction();
        RunUntil([] { return Data::isCalledGameOver; }, 8);
        Run(0.5f);  // the play-again button is in
    }
    void RunUntil(const std::function<bool()>& done, float limit) {
        for (float t = 0; t < limit && !done(); t += FRAME) host.Frame(FRAME);
        ASSERT_TRUE(done()) << "not reached in " << limit << " s";
    }
    static int PiecesOnScreen() {
        int n = 0;
        for (const Block* b : eng::World::FindObjectsOfType<Block>()) n += !b->gameObject()->IsDestroyed();
        return n;
    }
};

TEST_F(DoublePressTest, PlayAgainPressedTwiceDealsOneTray) {
    SettingScope noAds("ads_enabled", "false", "true");
    EndAGame();
    ASSERT_EQ(PiecesOnScreen(), 0);
    eng::GameObject* button = GameOver::instance->buttonResume->gameObject();
    Tap(button);
    Tap(button);
    Run(3.0f);
    EXPECT_EQ(PiecesOnScreen(), 3);
    EXPECT_EQ(Manager::instance->tray.blocks.size(), 3u);
    EXPECT_FALSE(Data::isGameOver);
}

// Whichever answer comes second, the offer that was declined ends the game once and plays
// no video.
class SecondAnswerTest : public DoublePressTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(SecondAnswerTest, TheContinueOfferTakesOnlyItsFirstAnswer) {
    OpenGame(8);
    RunUntil([] { return eng::HouseAds::IsRewardedVideoAvailable(); }, 5);
    Manager::instance->SetScore(12);
    Manager::instance->ShowSaveMe();
    Run(0.5f);
    eng::AudioDevice::ClearPlayed();
    eng::GameObject* panel = SaveMe::instance->Frame;
    eng::GameObject* second = Child(panel, GetParam());
    Tap(Child(panel, "ButtonNoThank"));
    Tap(second);
    EXPECT_EQ(eng::HouseAds::Shown(), eng::ShownAd::None);
    Run(4.0f);
    EXPECT_EQ(Count("over"), 1);
    EXPECT_EQ(Count("Up"), 1) << "the board leaves once";
}

INSTANTIATE_TEST_SUITE_P(Answers, SecondAnswerTest, ::testing::Values("ButtonNoThank", "ButtonOK"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
