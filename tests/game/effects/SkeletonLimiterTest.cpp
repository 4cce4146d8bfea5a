/*
 * Measures how two limiter components treat the update of a skeleton on the same object. The test
 * skeleton moves its bone one unit per second of animation, so the bone's x tells how much time
 * has been played. The world limiter switches off the skeleton's own update and poses it at
 * intervals of about 1/24 s; the UI limiter leaves that update on, and the bone moves with it.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "effects/CustomSkeleton.h"
#include "effects/CustomSkeletonUI.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/host/HeadlessHost.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonGraphic.h"

namespace {

// A skeleton whose bone's x is the animation time, so every drawn pose shows how far it went.
template <class SkeletonKind>
SkeletonKind* MakeClock(eng::GameObject* root) {
    eng::World::Create("hand", root->transform());
    auto* skeleton = root->AddComponent<SkeletonKind>();
    eng::SkeletonClip clip("animation");
    // The clip ends at 100 s, far beyond the 3 s a test runs.
    clip.Bone("hand").position = {{0, {0, 0, 0}}, {100, {100, 0, 0}}};
    skeleton->AddClip(clip);
    skeleton->SetAnimation(0, "animation", false);
    return skeleton;
}

float HandX(eng::GameObject* root) {
    return root->transform()->Find("hand")->localPosition().x;
}

TEST(SkeletonLimiterTest, PosesComeAtTheFirstFrameWithAnIntervalCollectedAndAdvanceByAllOfIt) {
    struct Case {
        float fps;
        std::set<int> gaps;  // frames between two poses
    };
    // At 60 fps an interval spans about 2.5 frames, so poses come 2 or 3 frames apart; at 100 fps
    // it spans about 4.17, giving 4 or 5, and at 24 fps each frame brings a pose.
    for (Case c : {Case{60, {2, 3}}, Case{30, {1, 2}}, Case{24, {1}}, Case{100, {4, 5}}}) {
        eng::HeadlessHost host;
        eng::GameObject* root = eng::World::Create("Decoration");
        MakeClock<eng::SkeletonAnimation>(root);
        auto* limiter = root->AddComponent<CustomSkeleton>();
        const float frame = 1.0f / c.fps;
        const float interval = limiter->timeInterval;

        std::vector<int> poseFrames;
        std::vector<float> advances;
        float shown = 0;
        for (int f = 1; f <= 3 * static_cast<int>(c.fps); ++f) {
            host.Frame(frame);
            const float x = HandX(root);
            if (x == shown) continue;
            poseFrames.push_back(f);
            advances.push_back(x - shown);
            shown = x;
        }
        ASSERT_GE(poseFrames.size(), 2u) << c.fps;
        std::set<int> gaps;
        for (size_t k = 1; k < poseFrames.size(); ++k) gaps.insert(poseFrames[k] - poseFrames[k - 1]);
        EXPECT_EQ(gaps, c.gaps) << c.fps << " fps";
        EXPECT_NEAR(static_cast<double>(poseFrames.size()), 3 * 24, 2) << c.fps << " fps";
        bool someOverAnInterval = false;
        for (float a : advances) {
            EXPECT_GE(a, interval - 1e-4f);
            // Less than one frame can be left over once the interval is reached, which bounds the
            // step from above.
            EXPECT_LT(a, interval + frame + 1e-4f);
            someOverAnInterval = someOverAnInterval || a > interval + 1e-4f;
        }
        // A frame at 24 fps is about as long as the interval, so there is no surplus to look for.
        if (c.fps != 24) {
            EXPECT_TRUE(someOverAnInterval) << "the whole collected time is played, " << c.fps;
        }
    }
}

TEST(SkeletonLimiterTest, TheWorldLimiterTakesOverTheSkeletonsOwnUpdate) {
    eng::HeadlessHost host;
    eng::GameObject* root = eng::World::Create("Decoration");
    auto* skeleton = MakeClock<eng::SkeletonAnimation>(root);
    auto* limiter = root->AddComponent<CustomSkeleton>();
    host.Frame(1.0f / 60);
    EXPECT_EQ(limiter->skeletonAnimation, skeleton) << "found on its own object";
    EXPECT_FALSE(skeleton->autoUpdate);
    EXPECT_FALSE(skeleton->clearStateOnDisable);
    // The first pose comes before an interval has passed, which leaves the collected time
    // negative: about 0.0167 - 0.0417 = -0.025.
    EXPECT_NEAR(limiter->deltaTime, 1.0f / 60 - limiter->timeInterval, 1e-6) << "a first pose at the start";
}

TEST(SkeletonLimiterTest, TheUILimiterLeavesTheSkeletonsOwnUpdateOn) {
    eng::HeadlessHost host;
    eng::GameObject* root = eng::World::Create("Figure");
    auto* skeleton = MakeClock<eng::SkeletonGraphic>(root);
    root->AddComponent<CustomSkeletonUI>();
    host.Frame(1.0f / 60);
    EXPECT_TRUE(skeleton->autoUpdate);
    EXPECT_TRUE(skeleton->clearStateOnDisable);
    host.Frame(1.0f / 60);
    EXPECT_GT(HandX(root), 0) << "its own update moves it every frame";
}

}  // namespace
