/*
 * Tests the pool that makes an object from a template by its name and destroys it on release, at
 * once or after a delay. Nothing is reused. The name links the two steps: a release goes by it
 * too, so an object must keep the name it was given until it is released.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "effects/Pools.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/host/HeadlessHost.h"
#include "game/effects/EffectsFixture.h"
#include "scenes/EffectObjects.h"

namespace {

class PoolsTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterEffectTemplates();
        eng::GameObject* go = eng::World::Create("Pools");
        pools = go->AddComponent<Pools>();
        // These names are the valid requests; the first test expects as many pooledObjects entries
        // as there are names.
        pools->objectPrefabs = {"0", "1", "2", "3", "4", "5", "Explosive", "Suggest"};
        host.Frame();
    }

    TempInstall install;
    eng::HeadlessHost host;
    Pools* pools = nullptr;
};

TEST_F(PoolsTest, AKindNameGivesAFreshCopyOfThatTemplateUnderThePool) {
    for (const std::string kind : {"0", "3", "5", "Explosive", "Suggest"}) {
        eng::GameObject* a = pools->GetObjectForType(kind);
        eng::GameObject* b = pools->GetObjectForType(kind);
        ASSERT_NE(a, nullptr) << kind;
        EXPECT_EQ(a->name, kind);
        EXPECT_NE(a, b) << "no reuse: every request is a new object";
        EXPECT_EQ(a->transform()->parent(), pools->transform());
    }
    EXPECT_EQ(pools->pooledObjects.size(), pools->objectPrefabs.size());
}

TEST_F(PoolsTest, ANameWithoutTemplateGivesNone) {
    const size_t before = eng::World::ObjectCount();
    // The match is exact and minds the case: "explosive" is refused though "Explosive" is listed.
    for (const std::string kind : {"6", "-1", "", "explosive", "Crack", "BlockEnd"})
        EXPECT_EQ(pools->GetObjectForType(kind), nullptr) << '"' << kind << '"';
    EXPECT_EQ(eng::World::ObjectCount(), before);
}

TEST_F(PoolsTest, ReleaseWithoutDelayDestroysAtOnce) {
    eng::GameObject* burst = pools->GetObjectForType("3");
    // The object is gone after the next frame, so the check there goes through a weak handle; the
    // plain pointer would dangle.
    eng::Weak<eng::GameObject> weak = burst->WeakSelf();
    pools->PoolObject(burst, 0);
    EXPECT_TRUE(burst->IsDestroyed());
    host.Frame();
    EXPECT_FALSE(weak);
}

TEST_F(PoolsTest, DelayedReleaseRunsOnRealTimeEvenWhenTheGameIsStopped) {
    eng::Time::timeScale = 0;
    eng::GameObject* burst = pools->GetObjectForType("2");
    eng::Weak<eng::GameObject> weak = burst->WeakSelf();
    pools->PoolObject(burst, 1.5f);
    // The two runs end at 1.45 s and 1.55 s, one on each side of the 1.5 s delay.
    host.RunFor(1.45f);
    EXPECT_TRUE(weak && !weak->IsDestroyed()) << "still there before 1.5 s";
    host.RunFor(0.1f);
    EXPECT_FALSE(weak) << "gone by 1.55 s although the time scale is 0";
}

TEST_F(PoolsTest, ObjectsOfOtherNamesAreLeftAlone) {
    eng::GameObject* stranger = eng::World::Create("Cell");
    eng::GameObject* renamed = pools->GetObjectForType("1");
    renamed->name = "Mine";
    pools->PoolObject(stranger);
    pools->PoolObject(renamed, 0.2f);
    host.RunFor(0.5f);
    EXPECT_FALSE(stranger->IsDestroyed());
    EXPECT_FALSE(renamed->IsDestroyed());
}

TEST_F(PoolsTest, ADelayedReleaseOfAnObjectDestroyedMeanwhileDoesNothing) {
    eng::GameObject* a = pools->GetObjectForType("4");
    // The second object bears the same name, so a late release that searched by name would hit it.
    eng::GameObject* b = pools->GetObjectForType("4");
    pools->PoolObject(a, 0.5f);
    eng::World::Destroy(a);
    host.RunFor(1);
    EXPECT_FALSE(b->IsDestroyed());
    EXPECT_EQ(pools->CountLive("4"), 1);
}

TEST_F(PoolsTest, ASecondPoolDestroysItsOwnObjectAndTheFirstStays) {
    eng::GameObject* second = eng::World::Create("Pools2");
    second->AddComponent<Pools>();
    // No frame runs in between: the second pool has destroyed its object by the time AddComponent
    // returns.
    EXPECT_TRUE(second->IsDestroyed());
    EXPECT_EQ(Pools::instance.Get(), pools);
}

}  // namespace
