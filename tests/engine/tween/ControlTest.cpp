/*
 * Checks the calls that act on many tweens at once (completing, killing, pausing, playing) and
 * what happens when callbacks make such calls in the middle of a step. Tests start tweens on two
 * objects, step the host by fixed frames and read the order of events from a shared log. The
 * counts returned by the calls matter as much as the log, since they show which tweens a sweep
 * took in.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/host/HeadlessHost.h"
#include "engine/tween/Anim.h"
#include "engine/tween/TweenRunner.h"

using namespace eng;

namespace {

class ControlTest : public ::testing::Test {
protected:
    HeadlessHost host;
    // Members are built in the order they are declared, so the host exists before the two objects
    // are created.
    Transform* a = World::Create("a")->transform();
    Transform* b = World::Create("b")->transform();
    std::vector<std::string> log;

    // The text is copied into the callback, but the log is reached through the fixture, so a
    // callback must not run after the test has ended.
    std::function<void()> Note(std::string what) {
        return [this, what] { log.push_back(what); };
    }
};

TEST_F(ControlTest, CompleteAllFinishesTweensAndDelayedCallsInStartOrder) {
    Anim::MoveX(a, 5, 2).OnComplete(Note("move"));
    Anim::DelayedCall(3, [&] {
        log.push_back("call");
        // Started by a completion: left running, not completed by the same sweep.
        Anim::DelayedCall(1, Note("late"));
        Anim::MoveY(b, 1, 1).OnComplete(Note("lateMove"));
    });
    Anim::Scale(b, 2, 1).SetDelay(1).OnComplete(Note("scale"));
    AnimHandle spin = Anim::LocalRotate(a, {0, 0, 90}, 1).SetLoops(-1).OnComplete(Note("spin"));
    host.Frame(0.25f);
    // Three are completed: move, call and scale. The endless spin has no end to jump to and is
    // passed over. The log follows the order of starting, not the due times, by which scale (2 s)
    // would come before call (3 s).
    EXPECT_EQ(Anim::CompleteAll(), 3);
    EXPECT_EQ(log, (std::vector<std::string>{"move", "call", "scale"}));
    EXPECT_EQ(a->position().x, 5.0f);
    EXPECT_EQ(b->localScale(), Vector3::Uniform(2));
    EXPECT_EQ(b->position().y, 0.0f);
    EXPECT_TRUE(spin.IsPlaying());
    // The spin plus the two tweens that the delayed call started during the sweep.
    EXPECT_EQ(Anim::TotalPlaying(), 3);
    host.Frame(1);
    EXPECT_EQ(log, (std::vector<std::string>{"move", "call", "scale", "late", "lateMove"}));
}

TEST_F(ControlTest, KillAllWithCompletionEndsEverythingEvenForeverLoops) {
    Anim::DelayedCall(1, Note("call"));
    Anim::MoveX(a, 1, 1).SetLoops(-1, LoopType::Yoyo).OnComplete(Note("loop"));
    host.Frame(0.25f);
    // Both count as killed, but a loop without an end never completes, so its callback stays
    // silent.
    EXPECT_EQ(Anim::KillAll(true), 2);
    EXPECT_EQ(log, std::vector<std::string>{"call"});
    EXPECT_EQ(Anim::TotalPlaying(), 0);
}

struct KillCase {
    bool complete;
    float x;
    std::vector<std::string> log;
};

TEST_F(ControlTest, KillByTargetStopsOnlyThatTargetsTweens) {
    const KillCase cases[] = {{false, 0.5f, {}}, {true, 1.0f, {"a"}}};
    for (const KillCase& c : cases) {
        log.clear();
        a->SetPosition({0, 0, 0});
        b->SetPosition({0, 0, 0});
        Anim::MoveX(a, 1, 1).SetEase(Ease::Linear).OnComplete(Note("a"));
        Anim::LocalRotate(a, {0, 0, 30}, 0.5f).SetLoops(-1, LoopType::Yoyo).OnComplete(Note("spin"));
        AnimHandle other = Anim::MoveX(b, 1, 1).SetEase(Ease::Linear).OnComplete(Note("b"));
        host.Frame(0.5f);
        EXPECT_TRUE(Anim::IsTweening(a));
        // The move and the spin. Killing alone leaves x at 0.5, where half a second of linear
        // motion took it; completing first puts it at 1.
        EXPECT_EQ(Anim::Kill(a, c.complete), 2);
        EXPECT_FALSE(Anim::IsTweening(a));
        host.Frame(0.25f);
        EXPECT_EQ(a->position().x, c.x);
        EXPECT_EQ(log, c.log);
        EXPECT_FLOAT_EQ(b->position().x, 0.75f);
        // Still under way at 0.75; left alive, it would go on moving b during the next case.
        other.Kill();
    }
}

TEST_F(ControlTest, PausedTweensHoldUntilPlayedAgain) {
    Anim::MoveX(a, 1, 1).SetEase(Ease::Linear);
    Anim::DelayedCall(0.5f, Note("call"));
    AnimHandle own = Anim::MoveX(b, 1, 1).SetEase(Ease::Linear).Pause();
    // The tween paused by hand is not playing, so neither this count nor that of PauseAll includes
    // it.
    EXPECT_EQ(Anim::TotalPlaying(), 2);
    EXPECT_EQ(Anim::PauseAll(), 2);
    EXPECT_FALSE(Anim::IsTweening(a));
    host.Frame(1);
    EXPECT_EQ(a->position().x, 0.0f);
    EXPECT_TRUE(log.empty());
    // Starts every paused tween, including the one paused by hand, hence 3 and not 2.
    EXPECT_EQ(Anim::PlayAll(), 3);
    host.Frame(0.5f);
    EXPECT_FLOAT_EQ(a->position().x, 0.5f);
    EXPECT_FLOAT_EQ(b->position().x, 0.5f);
    EXPECT_EQ(log, std::vector<std::string>{"call"});
    EXPECT_TRUE(own.IsPlaying());
}

TEST_F(ControlTest, ATweenMadeDuringTheStepFirstMovesInTheNextFrame) {
    Anim::DelayedCall(0, [&] {
        log.push_back("first");
        // Even a zero delay waits for the next step, so a callback that schedules another cannot
        // keep one frame going for ever.
        Anim::DelayedCall(0, Note("second"));
    });
    host.Frame(1);
    EXPECT_EQ(log, std::vector<std::string>{"first"});
    host.Frame(1);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
}

TEST_F(ControlTest, CallbacksMayKillOrCompleteAnythingIncludingThemselves) {
    // Declared ahead of the tween so that its callback can refer to the handle, which is assigned
    // before the first frame calls it.
    AnimHandle self;
    int updates = 0;
    self = Anim::MoveX(a, 1, 1).OnUpdate([&] {
        ++updates;
        self.Kill();
    });
    // A tween that completes everything from its own update completes too, once that update returns.
    Anim::MoveY(b, 2, 1).OnUpdate([&] { Anim::CompleteAll(); }).OnComplete(Note("b"));
    Anim::DelayedCall(0.5f, Note("call"));
    host.Frame(0.125f);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(b->position().y, 2.0f);
    // The call was started after b yet logs first: the sweep completes it while b is still inside
    // its own update.
    EXPECT_EQ(log, (std::vector<std::string>{"call", "b"}));

    log.clear();
    AnimHandle move = Anim::MoveX(a, 5, 1);
    Anim::DelayedCall(0.125f, [&] { Anim::KillAll(); });
    Anim::DelayedCall(0.5f, Note("never"));
    host.Frame(0.25f);
    // The value itself depends on how far the move got before the kill, so the test only asks that
    // it stays the same afterwards.
    const float stoppedAt = a->position().x;
    host.Frame(1);
    EXPECT_FALSE(move.IsActive());
    EXPECT_EQ(a->position().x, stoppedAt);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(Anim::TotalPlaying(), 0);
}

TEST_F(ControlTest, FinishedTweensAreLetGoEvenWhenTheirCallbacksHoldTheirHandles) {
    // Watches the tween without keeping it alive.
    std::weak_ptr<Tween> watched;
    {
        AnimHandle h = Anim::MoveX(a, 1, 0.5f);
        h.OnComplete([h] { h.IsActive(); });  // a handle inside its own callback: a cycle until released
        watched = h.tween();
        SequenceHandle s = Anim::Sequence();
        s.Append(Anim::DelayedCall(0.25f, [s] { s.IsActive(); }));
        Anim::DelayedCall(0.25f, Note("call")).Kill();
    }
    // The local handles are gone by now. The tween can expire only if finishing also drops its
    // callback, which holds the last handle to it.
    host.Frame(1);
    EXPECT_EQ(TweenRunner::Size(), 0u);
    EXPECT_TRUE(watched.expired());
    EXPECT_TRUE(log.empty());
}

}  // namespace
