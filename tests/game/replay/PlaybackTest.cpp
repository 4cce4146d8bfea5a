#include <gtest/gtest.h>

#include <map>

#include "engine/core/Time.h"
#include "engine/host/FrameSteps.h"
#include "engine/host/HeadlessHost.h"
#include "game/GameStateDump.h"
#include "game/replay/BotGame.h"
#include "game/replay/RulesState.h"
#include "replay/PlaybackController.h"
#include "scenes/GamePlayScene.h"
#include "support/TempDataDir.h"

namespace {

constexpr float FRAME = 1.0f / 60;
// Screen pixels from the bottom that the playback bar and its notice take at 540 x 960.
constexpr int BAR_TOP = 150;

// A replay watched headless, frame by frame as the window plays it.
class PlaybackTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { game_ = BotGame::Play(8, 20270102, 90); }
    static void TearDownTestSuite() { game_ = {}; }

    void SetUp() override {
        ASSERT_GE(game_.replay.DropCount(), 10);
        RegisterGamePlayScene();
        std::string error;
        ASSERT_TRUE(PlaybackController::Open(game_.replay, error)) << error;
    }
    void TearDown() override {
        PlaybackController::Close();
        eng::FrameSteps::Reset();
    }

    void Frames(int n) {
        for (int k = 0; k < n; ++k) host.Frame(FRAME);
    }
    // Plays at the current pace until the position reaches `tick` (or the replay's end).
    void PlayTo(uint64_t tick) {
        for (int guard = 0;
             guard < 200000 && PlaybackController::Position() < tick && !PlaybackController::AtEnd(); ++guard)
            host.Frame(FRAME);
    }
    static std::string Rules() { return RulesState(DumpGameState()).dump(); }

    TempDataDir dir{"playback"};
    eng::HeadlessHost host{1};
    static inline BotGame::Result game_;
};

TEST_F(PlaybackTest, AJumpLandsOnTheStatePlayingThroughReaches) {
    const uint64_t length = PlaybackController::Length();
    const std::vector<uint64_t> marks = {length / 10, length / 2, length * 9 / 10, length};
    std::map<uint64_t, std::string> played;
    for (uint64_t mark : marks) {
        PlayTo(mark);
        ASSERT_FALSE(PlaybackController::Failed()) << PlaybackController::Error();
        played[mark] = Rules();
    }
    EXPECT_EQ(RulesState(DumpGameState())["score"], game_.score);
    // Forwards from the start, backwards, forwards past where it was, and to the end.
    for (uint64_t mark : {marks[1], marks[0], marks[2], marks[3], marks[0]}) {
        SCOPED_TRACE(mark);
        PlaybackController::SeekTo(mark);
        Frames(1);
        EXPECT_FALSE(PlaybackController::Seeking());
        EXPECT_EQ(PlaybackController::Position(), mark);
        EXPECT_EQ(Rules(), played[mark]);
    }
}

TEST_F(PlaybackTest, HeldTheGameStaysWhereItIsAndFasterSpeedsCoverMoreTicksAFrame) {
    PlayTo(PlaybackController::Length() / 3);
    PlaybackController::SetPaused(true);
    const uint64_t at = PlaybackController::Position();
    const std::string state = Rules();
    const long frames = eng::Time::frameCount;
    Frames(120);
    EXPECT_EQ(PlaybackController::Position(), at);
    EXPECT_EQ(Rules(), state);
    EXPECT_EQ(eng::Time::frameCount, frames);
    PlaybackController::SetPaused(false);
    for (int speed : PlaybackController::SPEEDS) {
        SCOPED_TRACE(speed);
        PlaybackController::SetSpeed(speed);
        const uint64_t before = PlaybackController::Position();
        Frames(30);
        EXPECT_EQ(PlaybackController::Position() - before, 30u * speed);
    }
}

TEST_F(PlaybackTest, ThePlayersTouchesAndKeysDoNotChangeTheGameWatched) {
    const uint64_t mark = PlaybackController::Length() / 2;
    PlayTo(mark);
    const std::string untouched = Rules();
    PlaybackController::SeekTo(0);
    Frames(1);
    // Presses all over the board, the tray and the settings corner (not the playback bar along
    // the bottom), and Escape, as the game goes.
    for (int k = 0; PlaybackController::Position() < mark && k < 100000; ++k) {
        const float x = static_cast<float>((k * 37) % 540),
                    y = static_cast<float>(BAR_TOP + (k * 91) % (960 - BAR_TOP));
        host.QueueTouch(k % 3 == 0   ? eng::TouchPhase::Began
                        : k % 3 == 1 ? eng::TouchPhase::Moved
                                     : eng::TouchPhase::Ended,
                        {x, y});
        if (k % 50 == 0) host.QueueKey(eng::KeyCode::Escape);
        host.Frame(FRAME);
    }
    EXPECT_FALSE(PlaybackController::Failed()) << PlaybackController::Error();
    EXPECT_EQ(Rules(), untouched);
}

}  // namespace
