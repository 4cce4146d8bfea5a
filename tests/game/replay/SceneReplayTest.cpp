// Games recorded in the real board scene the way players leave and come back to them (killed and
// resumed, played again, restarted, begun with the tutorial, ended through the continue offer),
// played again from their replay file: the state after every drop is the recorded game's.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "engine/ads/HouseAds.h"
#include "engine/ui/Graphic.h"
#include "game/GameStateDump.h"
#include "game/game/FlowFixture.h"
#include "game/replay/RulesState.h"
#include "headless/ReplayRun.h"
#include "replay/ReplayFile.h"
#include "replay/ReplayRecorder.h"
#include "screens/GameOver.h"
#include "screens/HighScore.h"
#include "screens/Rate.h"
#include "screens/SaveMe.h"
#include "screens/Setting.h"
#include "screens/TipController.h"

namespace {

// Tutorial boards 0 to 2 take their one piece at these cells; board 3's single square completes
// the bottom row at (0, 4).
constexpr int TUTORIAL_TARGETS[3][2] = {{5, 3}, {6, 5}, {5, 4}};
constexpr int SINGLE_SQUARE = 28;

// A player who puts the first piece that fits on the first cell it fits, a third of a second
// apart, either by dragging it (inside a frame, as a finger does) or straight through the
// controller between two frames (as a test or a tool may).
class SceneGame : public FlowFixture {
public:
    enum class Hand { DRAG, BETWEEN_FRAMES };
    enum class Offer { DECLINE, TAKE_ONCE };

    SceneGame(int type, uint64_t seed, int countHelp) : FlowFixture(type, seed, countHelp) { Observe(); }
    ~SceneGame() {
        ReplayRecorder::SetDropObserver(nullptr);
        ReplayRecorder::ResetForTests();
    }

    // Up to `drops` moves, or until the game-over screen opens.
    void Play(int drops, Hand hand = Hand::BETWEEN_FRAMES, Offer offer = Offer::DECLINE) {
        int made = 0;
        for (int frame = 0; frame < 40000 && made < drops && Data::idPopup != DialogId::GAME_OVER; ++frame) {
            if (eng::HouseAds::Shown() == eng::ShownAd::RewardedVideo) {
                eng::HouseAds::FinishRewardedVideo();
            } else if (eng::HouseAds::Shown() == eng::ShownAd::Interstitial && frame % 90 == 0) {
                eng::HouseAds::CloseShownAd();
            } else if (RatePromptOpen() && frame % 30 == 0) {
                Rate::instance->ClickButton(Rate::NOT_NOW);
            } else if (Data::idPopup == DialogId::TIP && frame % 30 == 0) {
                if (TipController* tip = TipController::instance.Get()) tip->SetActive(false);
            } else if (Data::idPopup == DialogId::CONTINUE_OFFER && frame % 30 == 0) {
                if (SaveMe* dialog = SaveMe::instance.Get())
                    offer == Offer::TAKE_ONCE && !offerTaken ? dialog->ButtonOK() : dialog->ButtonNoThank();
                offerTaken = true;
            } else if (frame % 20 == 0 && Drop(hand)) {
                ++made;
            }
            host.Frame(FRAME);
        }
    }
    void PlayToTheEnd(Hand hand = Hand::BETWEEN_FRAMES, Offer offer = Offer::DECLINE) {
        Play(1 << 30, hand, offer);
        ASSERT_EQ(Data::idPopup, DialogId::GAME_OVER) << "the game did not end";
        host.RunFor(1.0f);
    }
    void Wait(float seconds) { host.RunFor(seconds); }

    // The process ends without warning a second after the last drop (its save has been
    // written), and the game is started again on the same data: what was played after the
    // replay's last save is not part of it.
    void Kill() {
        Wait(1.0f);
        states.resize(states.size() - std::min(states.size(), DropsAfterLastSave(ReplayRecorder::Current())));
        ReplayRecorder::ResetForTests();
        Observe();
        Restart();
        host.RunFor(Manager::FirstStepDelay() + Manager::BLOCKS_IN_TIME + 0.1f);
    }
    // A new replay begins here (play again, a restart): the drops before it are another game's.
    void NewReplay() { states.clear(); }

    void PlayTheTutorial() {
        OpenTray(true);
        for (const auto& [i, j] : TUTORIAL_TARGETS) {
            DragTo(tray().at(0), i, j);
            host.RunFor(1.0f + Manager::BLOCKS_IN_TIME + 0.1f);
        }
        for (Block* b : tray())
            if (b->id == SINGLE_SQUARE) DragTo(b, 0, 4);
        host.RunFor(1.0f + Manager::BLOCKS_IN_TIME + 0.1f);
        ASSERT_EQ(Data::countHelp, 4) << "the tutorial did not end";
    }

