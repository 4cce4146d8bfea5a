/*
 * Drives tweens with frames of chosen length and compares transforms, sprite colours, callback
 * counts and handle state with values worked out by hand. The object, its transform and the host
 * come from the fixture; a test builds a tween with chained setters, then passes time with
 * host.Frame for one frame or Run for a longer span. Values change as frames run, so a check
 * follows the frame that brings the tween to the wanted moment. Time scale and the random seed are
 * global, so the tests that depend on them set them themselves.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/host/HeadlessHost.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Anim.h"
#include "engine/tween/TweenFixture.h"

using namespace eng;

namespace {

class TweenTest : public TweenFixture {};

TEST_F(TweenTest, StartValueIsReadWhenTheDelayEnds) {
    Anim::MoveX(t, 4, 1).SetDelay(0.5f);
    host.Frame(0.25f);
    EXPECT_EQ(t->position().x, 0.0f);
    t->SetPosition({2, 0, 0});  // moved by someone else during the delay
    host.Frame(0.25f);
    host.Frame(0.5f);
    // OutQuad(0.5) is 1 - 0.5 * 0.5 = 0.75, the ease used when SetEase is not called. A start read
    // at creation would give 4 * 0.75 = 3 instead.
    EXPECT_FLOAT_EQ(t->position().x, 3.5f);  // 2 + 2 * OutQuad(0.5)
    host.Frame(0.5f);
    EXPECT_EQ(t->position().x, 4.0f);
}

TEST_F(TweenTest, AFrameThatEndsTheDelayCarriesTheRestIntoTheTween) {
    Anim::LocalMoveY(t, 1, 1).SetDelay(0.25f).SetEase(Ease::Linear);
    // The first 0.25 s use up the delay and the other 0.5 s are half of the move; dropping the
    // rest would leave y at 0.
    host.Frame(0.75f);
    EXPECT_FLOAT_EQ(t->localPosition().y, 0.5f);
}

struct LoopCase {
    LoopType type;
    int loops;
    float at;
    float x;
    int stepCompletes;
    bool complete;
};

// A linear move of x from 0 to 1 in 1 s.
const LoopCase LOOPS[] = {
    {LoopType::Restart, 3, 2.5f, 0.5f, 2, false},   {LoopType::Restart, 3, 3.5f, 1.0f, 3, true},
    {LoopType::Yoyo, 2, 0.75f, 0.75f, 0, false},    {LoopType::Yoyo, 2, 1.25f, 0.75f, 1, false},
    {LoopType::Yoyo, 2, 2.5f, 0.0f, 2, true},       {LoopType::Yoyo, 3, 5.0f, 1.0f, 3, true},
    {LoopType::Yoyo, -1, 10.25f, 0.25f, 10, false}, {LoopType::Restart, -1, 7.5f, 0.5f, 7, false},
};

TEST_F(TweenTest, LoopsRestartOrGoThereAndBackWhateverTheFrameLength) {
    // With 100 s the whole case passes in one frame, cut by Run to the time asked for. That frame
    // can cross several passes, and each must still be reported: 2.5 s of Restart gives two steps.
    for (float frame : {0.25f, 100.0f}) {
        for (const LoopCase& c : LOOPS) {
            HeadlessHost fresh;
            Transform* x = World::Create("x")->transform();
            int steps = 0, completes = 0;
            AnimHandle h = Anim::MoveX(x, 1, 1)
                               .SetEase(Ease::Linear)
                               .SetLoops(c.loops, c.type)
                               .OnStepComplete([&] { ++steps; })
                               .OnComplete([&] { ++completes; });
            Run(c.at, frame);
            SCOPED_TRACE(testing::Message() << "loops " << c.loops << " type " << static_cast<int>(c.type)
                                            << " at " << c.at << " frame " << frame);
            EXPECT_FLOAT_EQ(x->position().x, c.x);
            EXPECT_EQ(steps, c.stepCompletes);
            // The last pass counts as a step too, so three finished loops give three steps but one
            // completion.
            EXPECT_EQ(completes, c.complete ? 1 : 0);
            EXPECT_EQ(h.IsActive(), !c.complete);
        }
    }
}

TEST_F(TweenTest, CompletionRunsOnceEvenWhenCompletedAgainOrRunPastTheEnd) {
    int completes = 0;
    AnimHandle h = Anim::Scale(t, 2, 0.5f).SetLoops(2, LoopType::Yoyo).OnComplete([&] { ++completes; });
    // Two passes of 0.5 s end at 1 s, so the tween is long finished when the handle is used again.
    Run(3, 0.25f);
    h.Complete();
    h.Kill(true);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(t->localScale(), Vector3::One());  // two yoyo passes end where they began
}

TEST_F(TweenTest, AForeverLoopCannotBeCompletedButCanBeKilled) {
    int completes = 0;
    AnimHandle h = Anim::MoveX(t, 1, 1).SetEase(Ease::Linear).SetLoops(-1).OnComplete([&] { ++completes; });
    host.Frame(0.5f);
    // An endless loop has no final value to jump to, so the call leaves the tween running and x at
    // 0.5.
    h.Complete();
    EXPECT_TRUE(h.IsActive());
    EXPECT_FLOAT_EQ(t->position().x, 0.5f);
    // Even with true the kill neither moves x nor runs OnComplete, and the next frame shows that
    // nothing writes x any more.
    h.Kill(true);
    host.Frame(0.25f);
    EXPECT_FALSE(h.IsActive());
    EXPECT_FLOAT_EQ(t->position().x, 0.5f);
    EXPECT_EQ(completes, 0);
}

TEST_F(TweenTest, ScaledTweensStopAtTimeScaleZeroAndUnscaledOnesGoOn) {
    Transform* real = World::Create("real")->transform();
    std::vector<std::string> calls;
    Anim::MoveX(t, 1, 1).SetEase(Ease::Linear);
    Anim::MoveX(real, 1, 1).SetEase(Ease::Linear).SetUpdate(true);
    Anim::DelayedCall(0.5f, [&] { calls.push_back("real"); });
    // Delayed calls count unscaled time unless the last argument is false, the reverse of a move's
    // default.
    Anim::DelayedCall(
        0.5f, [&] { calls.push_back("scaled"); }, false);
    Time::timeScale = 0;
    host.Frame(0.5f);
    EXPECT_EQ(t->position().x, 0.0f);
    EXPECT_FLOAT_EQ(real->position().x, 0.5f);
    EXPECT_EQ(calls, std::vector<std::string>{"real"});
    // At half speed this frame adds 0.25 s of scaled time; the next 0.25 s at full speed bring the
    // scaled call to its 0.5 s.
    Time::timeScale = 0.5f;
    host.Frame(0.5f);
    EXPECT_FLOAT_EQ(t->position().x, 0.25f);
    Time::timeScale = 1;
    host.Frame(0.25f);
    EXPECT_EQ(calls, (std::vector<std::string>{"real", "scaled"}));
}

TEST_F(TweenTest, NothingRunsOnceTheOwnerIsFreed) {
    SpriteRenderer* sprite = go->AddComponent<SpriteRenderer>();
    int calls = 0;
    AnimHandle move = Anim::Move(t, {1, 1, 0}, 1).OnComplete([&] { ++calls; }).OnUpdate([&] { ++calls; });
    Anim::Fade(sprite, 0, 1).OnComplete([&] { ++calls; });
    // A bare call has no target object, so its owner is named here; the move and the fade must
    // stop without that.
    Anim::DelayedCall(0.5f, [&] { ++calls; }).SetOwner(go->Life());
    World::Destroy(go);
    host.Frame(0.25f);  // the object lives to the end of this frame
    // Callbacks may still run during the frame of the destruction, so counting starts after it.
    calls = 0;
    EXPECT_FALSE(move.IsActive());
    EXPECT_EQ(Anim::CompleteAll(), 0);
    host.Frame(1);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(Anim::TotalPlaying(), 0);
}

TEST_F(TweenTest, IntCountsThroughEachNewValueAndEndsOnTheTarget) {
    const std::pair<int, int> ranges[] = {{0, 100}, {250, 7}, {5, 5}, {-3, 3}};
    for (auto [from, to] : ranges) {
        std::vector<int> seen;
        Anim::Int(from, to, 2, [&](int v) { seen.push_back(v); });
        Run(2.5f, 1.0f / 60);
        SCOPED_TRACE(testing::Message() << from << " -> " << to);
        // Even 5 -> 5 has to report a value, and back() needs an element.
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen.back(), to);
        // In a rising range a repeated number fails the check; in a falling or flat one no value
        // may exceed the one before.
        for (size_t i = 1; i < seen.size(); ++i) EXPECT_EQ(seen[i] > seen[i - 1], to > from) << "at " << i;
    }
}

TEST_F(TweenTest, FloatAndColourEndExactlyOnTheirEnds) {
    SpriteRenderer* sprite = go->AddComponent<SpriteRenderer>();
    sprite->SetColor({1, 1, 1, 1});
    float last = -1;
    Anim::Float(0.7f, 0.1f, 0.5f, [&](float v) { last = v; }).SetEase(Ease::Linear);
    Anim::Fade(sprite, 0, 1).SetEase(Ease::Linear);
    host.Frame(0.25f);
    EXPECT_FLOAT_EQ(last, 0.4f);
    EXPECT_EQ(sprite->color(), (Color{1, 1, 1, 0.75f}));
    host.Frame(1);
    EXPECT_EQ(last, 0.1f);  // a plain lerp at t = 1 gives 0.1 plus rounding
    Anim::Color(sprite, {0, 0.5f, 1, 1}, 0.5f);
    host.Frame(0.5f);
    EXPECT_EQ(sprite->color(), (Color{0, 0.5f, 1, 1}));
}

// Angles are degrees about z and are expected unwrapped. Fast from 10 to 270 goes -100 rather than
// +260, so halfway is -40; FastBeyond360 from 350 to 10 goes the full -340, so halfway is 180.
struct RotateCase {
    RotateMode mode;
    float from, to, halfway;
};

TEST_F(TweenTest, RotationTakesTheShortWayOrTheFullTurn) {
    const RotateCase cases[] = {
        {RotateMode::Fast, 350, 10, 360},
        {RotateMode::Fast, 0, 30, 15},
        {RotateMode::Fast, 0, 360, 0},
        {RotateMode::FastBeyond360, 0, 360, 180},
        {RotateMode::FastBeyond360, 350, 10, 180},
        {RotateMode::Fast, 10, 270, -40},
    };
    for (const RotateCase& c : cases) {
        t->SetLocalEulerAngles({0, 0, c.from});
        AnimHandle h = Anim::LocalRotate(t, {0, 0, c.to}, 1, c.mode).SetEase(Ease::Linear);
        host.Frame(0.5f);
        EXPECT_FLOAT_EQ(t->localEulerAngles().z, c.halfway) << c.from << " -> " << c.to;
        // Left alive, this rotation would go on writing the angle during the next case.
        h.Kill();
    }
}

TEST_F(TweenTest, AForeverYoyoFullTurnSpinsThereAndBack) {
    Anim::LocalRotate(t, {0, 0, 360}, 2, RotateMode::FastBeyond360)
        .SetEase(Ease::Linear)
        .SetLoops(-1, LoopType::Yoyo);
    host.Frame(1);
    EXPECT_FLOAT_EQ(t->localEulerAngles().z, 180);
    // Crosses the turn at 2 s, so at 3 s the second pass is halfway back.
    host.Frame(2);
    EXPECT_FLOAT_EQ(t->localEulerAngles().z, 180);
    host.Frame(1);
    EXPECT_FLOAT_EQ(t->localEulerAngles().z, 0);
}

TEST_F(TweenTest, RotationShakeStaysWithinItsStrengthAndEndsWhereItStarted) {
    const Vector3 start{0, 0, 5};
    t->SetLocalEulerAngles({0, 0, 1});
    AnimHandle h = Anim::ShakeRotation(t, 1.5f, {0, 0, 10}).SetDelay(0.25f);
    host.Frame(0.125f);
    t->SetLocalEulerAngles(start);  // the shake reads its start after the delay
    float widest = 0;
    for (int frame = 0; h.IsActive(); ++frame) {
        // The remaining 0.125 s of delay and 1.5 s of shake take about 98 frames, so 200 is a
        // bound against looping forever.
        ASSERT_LT(frame, 200) << "the shake never ended";
        host.Frame(1.0f / 60);
        const Vector3 e = t->localEulerAngles();
        EXPECT_EQ(e.x, 0);
        EXPECT_EQ(e.y, 0);
        EXPECT_LE(std::fabs(e.z - start.z), 10.0f + 1e-4f);
        widest = std::max(widest, std::fabs(e.z - start.z));
    }
    // Without a lower bound, a shake that never moved would pass the checks in the loop.
    EXPECT_GT(widest, 3.0f);
    EXPECT_EQ(t->localEulerAngles(), start);
}

TEST_F(TweenTest, PositionShakeFollowsTheSeededRandomSource) {
    auto path = [&](uint64_t seed) {
        Random::InitState(seed);
        t->SetLocalPosition({1, 2, 0});
        AnimHandle h = Anim::ShakePosition(t, 0.5f, {0.5f, 0.25f, 0}, 20, 45, false);
        std::vector<Vector3> out;
        for (int frame = 0; h.IsActive() && frame < 100; ++frame) {
            host.Frame(1.0f / 30);
            const Vector3 p = t->localPosition();
            EXPECT_LE(std::fabs(p.x - 1), 0.5f + 1e-5f);
            EXPECT_LE(std::fabs(p.y - 2), 0.25f + 1e-5f);
            out.push_back(p);
        }
        EXPECT_FALSE(h.IsActive());
        EXPECT_EQ(t->localPosition(), (Vector3{1, 2, 0}));
        return out;
    };
    const auto first = path(7);
    // Reseeding must restart the sequence, not continue it, for the second run to match the first.
    EXPECT_EQ(path(7), first);
    EXPECT_NE(path(8), first);
}

}  // namespace
