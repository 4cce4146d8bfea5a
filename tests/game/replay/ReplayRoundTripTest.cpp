#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Random.h"
#include "game/GameStateDump.h"
#include "game/replay/RulesState.h"
#include "game/scenes/GamePlayFixture.h"
#include "headless/ReplayRun.h"
#include "replay/ReplayFile.h"
#include "replay/ReplayRecorder.h"
#include "screens/Setting.h"

namespace {

// A game played through the scene's own touch input, recorded as the window records it; the
// state after each drop is kept to hold the replay against.
class RecordedGame {
public:
    RecordedGame(int gameType, uint64_t seed) : driver(gameType, seed) {
        ReplayRecorder::SetDropObserver([this] { states.push_back(DumpGameState()); });
        driver.OpenTray(true);
    }
    ~RecordedGame() {
        ReplayRecorder::SetDropObserver(nullptr);
        ReplayRecorder::ResetForTests();
    }

    // Puts the first piece of the tray that fits somewhere on the first cell it fits; false
    // when none fits (the game is at its end).
    bool DropSomewhere() {
        for (Block* b : driver.tray())
            for (int i = 0; i < Data::MATRIX_N; ++i)
                for (int j = 0; j < Data::MATRIX_N; ++j)
                    if (b->CheckAbilitiInMatrixBlock(i, j) && !driver.cells().IsActiveCell(i, j)) {
                        driver.DragTo(b, i, j);
                        return true;
                    }
        return false;
    }
    // An uneven stretch of frames, as a player's pauses between moves are.
    void Wait(int frames) {
        for (int k = 0; k < frames; ++k) driver.host.Frame(GamePlayDriver::FRAME);
    }

    GamePlayDriver driver;
    std::vector<nlohmann::ordered_json> states;
};

Replay ThroughTheFile(const Replay& r) {
    Replay back;
    std::string error;
    EXPECT_TRUE(ReplayFile::Read(ReplayFile::Write(r), back, error)) << error;
    return back;
}

void ExpectSameDrops(const std::vector<nlohmann::ordered_json>& played, const ReplayRun::Outcome& again) {
    ASSERT_EQ(again.drops_states.size(), played.size());
    for (size_t k = 0; k < played.size(); ++k)
        ASSERT_EQ(RulesState(again.drops_states[k]).dump(), RulesState(played[k]).dump()) << "drop " << k + 1;
}

}  // namespace

class ReplayRoundTripTest : public ::testing::TestWithParam<int> {};

TEST_P(ReplayRoundTripTest, AGamePlayedAgainFromItsReplayIsTheSameDropByDrop) {
    Replay replay;
    std::vector<nlohmann::ordered_json> played;
    int score = 0;
    {
        RecordedGame game(GetParam(), 20270102 + GetParam());
        uint32_t pause = 7;
        for (int drop = 0; drop < 40 && !Data::isGameOver && game.DropSomewhere(); ++drop) {
            // Irregular waits: some drops come while rockets fly or jewels rise.
            pause = (pause * 37 + 11) % 97;
            game.Wait(static_cast<int>(pause));
            if (drop == 3) {
                // Escape pauses the game with the settings dialog (once no effect holds it off).
                // A tip still open goes first; each press is given the time of its dialog's pop.
                for (int k = 0; k < 4 && !Data::isPauseGame; ++k) {
                    game.driver.host.QueueKey(eng::KeyCode::Escape);
                    game.Wait(30);
                }
                EXPECT_TRUE(Data::isPauseGame);
                game.Wait(90);
                if (Setting* s = Setting::instance.Get()) s->ResumeButton();
                game.Wait(30);
            }
        }
        game.Wait(120);
        // As a save writes it beside the saved game.
        ReplayRecorder::Saved(game.driver.manager().score);
        replay = ReplayRecorder::Current();
        played = game.states;
        score = game.driver.manager().score;
    }
    ASSERT_GE(played.size(), 6u);
    EXPECT_EQ(replay.score, score);
    ReplayRun::Options options;
    options.keepStates = true;
    const ReplayRun::Outcome again = ReplayRun::Play(ThroughTheFile(replay), options);
    EXPECT_TRUE(again.ok) << again.reason;
    EXPECT_EQ(again.score, score);
    ExpectSameDrops(played, again);
}

INSTANTIATE_TEST_SUITE_P(EveryGameType, ReplayRoundTripTest, ::testing::Values(8, 9, 10, 11));
