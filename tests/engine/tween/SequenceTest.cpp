/*
 * Checks how a sequence lays tweens, pauses and callbacks on one timeline and plays them, looped,
 * reversed, eased, completed or killed. Each test builds a sequence, steps the host and compares
 * the object's transform and a log of callbacks with a timeline worked out by hand. Several tests
 * repeat the same timeline with short and long frames, because the result must not depend on how
 * time is cut up. Most times are sums of powers of two, which lets positions be compared exactly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/host/HeadlessHost.h"
#include "engine/tween/Anim.h"
#include "engine/tween/TweenFixture.h"

using namespace eng;

namespace {

class SequenceTest : public TweenFixture {
protected:
    std::vector<std::string> log;

    std::function<void()> Note(std::string what) {
        return [this, what] { log.push_back(what); };
    }
};

TEST_F(SequenceTest, OneLongFrameFiresTheWholeChainInTimeOrder) {
    // The sequence is 0.25 s long, so the first frame length covers all of it in one step, while
    // the others spread it over several.
    for (float frame : {0.5f, 0.05f, 1.0f / 60}) {
        log.clear();
        // Added out of time order on purpose: B, C, M are due at 0.2, 0.15, 0.125 s.
        Anim::Sequence()
            .AppendInterval(0.1f)
            .AppendCallback(Note("A"))
            .AppendInterval(0.1f)
            .AppendCallback(Note("B"))
            .InsertCallback(0.15f, Note("C"))
            .Insert(0, Anim::MoveX(t, 1, 0.125f).OnComplete(Note("M")))
            .Append(Anim::DelayedCall(0.05f, Note("D")))
            .OnComplete(Note("done"));
        host.Frame(frame);
        // Brings the total to 0.5 s whatever the frame length; for the 0.5 s frame nothing is left
        // and Run does no step.
        Run(0.5f - frame, frame);
        EXPECT_EQ(log, (std::vector<std::string>{"A", "M", "C", "B", "D", "done"})) << "frame " << frame;
    }
}

TEST_F(SequenceTest, ATweenAppendedAfterAnotherStartsFromWhereTheFirstEnded) {
    t->SetLocalPosition({0, 0, 0});
    Anim::Sequence()
        .Append(Anim::LocalMoveX(t, 2, 0.5f).SetEase(Ease::Linear))
        .Append(Anim::LocalMove(t, {2, 2, 0}, 0.5f).SetEase(Ease::Linear));
    // The first move has ended at x = 2 and the second is halfway, from y = 0 to 2. The second
    // reads its start when its turn comes; had it read x = 0 when it was made, x would now be 1.
    host.Frame(0.75f);
    EXPECT_EQ(t->localPosition(), (Vector3{2, 1, 0}));
}

TEST_F(SequenceTest, JoinAndInsertRunAlongsideTheOthers) {
    // Prepending shifts the rest by 0.25 s. The timeline becomes: z from 0 to 0.25, pause to 0.5,
    // x and scale from 0.5 to 1, y from 0.75 to 1.25.
    Anim::Sequence()
        .AppendInterval(0.25f)
        .Append(Anim::MoveX(t, 1, 0.5f).SetEase(Ease::Linear))
        .Join(Anim::Scale(t, 3, 0.5f).SetEase(Ease::Linear))
        .Insert(0.5f, Anim::MoveY(t, 1, 0.5f).SetEase(Ease::Linear))
        .Prepend(Anim::MoveZ(t, 1, 0.25f).SetEase(Ease::Linear))
        .OnComplete(Note("done"));
    host.Frame(0.25f);  // the prepended move alone
    EXPECT_EQ(t->position(), (Vector3{0, 0, 1}));
    host.Frame(0.5f);  // everything else moved 0.25 s later
    EXPECT_EQ(t->position(), (Vector3{0.5f, 0, 1}));
    EXPECT_EQ(t->localScale(), Vector3::Uniform(2));
    // At 1 s the x move is done and y, which started at 0.75, is halfway.
    host.Frame(0.25f);
    EXPECT_EQ(t->position(), (Vector3{1, 0.5f, 1}));
    EXPECT_TRUE(log.empty());
    host.Frame(0.25f);
    EXPECT_EQ(log, std::vector<std::string>{"done"});
}

TEST_F(SequenceTest, ARestartLoopBeginsAgainFromTheFirstPassStartValues) {
    for (float frame : {0.125f, 1.0f}) {
        SCOPED_TRACE(frame);
        log.clear();
        t->SetLocalPosition({0, 0, 0});
        t->SetLocalScale(Vector3::Uniform(0.5f));
        // One pass lasts 1 s: a delay of 0.25, the scale for 0.25, then the move for 0.5.
        SequenceHandle s = Anim::Sequence()
                               .AppendCallback(Note("begin"))
                               .Append(Anim::Scale(t, 1, 0.25f).SetDelay(0.25f).SetEase(Ease::Linear))
                               .Append(Anim::LocalMoveX(t, 2, 0.5f).SetEase(Ease::Linear))
                               .AppendCallback(Note("pass"))
                               .SetLoops(-1);
        Run(1.125f, frame);  // 1/8 s into the delay of the second pass
        EXPECT_EQ(log, (std::vector<std::string>{"begin", "pass", "begin"}));
        // The new pass has put back both values as they were before the first one, although
        // neither child has started again yet.
        EXPECT_EQ(t->localPosition().x, 0.0f);
        EXPECT_EQ(t->localScale(), Vector3::Uniform(0.5f));
        // At 1.375 s the scale is halfway from 0.5 to 1. Had the loop kept the end value of the
        // first pass, it would stand at 1.
        Run(0.25f, frame);
        EXPECT_EQ(t->localScale(), Vector3::Uniform(0.75f));
        // At 1.875 s the move, begun at 1.5, has done three quarters of its way to 2.
        Run(0.5f, frame);
        EXPECT_EQ(t->localPosition().x, 1.5f);
        // The loop has no end, and left alive it would move the same object during the next round.
        s.Kill();
    }
}

TEST_F(SequenceTest, TwoYoyoPassesPlayTheChildrenBackToTheStart) {
    Anim::Sequence()
        .Append(Anim::MoveX(t, 2, 0.5f).SetEase(Ease::Linear).OnComplete(Note("move")))
        .Append(Anim::Scale(t, 2, 0.5f).SetEase(Ease::Linear))
        .SetLoops(2, LoopType::Yoyo)
        .OnStepComplete(Note("pass"))
        .OnComplete(Note("done"));
    // 1.25 s folds back to 0.75 on the timeline, where the scale is halfway and the move has not
    // yet been reached from behind.
    host.Frame(1.25f);  // a quarter into the way back: the scale runs backwards first
    EXPECT_EQ(t->position().x, 2.0f);
    EXPECT_EQ(t->localScale(), Vector3::Uniform(1.5f));
    host.Frame(0.5f);
    EXPECT_EQ(t->position().x, 1.0f);
    // Runs past the end at 2 s, so both children must come to rest at their start values.
    host.Frame(0.5f);
    EXPECT_EQ(t->position().x, 0.0f);
    EXPECT_EQ(t->localScale(), Vector3::One());
    // Nothing fires going backwards.
    EXPECT_EQ(log, (std::vector<std::string>{"move", "pass", "pass", "done"}));
}

TEST_F(SequenceTest, AnEaseRemapsTheWholeTimeline) {
    Anim::Sequence()
        .Append(Anim::MoveX(t, 1, 1).SetEase(Ease::Linear))
        .InsertCallback(0.25f, Note("quarter"))
        .InsertCallback(0.5f, Note("half"))
        .SetEase(Ease::InQuad);
    // InQuad turns 0.5 into 0.25, so after half a second only a quarter of the timeline has
    // played: the first callback is due and the second is not.
    host.Frame(0.5f);
    EXPECT_FLOAT_EQ(t->position().x, 0.25f);
    EXPECT_EQ(log, std::vector<std::string>{"quarter"});
}

TEST_F(SequenceTest, CompletingFiresEveryChildOnceAndInOrder) {
    SequenceHandle s = Anim::Sequence()
                           .Append(Anim::MoveX(t, 3, 1).OnComplete(Note("move")))
                           .AppendCallback(Note("call"))
                           .Append(Anim::Scale(t, 2, 1).SetLoops(3).OnStepComplete(Note("scale")))
                           .OnComplete(Note("done"));
    host.Frame(0.25f);
    // Finishes the rest in one go, yet the scale still reports each of its three loops before the
    // sequence ends. The frame that follows shows that nothing fires twice.
    s.Complete();
    host.Frame(1);
    EXPECT_EQ(t->position().x, 3.0f);
    EXPECT_EQ(t->localScale(), Vector3::Uniform(2));
    EXPECT_EQ(log, (std::vector<std::string>{"move", "call", "scale", "scale", "scale", "done"}));
}

TEST_F(SequenceTest, ChildrenAreDrivenByTheirSequenceOnly) {
    AnimHandle child = Anim::MoveX(t, 1, 1);
    Anim::Sequence().AppendInterval(1).Append(child);
    // Appending hands the child over: the runner now counts the sequence alone.
    EXPECT_EQ(Anim::TotalPlaying(), 1);
    EXPECT_EQ(Anim::Kill(t), 0);  // the child is reached through its sequence
    host.Frame(0.5f);
    EXPECT_EQ(t->position().x, 0.0f);
    // 1.5 s in all, which is 0.5 s past the pause, so the child is moving.
    host.Frame(1);
    EXPECT_GT(t->position().x, 0.0f);
}

TEST_F(SequenceTest, ASequenceWhoseAnimatedObjectsAreFreedEndsSilently) {
    SequenceHandle s = Anim::Sequence()
                           .Append(Anim::MoveX(t, 1, 0.5f))
                           .AppendCallback(Note("call"))
                           .OnComplete(Note("done"));
    // Destroyed before the first step, so the move has no object when its turn comes. The sequence
    // ends without running the later callback or its own completion.
    World::Destroy(go);
    host.Frame(0.25f);
    host.Frame(1);
    EXPECT_FALSE(s.IsActive());
    EXPECT_TRUE(log.empty());
}

TEST_F(SequenceTest, AStartedSequenceRefusesNewChildren) {
    // Swallows log messages while the sequence turns the tween away; the null sink below ends
    // that.
    Log::SetSink([](LogLevel, const std::string&) {});
    SequenceHandle s = Anim::Sequence().AppendInterval(0.5f).OnComplete(Note("done"));
    host.Frame(0.25f);
    AnimHandle late = Anim::MoveX(t, 1, 1);
    s.Append(late);
    // The sequence still ends at 0.5 s, so the refused tween has not made it longer.
    host.Frame(0.25f);
    Log::SetSink(nullptr);
    EXPECT_EQ(log, std::vector<std::string>{"done"});
    EXPECT_TRUE(late.IsPlaying());  // it runs on its own instead
}

TEST_F(SequenceTest, KillingTheSequenceFromInsideAChildStopsTheRest) {
    // The callback needs the handle of the sequence it belongs to, so the variable comes first; it
    // is filled in before any frame runs the callback.
    SequenceHandle s;
    s = Anim::Sequence()
            .AppendCallback([&] {
                log.push_back("first");
                s.Kill();
            })
            .AppendCallback(Note("second"))
            .OnComplete(Note("done"));
    // Both callbacks are due at time 0 and fall in the same frame. The kill has to take effect
    // between them, not at the end of the step.
    host.Frame(1);
    EXPECT_EQ(log, std::vector<std::string>{"first"});
}

}  // namespace
