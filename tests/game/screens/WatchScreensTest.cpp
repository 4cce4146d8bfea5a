// Watching replays as a player gets to them: the game-over screen's watch button and the
// menu's list of kept replays, each opening the board with the playback bar, whose close
// button comes back to the menu with the player's own store.
#include <algorithm>

#include "board/Cells.h"
#include "game/screens/ScreensFixture.h"
#include "pieces/Block.h"
#include "replay/PlaybackController.h"
#include "replay/ReplayFile.h"
#include "replay/ReplayRecorder.h"
#include "screens/GameOver.h"
#include "screens/HighScore.h"
#include "screens/PlaybackBar.h"
#include "screens/ReplayList.h"
#include "support/SettingScope.h"

namespace {

class WatchScreensTest : public ScreensFixture {
protected:
    // No interstitial in place of the game-over screen.
    SettingScope noAds{"ads_enabled", "false", "true"};

    ~WatchScreensTest() override {
        PlaybackController::Close();
        ReplayRecorder::ResetForTests();
    }

    // Puts down the first piece on the first cell it fits, every third of a second, and
    // declines the continue offer, until the game-over screen opens.
    int PlayToTheEnd() {
        int drops = 0;
        for (int guard = 0; guard < 6000 && !GameOverOpen(); ++guard) {
            if (Data::idPopup == DialogId::CONTINUE_OFFER && guard % 60 == 0) Tap(Named("ButtonNoThank"));
            if (guard % 20 == 0 && Drop()) ++drops;
            host.Frame(FRAME);
        }
        return drops;
    }
    bool Drop() {
        if (Data::isPauseGame || Data::isGameOver || !Manager::instance) return false;
        for (Block* b : Manager::instance->LiveBlocks())
            for (int i = 0; i < Data::MATRIX_N; ++i)
                for (int j = 0; j < Data::MATRIX_N; ++j)
                    if (!Cells::instance->IsActiveCell(i, j) && Manager::instance->DropPiece(b->idPosInBot, i, j)) return true;
        return false;
    }
    // The first game's best score is celebrated over the game-over screen: closed first.
    void CloseCelebration() {
        Run(7);
        if (HighScore::instance && HighScore::instance->frame->activeSelf())
            Tap(Child(HighScore::instance->frame, "ButtonClose"));
        Run(1);
    }
    static bool GameOverOpen() {
        return GameOver::instance && GameOver::instance->frame && GameOver::instance->frame->activeSelf();
    }
    static eng::GameObject* Named(const std::string& name) { return eng::World::Find(name); }
    void ExpectWatchingWithTheBar() {
        Run(3);
        EXPECT_TRUE(PlaybackController::Watching());
        EXPECT_EQ(eng::World::ActiveSceneName(), "GamePlay");
        ASSERT_TRUE(PlaybackBar::instance);
        EXPECT_GT(PlaybackController::Position(), 0u);
    }
};

TEST_F(WatchScreensTest, TheGameOverWatchButtonWatchesTheGameJustPlayed) {
    OpenGame(8);
    const int drops = PlayToTheEnd();
    ASSERT_TRUE(GameOverOpen());
    ASSERT_GT(drops, 3);
    CloseCelebration();
    Tap(Named("ButtonWatch"));
    ExpectWatchingWithTheBar();
    EXPECT_EQ(PlaybackController::Current().DropCount(), drops);
    // At 4x the game goes on four times as fast.
    PlaybackController::SetSpeed(4);
    const uint64_t before = PlaybackController::Position();
    Run(1);
    EXPECT_FALSE(PlaybackController::Failed()) << PlaybackController::Error();
    EXPECT_EQ(PlaybackController::Position(), std::min<uint64_t>(before + 240, PlaybackController::Length()));
    Tap(Named("PlaybackClose"));
    Run(1);
    EXPECT_FALSE(PlaybackController::Watching());
    EXPECT_EQ(eng::World::ActiveSceneName(), "Menu");
}

TEST_F(WatchScreensTest, TheMenuListsTheKeptReplaysAndARowWatchesIt) {
    OpenGame(10);
    PlayToTheEnd();
    ASSERT_TRUE(GameOverOpen());
    const Replay played = ReplayRecorder::Current();
    CloseCelebration();
    Tap(Named("ButtonHome"));
    Run(1);
    OpenMenu();
    Tap(Named("ButtonReplays"));
    Run(0.5f);
    ReplayList& list = *ReplayList::instance;
    ASSERT_TRUE(list.IsOpen());
    ASSERT_EQ(list.Paths().size(), 1u);
    EXPECT_EQ(list.rowTexts[0]->text().rfind("BIG 10×10 · " + std::to_string(played.score) + " · ", 0), 0u)
        << list.rowTexts[0]->text();
    EXPECT_FALSE(list.rows[1]->activeSelf());
    Tap(list.rows[0]);
    ExpectWatchingWithTheBar();
    EXPECT_EQ(PlaybackController::Current().score, played.score);
    // Watching leaves the player's own store alone: the tutorial count is still in it.
    Tap(Named("PlaybackClose"));
    Run(2);
    EXPECT_EQ(eng::World::ActiveSceneName(), "Menu");
    EXPECT_EQ(Utilities::PlayerPrefs::GetInt(Data::KEY_HELP, 0), 4);
}

TEST_F(WatchScreensTest, WithNothingKeptTheListSaysSo) {
    OpenMenu();
    Tap(Named("ButtonReplays"));
    Run(0.5f);
    ASSERT_TRUE(ReplayList::instance->IsOpen());
    EXPECT_TRUE(ReplayList::instance->emptyText->gameObject()->activeSelf());
    EXPECT_TRUE(ReplayList::instance->Paths().empty());
    Escape();
    EXPECT_FALSE(ReplayList::instance->IsOpen());
    EXPECT_EQ(eng::World::ActiveSceneName(), "Menu");
}

}  // namespace
