#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/host/FrameSteps.h"
#include "engine/input/Input.h"

namespace {

constexpr float TICK = 1.0f / 60.0f;

// Counts the world's steps and the presses each step saw.
class StepCounter : public eng::Component {
public:
    void Update() override {
        ++steps;
        for (int k = 0; k < eng::Input::touchCount(); ++k)
            if (eng::Input::GetTouch(k).phase == eng::TouchPhase::Began) ++presses;
    }
    int steps = 0;
    int presses = 0;
};

class FrameStepsTickTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::World::Reset();
        eng::Time::Reset();
        eng::FrameSteps::Reset();
        eng::FrameSteps::SetTick(TICK);
        counter = eng::World::Create("counter")->AddComponent<StepCounter>();
    }
    void TearDown() override {
        eng::FrameSteps::SetTick(0);
        eng::World::Reset();
    }
    // One host frame of `seconds`, with a press in it when asked.
    void Frame(float seconds, bool press = false) {
        std::vector<eng::Touch> touches;
        if (press) touches.push_back({0, {10, 10}, eng::TouchPhase::Began});
        eng::Input::SetFrameInput(touches, {});
        eng::FrameSteps::Run(seconds);
        eng::Input::Clear();
    }
    StepCounter* counter = nullptr;
};

}  // namespace

struct Rate {
    const char* what;
    float frameSeconds;
    int frames;
};

TEST_F(FrameStepsTickTest, OneSecondIsSixtyTicksOfTheSameLengthAtAnyFrameRate) {
    const Rate rates[] = {{"144 Hz", 1.0f / 144, 144}, {"60 Hz", 1.0f / 60, 60}, {"24 Hz", 1.0f / 24, 24}};
    for (const Rate& r : rates) {
        SetUp();
        for (int k = 0; k < r.frames; ++k) Frame(r.frameSeconds);
        EXPECT_NEAR(counter->steps, 60, 1) << r.what;
        EXPECT_FLOAT_EQ(eng::Time::deltaTime, TICK) << r.what;
        TearDown();
    }
}

TEST_F(FrameStepsTickTest, APressInAFrameTooShortForATickStillReachesTheWorldOnce) {
    Frame(TICK);
    const int before = counter->steps;
    Frame(0.001f, true);
    EXPECT_EQ(counter->steps, before + 1);
    EXPECT_EQ(counter->presses, 1);
    // A slow frame's later ticks do not see its press again.
    Frame(4 * TICK, true);
    EXPECT_EQ(counter->presses, 2);
}

TEST_F(FrameStepsTickTest, ATouchHeldThroughASlowFrameIsHeldInEachOfItsTicks) {
    class HeldCounter : public eng::Component {
    public:
        void Update() override { held += eng::Input::touchCount(); }
        int held = 0;
    };
    auto* h = eng::World::Create("held")->AddComponent<HeldCounter>();
    Frame(TICK);
    eng::Input::SetFrameInput({{0, {10, 10}, eng::TouchPhase::Moved}}, {});
    eng::FrameSteps::Run(3 * TICK);
    eng::Input::Clear();
    EXPECT_EQ(h->held, 3);
}

// A drag's last move can come in a frame that steps nothing (a display faster than the ticks,
// an uneven frame); the piece must still follow it, or it is put down a step short.
TEST_F(FrameStepsTickTest, AMoveInAFrameTooShortForATickReachesTheNextTickAsAMove) {
    class MoveCounter : public eng::Component {
    public:
        void Update() override {
            for (int k = 0; k < eng::Input::touchCount(); ++k)
                if (eng::Input::GetTouch(k).phase == eng::TouchPhase::Moved)
                    moves.push_back(eng::Input::GetTouch(k));
        }
        std::vector<eng::Touch> moves;
    };
    auto* m = eng::World::Create("moves")->AddComponent<MoveCounter>();
    Frame(TICK);
    const int before = counter->steps;
    eng::Input::SetFrameInput({{0, {40, 50}, eng::TouchPhase::Moved}}, {});
    eng::FrameSteps::Run(0.001f);
    EXPECT_EQ(counter->steps, before);
    eng::Input::SetFrameInput({{0, {40, 50}, eng::TouchPhase::Stationary}}, {});
    eng::FrameSteps::Run(TICK);
    ASSERT_EQ(m->moves.size(), 1u);
    EXPECT_EQ(m->moves[0].position.x, 40);
    // Once: the frames after see the finger held still again.
    eng::Input::SetFrameInput({{0, {40, 50}, eng::TouchPhase::Stationary}}, {});
    eng::FrameSteps::Run(TICK);
    EXPECT_EQ(m->moves.size(), 1u);
}
