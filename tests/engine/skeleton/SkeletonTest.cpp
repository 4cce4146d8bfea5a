/*
 * Drives a SkeletonAnimation with three short clips and checks the arm's sprite, transform and
 * colour after known amounts of time. SetUp builds the same figure for each test, which then plays
 * clips on track 0. Time moves in one of two ways: Advance calls the component directly, while the
 * host's frames step the whole world and let the component update itself. In both, Update moves
 * the track time and LateUpdate writes the pose, so an expected value holds only after both have
 * run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/host/HeadlessHost.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"

using namespace eng;

namespace {

Sprite Named(const char* name) {
    Sprite s;
    s.name = name;
    return s;
}

// The renderer and the clip are handed pointers to these sprites. Static storage keeps the
// addresses valid through every test.
const Sprite kFrames[4] = {Named("f0"), Named("f1"), Named("f2"), Named("f3")};
const Sprite kSetup = Named("setup");

// A figure with an arm: "blink" swaps the arm's sprite every 0.1 s, "wave" moves and turns
// the arm over 1 s, "fade" fades it over 0.5 s.
class SkeletonTest : public ::testing::Test {
protected:
    // The clips get no pointer to the arm, just the bone name "arm", so the child object's name
    // and the clips' bone names have to change together.
    void SetUp() override {
        figure = World::Create("Figure");
        arm = World::Create("arm", figure->transform());
        armRenderer = arm->AddComponent<SpriteRenderer>(&kSetup);
        skeleton = figure->AddComponent<SkeletonAnimation>();
        skeleton->AddClip(
            SkeletonClip::Frames("blink", "arm", {&kFrames[0], &kFrames[1], &kFrames[2], &kFrames[3]}, 0.1f));
        SkeletonClip wave("wave");
        auto& bone = wave.Bone("arm");
        // Keys are pairs of time and value. Over the 1 s clip x runs from 0 to 2 and y from 0 to
        // 4, so at time t the arm is at x = 2t, y = 4t; the expected positions below come from
        // this.
        bone.position = {{0, {0, 0, 0}}, {1, {2, 4, 0}}};
        bone.rotation = {{0, {0, 0, 0}}, {1, {0, 0, 90}}};
        skeleton->AddClip(wave);
        SkeletonClip fade("fade");
        fade.Bone("arm").color = {{0, Color::White()}, {0.5f, Color::Clear()}};
        skeleton->AddClip(fade);
    }

    // Manual advance, as a frame-rate limiter does it.
    void Advance(float seconds) {
        // Time first, pose second: with the calls swapped, the arm would show the pose of the
        // previous step.
        skeleton->Update(seconds);
        skeleton->LateUpdate();
    }
    std::string ArmSprite() const { return armRenderer->sprite() ? armRenderer->sprite()->name : ""; }

    HeadlessHost host;
    // Borrowed pointers, filled in by SetUp; the fixture deletes none of them.
    GameObject* figure = nullptr;
    GameObject* arm = nullptr;
    SpriteRenderer* armRenderer = nullptr;
    SkeletonAnimation* skeleton = nullptr;
};

TEST_F(SkeletonTest, FrameAnimationSwapsSpritesAndWrapsWhenLooping) {
    skeleton->SetAnimation(0, "blink", true);
    struct Case {
        float step;
        const char* sprite;
    };
    // Cumulative times 0.05, 0.15, 0.3, 0.39, 0.45 (wrapped to 0.05), 0.81 (0.01).
    for (Case c : std::vector<Case>{
             {0.05f, "f0"}, {0.1f, "f1"}, {0.15f, "f3"}, {0.09f, "f3"}, {0.06f, "f0"}, {0.36f, "f0"}}) {
        // The frame is the wrapped time divided by 0.1, rounded down: 0.15 s gives f1, and 0.81 s
        // wraps to 0.01 s and gives f0. The step to 0.3 s lands on a key, where the new sprite
        // already shows.
        Advance(c.step);
        EXPECT_EQ(ArmSprite(), c.sprite) << "after a step of " << c.step;
    }
}

TEST_F(SkeletonTest, BoneKeysAreInterpolatedAndHeldAfterTheEnd) {
    skeleton->SetAnimation(0, "wave", false);
    // A quarter of the clip in a straight line: x = 2 * 0.25, y = 4 * 0.25, z = 90 * 0.25.
    Advance(0.25f);
    EXPECT_NEAR(arm->transform()->localPosition().x, 0.5f, 1e-5);
    EXPECT_NEAR(arm->transform()->localPosition().y, 1.0f, 1e-5);
    EXPECT_NEAR(arm->transform()->localEulerAngles().z, 22.5f, 1e-4);
    // Now 5.25 s into a 1 s clip. Without looping the last keys stay applied.
    Advance(5);
    EXPECT_NEAR(arm->transform()->localPosition().y, 4.0f, 1e-5);
    EXPECT_NEAR(arm->transform()->localEulerAngles().z, 90.0f, 1e-4);
}

TEST_F(SkeletonTest, PlaysOnItsOwnEveryFrameByScaledTime) {
    skeleton->SetAnimation(0, "fade", false);
    // Half of the 0.5 s fade, so alpha is halfway from 1 to 0.
    host.Frame(0.25f);
    EXPECT_NEAR(armRenderer->color().a, 0.5f, 1e-5);
    // A static value shared by everything that reads Time, hence put back to 1 below. The frame
    // run at zero adds nothing to the clip's time.
    Time::timeScale = 0;
    host.Frame(0.25f);
    EXPECT_NEAR(armRenderer->color().a, 0.5f, 1e-5);
    Time::timeScale = 1;
    host.Frame(0.25f);
    EXPECT_NEAR(armRenderer->color().a, 0.0f, 1e-5);
}

TEST_F(SkeletonTest, CompletionFiresOnceForASinglePlayAndAtEveryWrapOfALoop) {
    struct Case {
        bool loop;
        std::vector<float> steps;
        int completions;
    };
    const std::vector<Case> cases = {
        {false, {0.2f, 0.2f}, 0},        // 0.4 s of a 1 s clip
        {false, {0.5f, 0.5f}, 1},        // exactly at the end
        {false, {3.0f, 1.0f}, 1},        // long past the end, still once
        {true, {0.5f, 0.5f}, 1},         // one wrap
        {true, {2.5f}, 2},               // one large step crosses two wraps
        {true, {0.9f, 0.2f, 0.95f}, 2},  // wraps at 1.0 and 2.0 in separate steps
    };
    for (const Case& c : cases) {
        int completions = 0;
        // Setting the animation again puts a new entry on track 0, so each case starts at time 0
        // with its own listener and counter.
        skeleton->SetAnimation(0, "wave", c.loop)->OnComplete([&](TrackEntry&) { ++completions; });
        // In the last case the running time is 0.9, 1.1 and 2.05 s, so the second and third steps
        // each cross one whole second.
        for (float s : c.steps) Advance(s);
        EXPECT_EQ(completions, c.completions) << "loop " << c.loop << ", " << c.steps.size() << " steps";
    }
}

TEST_F(SkeletonTest, ACompletionListenerMayFreezeOrReplaceItsOwnTrack) {
    // The decoration pattern: play once, then freeze where it ended.
    skeleton->SetAnimation(0, "wave", false)->OnComplete([this](TrackEntry&) { skeleton->freeze = true; });
    Advance(1.2f);
    EXPECT_TRUE(skeleton->freeze);
    // A frozen skeleton ignores the steps it is given, so the second half of the test could not
    // play without this.
    skeleton->freeze = false;
    // The listener replaces the very entry that is calling it, so the track must cope with its
    // current entry changing during the callback.
    skeleton->SetAnimation(0, "wave", false)->OnComplete([this](TrackEntry&) {
        skeleton->SetAnimation(0, "blink", true);
    });
    Advance(1.05f);
    ASSERT_NE(skeleton->state().GetCurrent(0), nullptr);
    EXPECT_EQ(skeleton->state().GetCurrent(0)->animation->name, "blink");
    // Blink is now at 0.1 s, or at 0.15 s if the 0.05 s left over from wave was passed on; f1
    // shows in both cases.
    Advance(0.1f);
    EXPECT_EQ(ArmSprite(), "f1");
}

TEST_F(SkeletonTest, FreezeAndTimeScaleHoldOrSpeedThePose) {
    skeleton->SetAnimation(0, "wave", false);
    Advance(0.5f);
    skeleton->freeze = true;
    // Time given while frozen is dropped, not saved up: x stays at 2 * 0.5.
    Advance(0.3f);
    EXPECT_NEAR(arm->transform()->localPosition().x, 1.0f, 1e-5);
    skeleton->freeze = false;
    skeleton->timeScale = 0;
    Advance(0.3f);
    EXPECT_NEAR(arm->transform()->localPosition().x, 1.0f, 1e-5);
    skeleton->timeScale = 2;
    // At double speed 0.1 s counts as 0.2 s. The clip goes from 0.5 to 0.7 s, so x = 1.4, with no
    // catching up on the two held steps.
    Advance(0.1f);
    EXPECT_NEAR(arm->transform()->localPosition().x, 1.4f, 1e-5);
}

TEST_F(SkeletonTest, WithoutItsOwnUpdateOnlyManualCallsAdvanceIt) {
    skeleton->autoUpdate = false;
    skeleton->SetAnimation(0, "wave", false);
    host.RunFor(0.5f);
    EXPECT_NEAR(arm->transform()->localPosition().x, 0, 1e-6);
    skeleton->Update(0.5f);
    EXPECT_NEAR(arm->transform()->localPosition().x, 0, 1e-6) << "the pose is drawn by LateUpdate";
    // Shows 0.5 s of the clip, x = 1. Had the host's frames counted as well, the clip would be at
    // its end with x = 2.
    skeleton->LateUpdate();
    EXPECT_NEAR(arm->transform()->localPosition().x, 1.0f, 1e-5);
}

TEST_F(SkeletonTest, QueuedAnimationStartsAtTheEndOfThePreviousWithTheTimeLeftOver) {
    skeleton->SetAnimation(0, "wave", false);
    skeleton->AddAnimation(0, "blink", true, 0);
    // Wave takes 1 s and blink gets the remaining 0.15 s, which is frame f1. Were the rest lost,
    // f0 would show.
    Advance(1.15f);
    ASSERT_NE(skeleton->state().GetCurrent(0), nullptr);
    EXPECT_EQ(skeleton->state().GetCurrent(0)->animation->name, "blink");
    EXPECT_EQ(ArmSprite(), "f1");
}

TEST_F(SkeletonTest, UnknownAnimationClearsTheTrack) {
    skeleton->SetAnimation(0, "wave", true);
    // An unknown name gives null, so a caller that chains OnComplete has to be sure the clip
    // exists. The loop that was playing is removed too, rather than left running.
    EXPECT_EQ(skeleton->SetAnimation(0, "dance", true), nullptr);
    EXPECT_EQ(skeleton->state().GetCurrent(0), nullptr);
    Advance(0.5f);
    EXPECT_NEAR(arm->transform()->localPosition().x, 0, 1e-6);
}

TEST_F(SkeletonTest, AFrameSpentHiddenClearsTheStateUnlessSwitchedOff) {
    for (bool clear : {true, false}) {
        skeleton->clearStateOnDisable = clear;
        skeleton->SetAnimation(0, "blink", true);
        host.Frame(0.15f);
        ASSERT_EQ(ArmSprite(), "f1");
        figure->SetActive(false);
        // This hidden frame must not count. Blink stood at 0.15 s and the next visible frame takes
        // it to 0.25 s, which is f2; counting the hidden 0.1 s as well would give f3.
        host.Frame(0.1f);
        figure->SetActive(true);
        host.Frame(0.1f);
        if (clear) {
            EXPECT_EQ(skeleton->state().GetCurrent(0), nullptr);
            EXPECT_EQ(ArmSprite(), "setup") << "back to the set-up pose";
        } else {
            EXPECT_EQ(ArmSprite(), "f2") << "resumes where it was";
        }
    }
}

TEST_F(SkeletonTest, InitializeKeepsAnExistingSetUpUnlessOverwriting) {
    skeleton->startingAnimation = "blink";
    skeleton->SetAnimation(0, "wave", false);
    // With false, a skeleton that is already set up keeps its tracks. With true the state is built
    // anew and startingAnimation takes the place of wave.
    skeleton->Initialize(false);
    EXPECT_EQ(skeleton->state().GetCurrent(0)->animation->name, "wave");
    skeleton->Initialize(true);
    EXPECT_EQ(skeleton->state().GetCurrent(0)->animation->name, "blink");
}

}  // namespace
