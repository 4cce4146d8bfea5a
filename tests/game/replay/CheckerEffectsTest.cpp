#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/replay/BotGame.h"
#include "game/replay/RulesState.h"
#include "headless/ReplayRun.h"
#include "replay/ReplayFile.h"

namespace {

Replay ThroughTheFile(const Replay& r) {
    Replay back;
    std::string error;
    EXPECT_TRUE(ReplayFile::Read(ReplayFile::Write(r), back, error)) << error;
    return back;
}

// The live bursts, explosions and markers a state shows, added up over the drops.
int EffectsSeen(const nlohmann::ordered_json& drops) {
    int seen = 0;
    for (const auto& state : drops) {
        const auto& effects = state["effects"];
        for (const auto& [kind, count] : effects["bursts"].items()) seen += count.get<int>();
        seen += effects["explosive"].get<int>() + effects["suggest"].get<int>();
    }
    return seen;
}

// The last decision of the replay, its saves passed over.
Replay::Kind LastKind(const Replay& r) {
    const auto& events = r.segments.back().events;
    for (auto e = events.rbegin(); e != events.rend(); ++e)
        if (e->kind != Replay::Kind::SAVE) return e->kind;
    return Replay::Kind::SAVE;
}

bool OfferTaken(const Replay& r) {
    for (const Replay::Segment& s : r.segments)
        for (const Replay::Event& e : s.events)
            if (e.kind == Replay::Kind::OFFER && e.a == 1) return true;
    return false;
}

struct Case {
    int gameType;
    int seconds;
    bool leavesDuringAd;  // the player leaves the game during the ad before the game-over screen
    bool offerTaken;      // the game reaches the continue offer and takes it
    bool finished;        // the game-over screen opened
};

}  // namespace

// The checker plays a replay without the effects a player watches. For every game type (the
// bombs, the clock and its jewels, rockets, and on the first two boards the continue offer
// taken, its video and the cleared square) the game must come out as it was played with them:
// each drop's state, and the score. The bombs' board plays to its end, where the house ad
// shows before the end screen: the player closes it, or leaves the game during it.
class CheckerEffectsTest : public ::testing::TestWithParam<Case> {};

TEST_P(CheckerEffectsTest, WithoutEffectsTheGameComesOutAsPlayedDropByDrop) {
    const BotGame::Result game = BotGame::Play(GetParam().gameType, 40 + GetParam().gameType,
                                               GetParam().seconds, GetParam().leavesDuringAd);
    ASSERT_GE(game.states.size(), 20u);
    const Replay replay = ThroughTheFile(game.replay);
    EXPECT_EQ(OfferTaken(replay), GetParam().offerTaken);
    EXPECT_EQ(replay.Has(Replay::FINISHED), GetParam().finished);
    if (GetParam().leavesDuringAd) {
        EXPECT_EQ(LastKind(replay), Replay::Kind::APP_PAUSE);
    }

    ReplayRun::Options shown;
    shown.keepStates = true;
    shown.effects = true;
    ReplayRun::Options bare = shown;
    bare.effects = false;
    const ReplayRun::Outcome withEffects = ReplayRun::Play(replay, shown);
    const ReplayRun::Outcome without = ReplayRun::Play(replay, bare);
    const ReplayRun::Outcome checked = ReplayRun::Play(replay, {});

    for (const ReplayRun::Outcome* out : {&withEffects, &without, &checked}) {
        EXPECT_TRUE(out->ok) << out->reason;
        EXPECT_EQ(out->score, game.score);
        EXPECT_EQ(out->drops, static_cast<int>(game.states.size()));
        EXPECT_EQ(out->ticks, withEffects.ticks);
    }
    ASSERT_EQ(without.drops_states.size(), game.states.size());
    ASSERT_EQ(withEffects.drops_states.size(), game.states.size());
    for (size_t k = 0; k < game.states.size(); ++k) {
        const std::string played = RulesState(game.states[k]).dump();
        ASSERT_EQ(RulesState(without.drops_states[k]).dump(), played)
            << "drop " << k + 1 << " without effects";
        ASSERT_EQ(RulesState(withEffects.drops_states[k]).dump(), played)
            << "drop " << k + 1 << " with effects";
    }
    // The two runs did differ: one made effects, the other none.
    EXPECT_GT(EffectsSeen(withEffects.drops_states), 0);
    EXPECT_EQ(EffectsSeen(without.drops_states), 0);
}

INSTANTIATE_TEST_SUITE_P(EveryGameType, CheckerEffectsTest,
                         ::testing::Values(Case{8, 240, false, true, false}, Case{9, 240, false, true, true},
                                           Case{10, 60, false, false, false},
                                           Case{11, 240, false, false, true},
                                           Case{11, 240, true, false, false}));