    std::vector<nlohmann::ordered_json> states;
    bool offerTaken = false;

private:
    static bool RatePromptOpen() {
        return Data::isPauseGame && Rate::instance && Rate::instance->imgBG && Rate::instance->imgBG->enabled;
    }
    void Observe() {
        ReplayRecorder::SetDropObserver([this] { states.push_back(DumpGameState()); });
    }
    bool Drop(Hand hand) {
        if (Data::isPauseGame || Data::isGameOver || Data::idPopup != DialogId::NONE) return false;
        for (Block* b : manager().LiveBlocks())
            for (int i = 0; i < Data::MATRIX_N; ++i)
                for (int j = 0; j < Data::MATRIX_N; ++j) {
                    if (cells().IsActiveCell(i, j) || !b->CheckAbilitiInMatrixBlock(i, j)) continue;
                    if (hand == Hand::BETWEEN_FRAMES) return manager().DropPiece(b->idPosInBot, i, j);
                    DragTo(b, i, j);
                    return true;
                }
        return false;
    }
    static size_t DropsAfterLastSave(const Replay& r) {
        size_t drops = 0;
        if (r.segments.empty()) return 0;
        for (const Replay::Event& e : r.segments.back().events)
            drops = e.kind == Replay::Kind::SAVE ? 0 : drops + (e.kind == Replay::Kind::DROP);
        return drops;
    }
};

struct Case {
    const char* name;
    int type;
    int countHelp;
    std::function<void(SceneGame&)> play;
    std::vector<Replay::Start> stretches;  // the replay's segments, as the way through makes them
};
using S = Replay::Start;

const std::vector<Case> CASES = {
    {"played to the end, the offer declined, drops between frames",
     8,
     4,
     [](SceneGame& g) {
         g.OpenTray(true);
         g.PlayToTheEnd();
     },
     {S::OPENING}},
    {"the offer taken and the video watched, then declined",
     10,
     4,
     [](SceneGame& g) {
         g.OpenTray(true);
         g.WaitForVideo();
         g.PlayToTheEnd(SceneGame::Hand::BETWEEN_FRAMES, SceneGame::Offer::TAKE_ONCE);
         EXPECT_TRUE(g.offerTaken);
     },
     {S::OPENING}},
    {"killed mid-game, resumed from its save and finished",
     9,
     4,
     [](SceneGame& g) {
         g.OpenTray(true);
         g.Play(6, SceneGame::Hand::DRAG);
         g.Kill();
         g.Play(5, SceneGame::Hand::DRAG);
         g.Kill();
         g.PlayToTheEnd();
     },
     {S::OPENING, S::RESUMED, S::RESUMED}},
    {"the game played again after its game-over",
     11,
     4,
     [](SceneGame& g) {
         g.OpenTray(true);
         g.PlayToTheEnd();
         g.NewReplay();
         // The first game's best is celebrated over the game-over screen: closed first.
         g.Wait(7.0f);
         if (HighScore::instance && HighScore::instance->frame->activeSelf())
             HighScore::instance->CloseButton();
         g.Wait(1.0f);
         ASSERT_TRUE(GameOver::instance);
         GameOver::instance->ReSetButton();
         g.Wait(2.0f);
         g.Play(12, SceneGame::Hand::DRAG);
         g.Kill();
         g.Play(4);
     },
     {S::PLAY_AGAIN, S::RESUMED}},
    {"restarted from the settings with cells on the board",
     10,
     4,
     [](SceneGame& g) {
         g.OpenTray(true);
         g.Play(5);
         g.Wait(1.0f);
         g.host.QueueKey(eng::KeyCode::Escape);
         g.Wait(0.5f);
         ASSERT_EQ(Data::idPopup, DialogId::SETTINGS);
         g.NewReplay();
         ASSERT_TRUE(Setting::instance);
         Setting::instance->ReSetButton();
         g.Wait(2.0f);
         g.PlayToTheEnd(SceneGame::Hand::DRAG);
     },
     {S::RESTART}},
    {"the first game right after the tutorial",
     8,
     0,
     [](SceneGame& g) {
         g.PlayTheTutorial();
         g.Play(8, SceneGame::Hand::DRAG);
         g.Kill();
         g.PlayToTheEnd();
     },
     {S::OPENING, S::RESUMED}},
};

Replay ThroughTheFile(const Replay& r) {
    Replay back;
    std::string error;
    EXPECT_TRUE(ReplayFile::Read(ReplayFile::Write(r), back, error)) << error;
    return back;
}

class SceneReplayTest : public ::testing::TestWithParam<Case> {};

}  // namespace

TEST_P(SceneReplayTest, PlayedAgainFromItsFileEveryDropLeavesTheRecordedState) {
    const Case& c = GetParam();
    Replay replay;
    std::vector<nlohmann::ordered_json> played;
    int score = 0;
    {
        SceneGame game(c.type, 20270102 + c.type, c.countHelp);
        c.play(game);
        if (ReplayRecorder::Recording()) ReplayRecorder::Saved(game.manager().score);
        replay = ReplayRecorder::Current();
        played = game.states;
        score = game.manager().score;
    }
    ASSERT_GE(played.size(), 4u);
    std::vector<Replay::Start> stretches;
    for (const Replay::Segment& s : replay.segments) stretches.push_back(s.start);
    EXPECT_EQ(stretches, c.stretches);
    ASSERT_EQ(replay.DropCount(), static_cast<int>(played.size())) << "the replay holds every drop";
    EXPECT_EQ(replay.score, score);
    ReplayRun::Options options;
    options.keepStates = true;
    const ReplayRun::Outcome again = ReplayRun::Play(ThroughTheFile(replay), options);
    EXPECT_TRUE(again.ok) << again.reason;
    EXPECT_EQ(again.score, score);
    ASSERT_EQ(again.drops_states.size(), played.size());
    for (size_t k = 0; k < played.size(); ++k)
        ASSERT_EQ(RulesState(again.drops_states[k]).dump(), RulesState(played[k]).dump()) << "drop " << k + 1;
}

INSTANTIATE_TEST_SUITE_P(WaysThroughAGame, SceneReplayTest, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p)
                                 if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                             return name;
                         });
