#include <functional>

#include "game/screens/ScreensFixture.h"
#include "pieces/Block.h"
#include "screens/GameOver.h"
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
    EXPECT_EQ(Manager::instance->blocks.size(), 3u);
    EXPECT_FALSE(Data::isGameOver);
}

}  // namespace
