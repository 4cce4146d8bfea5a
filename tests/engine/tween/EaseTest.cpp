/*
 * Pins the easing curves to known values through EaseValue, which turns progress from 0 to 1 into
 * an eased fraction, and then checks the default curve through a real tween.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/host/HeadlessHost.h"
#include "engine/tween/Anim.h"
#include "engine/tween/Ease.h"

using namespace eng;

namespace {

struct EasePoint {
    Ease ease;
    float t;
    float expected;
};

// Values worked out by hand from the curves' definitions.
const EasePoint POINTS[] = {
    {Ease::Linear, 0.25f, 0.25f},          {Ease::InQuad, 0.5f, 0.25f},
    {Ease::OutQuad, 0.5f, 0.75f},          {Ease::InOutQuad, 0.25f, 0.125f},
    {Ease::InOutQuad, 0.75f, 0.875f},      {Ease::InCubic, 0.5f, 0.125f},
    {Ease::OutCubic, 0.5f, 0.875f},        {Ease::InOutCubic, 0.25f, 0.0625f},
    {Ease::InOutSine, 0.25f, 0.1464466f},  {Ease::InOutSine, 0.5f, 0.5f},
    {Ease::InSine, 0.5f, 0.2928932f},      {Ease::OutSine, 0.5f, 0.7071068f},
    {Ease::InBack, 0.5f, -0.0876975f},     {Ease::OutBack, 0.5f, 1.0876975f},
    {Ease::InOutBack, 0.25f, -0.0996818f}, {Ease::InOutBack, 0.75f, 1.0996818f},
    {Ease::OutBounce, 0.5f, 0.765625f},    {Ease::OutBounce, 0.8f, 0.94f},
    {Ease::InBounce, 0.5f, 0.234375f},     {Ease::OutElastic, 0.5f, 1.015625f},
    {Ease::OutExpo, 0.5f, 0.96875f},       {Ease::InExpo, 0.5f, 0.03125f},
};

TEST(Ease, CurvesPassThroughTheirKeyPoints) {
    // For example, InOutCubic at 0.25 is 4 * 0.25^3 = 0.0625. The Back curves leave the range 0 to
    // 1 on purpose, so results must not be clamped.
    for (const EasePoint& p : POINTS)
        EXPECT_NEAR(EaseValue(p.ease, p.t), p.expected, 1e-5f)
            << "ease " << static_cast<int>(p.ease) << " at " << p.t;
}

TEST(Ease, EveryCurveStartsAtZeroAndEndsExactlyAtOne) {
    // Walks the enum by number, so a curve placed before Linear or after InOutElastic would go
    // untested.
    for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutElastic); ++e) {
        EXPECT_EQ(EaseValue(static_cast<Ease>(e), 0.0f), 0.0f) << e;
        // Compared without tolerance: a rounding error here would leave finished tweens just off
        // their target.
        EXPECT_EQ(EaseValue(static_cast<Ease>(e), 1.0f), 1.0f) << e;
    }
}

TEST(Ease, ATweenWithoutAnEaseFollowsOutQuad) {
    HeadlessHost host;
    Transform* t = World::Create("t")->transform();
    Anim::MoveX(t, 4, 1);
    // OutQuad at half time is 1 - 0.5^2 = 0.75, so x is 4 * 0.75 = 3; a linear tween would be at
    // 2.
    host.Frame(0.5f);
    EXPECT_FLOAT_EQ(t->position().x, 3.0f);
}

}  // namespace
