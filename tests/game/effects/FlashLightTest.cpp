/*
 * Runs the real GamePlay scene without a window and watches the light streak that sweeps over the
 * board. A filled cell's sprite mask serves as the witness: it is on while the streak is away from
 * its start position, so comparing the two frame by frame yields the times of each sweep. The
 * board has to be built before a cell is filled or a mask is read.
 */
#include <gtest/gtest.h>

#include <vector>

#include "board/Cell.h"
#include "board/Cells.h"
#include "effects/FlashLight.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Screen.h"
#include "engine/render/Renderer.h"
#include "engine/render/SoftCompositor.h"
#include "engine/render/SpriteRenderer.h"
#include "game/effects/EffectsFixture.h"

namespace {

class FlashLightTest : public GamePlaySceneFixture {};

bool MaskOn(int i, int j) {
    return Cells::instance->GetCell(i, j)->spriteMask->enabled;
}

TEST_F(FlashLightTest, TheStreakCrossesAt4And19And34SecondsForFourSecondsThroughFilledCells) {
    Open(8);
    RunUntil(2.5);
    ASSERT_TRUE(Cells::instance && Cells::instance->IsBuilt());
    Cells::instance->SetActiveCell(true, 2, 1, 3, 3);
    eng::GameObject* light = eng::World::Find("FlashLight");
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->GetComponent<eng::SpriteRenderer>()->maskInteraction,
              eng::MaskInteraction::VisibleInsideMask);

    std::vector<double> starts, ends;
    bool sweeping = false;
    while (eng::Time::unscaledTime < 36) {
        host.Frame(FRAME);
        const bool now = MaskOn(3, 3);
        // The comparison is exact, so the streak has to be put back on START itself after a sweep,
        // not merely near it.
        const bool moved = !(light->transform()->position() == FlashLight::START);
        EXPECT_EQ(now, moved) << "masks are on exactly while the streak is away, t = "
                              << eng::Time::unscaledTime;
        EXPECT_FALSE(MaskOn(0, 0)) << "an empty cell's mask stays off";
        if (now != sweeping) (now ? starts : ends).push_back(eng::Time::unscaledTime);
        sweeping = now;
    }
    const std::vector<double> expectedStarts = {4, 19, 34};
    ASSERT_EQ(starts.size(), expectedStarts.size());
    // The third sweep starts at 34 s and would end at 38 s, after the loop stops at 36 s, so two
    // ends belong to three starts.
    ASSERT_EQ(ends.size(), 2u);
    for (size_t k = 0; k < starts.size(); ++k) EXPECT_NEAR(starts[k], expectedStarts[k], 2 * FRAME);
    for (size_t k = 0; k < ends.size(); ++k)
        EXPECT_NEAR(ends[k] - starts[k], FlashLight::SWEEP_SECONDS, 2 * FRAME);
}

TEST_F(FlashLightTest, TheSweepFollowsTheGamesTimeScale) {
    Open(8);
    eng::Time::timeScale = 0.5f;
    // At half speed the first launch, due at 4 s of game time, falls at 8 s of real time; 7.9 and
    // 8.2 sit on either side.
    RunUntil(7.9);
    EXPECT_EQ(eng::World::Find("FlashLight")->GetComponent<FlashLight>()->launches, 0);
    RunUntil(8.2);
    EXPECT_EQ(eng::World::Find("FlashLight")->GetComponent<FlashLight>()->launches, 1);
}

// The streak is turned when the scene starts, not in a sweep's frames: neither the first
// sweep nor the next turns it again.
TEST_F(FlashLightTest, NoSweepTurnsTheStreakInItsFrames) {
    if (!eng::SoftCompositor::Available()) GTEST_SKIP() << "built without pixman";
    Open(8);
    auto renderer = eng::Renderer::Headless(eng::Screen::width, eng::Screen::height);
    ASSERT_NE(renderer, nullptr);
    auto runDrawn = [&](double seconds) {
        while (eng::Time::unscaledTime + FRAME / 2 < seconds) {
            host.Frame(FRAME);
            renderer->Render();
        }
    };
    runDrawn(2.5);
    ASSERT_TRUE(Cells::instance && Cells::instance->IsBuilt());
    Cells::instance->SetActiveCell(true, 2, 1, 3, 3);
    runDrawn(3.5);
    const long turned = renderer->stats().turnedCopies;
    EXPECT_EQ(renderer->stats().keptTurns, 1) << "the streak's turn is kept";
    runDrawn(24);
    EXPECT_EQ(renderer->stats().turnedCopies, turned) << "turned in a sweep (4 s and 19 s)";
    // Without two launches the unchanged count above would prove nothing: 24 s covers the sweeps
    // of 4 to 8 s and 19 to 23 s.
    EXPECT_EQ(eng::World::Find("FlashLight")->GetComponent<FlashLight>()->launches, 2);
}

}  // namespace
