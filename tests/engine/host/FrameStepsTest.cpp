/*
 * Drives a headless host frame by frame and checks how many world steps FrameSteps makes of each
 * frame: by default, at a fixed speed, held at speed 0, and during a jump. Steps are read from
 * Time::frameCount, while a button under simulated touches shows that input gives one click per
 * tap whatever the step count. The step plan is static state, so it is reset after each test.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/host/FrameSteps.h"
#include "engine/host/HeadlessHost.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UI.h"

namespace eng {
namespace {

constexpr float FRAME = 1.0f / 60;

// A 360 x 640 screen with one button filling its middle; the host's frames are 60 Hz.
class FrameStepsTest : public ::testing::Test {
protected:
    // The closing frame runs the new canvas and button through the host once before a test touches
    // them.
    void SetUp() override {
        UI::Reset();
        GameObject* canvas = World::Create("Canvas");
        canvas->AddComponent<Canvas>();
        GameObject* go = UI::CreateObject("Button", canvas->transform());
        UI::RectOf(go)->sizeDelta = {400, 400};
        go->AddComponent<Image>();
        go->AddComponent<Button>()->onClick.AddListener([this] { ++clicks; });
        host.Frame(FRAME);
    }
    void TearDown() override {
        FrameSteps::Reset();
        UI::Reset();
    }
    // Press and release go in separate frames, so one tap takes two host frames.
    void Tap() {
        host.QueueTouch(TouchPhase::Began, MIDDLE);
        host.Frame(FRAME);
        host.QueueTouch(TouchPhase::Ended, MIDDLE);
        host.Frame(FRAME);
    }
    // Counts by difference, so steps made earlier in the test don't matter.
    long StepsOf(int frames) {
        const long before = Time::frameCount;
        for (int k = 0; k < frames; ++k) host.Frame(FRAME);
        return Time::frameCount - before;
    }

    static constexpr Vector2 MIDDLE = {180, 320};
    HeadlessHost host{1, 360, 640};
    int clicks = 0;
};

TEST_F(FrameStepsTest, FixedStepsCoverTheFramesTimesTheSpeedAndAPressClicksOnceAtAnySpeed) {
    for (float speed : {1.0f, 2.0f, 4.0f, 0.5f}) {
        SCOPED_TRACE(speed);
        FrameSteps::SetFixed(FRAME, speed);
        // 60 frames give 60, 120, 240 and 30 steps in turn. At 0.5 some frames make no step, yet
        // both taps below must still click.
        EXPECT_EQ(StepsOf(60), static_cast<long>(60 * speed));
        clicks = 0;
        Tap();
        Tap();
        EXPECT_EQ(clicks, 2);
    }
}

TEST_F(FrameStepsTest, AHeldWorldCountsNoFrameButItsControlsStillAnswer) {
    FrameSteps::SetFixed(FRAME, 0);
    EXPECT_TRUE(FrameSteps::Held());
    const double time = Time::time;
    EXPECT_EQ(StepsOf(30), 0);
    Tap();
    Tap();
    EXPECT_EQ(clicks, 2);
    // Exact equality is meant: a held world must not advance its clock at all, even through the
    // taps.
    EXPECT_EQ(Time::time, time);
    // A press held down while the steps go on is not let go by them.
    FrameSteps::SetFixed(FRAME, 4);
    host.QueueTouch(TouchPhase::Began, MIDDLE);
    host.Frame(FRAME);
    host.QueueTouch(TouchPhase::Stationary, MIDDLE);
    host.Frame(FRAME);
    host.QueueTouch(TouchPhase::Ended, MIDDLE);
    host.Frame(FRAME);
    // Two clicks came from the held world, and this long press adds just one, though each of its
    // frames covers four steps.
    EXPECT_EQ(clicks, 3);
}

TEST_F(FrameStepsTest, AJumpStepsInOneFrameUntilTheHookSaysItHasArrived) {
    FrameSteps::SetFixed(FRAME, 0);
    const long start = Time::frameCount;
    // The hook lets a step go ahead while it returns true. After 500 steps the difference is no
    // longer below 500, which ends the jump far short of its 100000 limit.
    FrameSteps::SetBeforeStep([start] { return Time::frameCount - start < 500; });
    FrameSteps::Jump(100000);
    EXPECT_EQ(StepsOf(1), 500);
    // Then held again, as before the jump.
    EXPECT_EQ(StepsOf(5), 0);
    // With no hook, the jump runs to its full count of 40.
    FrameSteps::SetBeforeStep(nullptr);
    FrameSteps::Jump(40);
    EXPECT_EQ(StepsOf(1), 40);
}

TEST_F(FrameStepsTest, WithoutAPlanAFrameIsOneStepOfItsLength) {
    const double time = Time::time;
    EXPECT_EQ(StepsOf(3), 3);
    EXPECT_NEAR(Time::time - time, 3 * FRAME, 1e-6);
    EXPECT_FALSE(FrameSteps::Fixed());
}

}  // namespace
}  // namespace eng
