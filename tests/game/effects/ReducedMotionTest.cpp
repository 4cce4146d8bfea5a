/*
 * Plays the same continue clearing twice, with full and with reduced motion, and compares what was
 * seen. PlayContinue builds a fresh board each time, steps it frame by frame and gathers the peaks
 * of movement into a ContinueRun. The test then demands visible motion in one run and none in the
 * other, while the clearing moment and the next random draw must match. That comparison needs both
 * runs to use the same fixture arguments and frame steps.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "config/PlayerOptions.h"
#include "effects/FlashLight.h"
#include "effects/Pools.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/board/BoardFixture.h"

namespace {

// What one continue's clearing looked like on a 10 x 10 board: how far any cell turned,
// when the area cleared, how far the light streak went, and the random draw that came next.
struct ContinueRun {
    float maxTurn = 0;
    // Stays at -1 when the area never clears.
    double clearedAt = -1;
    float streakTravel = 0;
    float burstScale = 0;
    uint32_t nextDraw = 0;
};

ContinueRun PlayContinue(bool reduced) {
    BoardFixture f(10, 7);
    // Set before Open, so the board already opens under the chosen option.
    PlayerOptions::Current().reducedMotion = reduced;
    f.Open();
    // Everything outside rows 3 to 7 and columns 1 to 5 is filled, and inside only cells with an
    // even i + j. Cell (3, 1) has the sum 4 and so starts filled, which the clearing check below
    // relies on.
    for (int i = 0; i < BoardFixture::N(); ++i)
        for (int j = 0; j < BoardFixture::N(); ++j)
            if (i < 3 || i >= 8 || j < 1 || j >= 6 || (i + j) % 2 == 0) f.Fill(i, j, (i + j) % 6);
    eng::GameObject* light = eng::World::Find("FlashLight");
    ContinueRun run;
    f.manager().StartCoroutine(f.board().EatCellsSaveMe(3, 1));
    const double start = eng::Time::unscaledTime;
    while (eng::Time::unscaledTime - start < 3.0) {
        f.host.Frame(0.02f);
        for (int i = 3; i < 8; ++i)
            for (int j = 1; j < 6; ++j) {
                const float z = f.cell(i, j).transform()->localEulerAngles().z;
                // Takes the shorter way round to upright: a z of 350 counts as a turn of 10
                // degrees, not 350.
                run.maxTurn = std::max(run.maxTurn, std::min(std::fabs(z), std::fabs(360 - z)));
            }
        // Keeps the first frame that finds the corner cell empty, so the time is exact to one 0.02
        // s frame.
        if (run.clearedAt < 0 && !f.board().IsActiveCell(3, 1))
            run.clearedAt = eng::Time::unscaledTime - start;
        for (eng::Transform* t : Pools::instance->transform()->children())
            if (eng::Transform* flash = t->Find("Flash"))
                run.burstScale = std::max(run.burstScale, flash->localScale().x);
    }
    // Past the streak's first sweep (4 s after the board opens, for 4 s).
    while (eng::Time::unscaledTime < FlashLight::FIRST_DELAY + 2) f.host.Frame(0.02f);
    // Without the light the travel stays 0, which the run with motion on then fails.
    if (light) run.streakTravel = (light->transform()->position() - FlashLight::START).Length();
    // Drawn last, so an extra or missing draw anywhere in the run would shift this value.
    run.nextDraw = eng::Random::NextU32();
    return run;
}

TEST(ReducedMotionTest, StillsTheShakesSweepAndFlashButKeepsEveryTimingAndDraw) {
    const ContinueRun moving = PlayContinue(false);
    const ContinueRun still = PlayContinue(true);
    EXPECT_GT(moving.maxTurn, 1) << "the cells shake with motion on";
    EXPECT_GT(moving.streakTravel, 0.5f);
    EXPECT_GT(moving.burstScale, 0.6f) << "the clearing flash swells";
    EXPECT_EQ(still.maxTurn, 0) << "no cell turns with reduced motion";
    EXPECT_EQ(still.streakTravel, 0) << "the light streak stays where it waits";
    EXPECT_LE(still.burstScale, 0.5f) << "the flash does not swell";
    // Rules out -1 first, or two runs that never cleared would pass as equal.
    ASSERT_GT(moving.clearedAt, 0);
    EXPECT_DOUBLE_EQ(still.clearedAt, moving.clearedAt) << "the area clears at the same moment";
    EXPECT_EQ(still.nextDraw, moving.nextDraw) << "the game's random sequence is untouched";
}

}  // namespace
