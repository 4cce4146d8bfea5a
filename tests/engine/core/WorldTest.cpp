/*
 * Checks the object world through a headless host: the order of callbacks, deferred destruction,
 * scenes, templates, routines, repeating calls, transforms and raycasts. Recorder components
 * append their name and callback to one shared list, and many tests compare the whole list, so a
 * missing, extra or misplaced call fails. The order they pin down is that Awake comes when a
 * component is added to an active object, while a frame runs the Starts, then the Updates, then
 * the destruction. The last tests need no world and check that random draws for effects stay apart
 * from those for the rules.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/host/HeadlessHost.h"
#include "engine/input/BoxCollider2D.h"
#include "engine/input/Camera.h"

using namespace eng;

namespace {

// Shared by all recorders and emptied in SetUp. Some tests clear it again after a first frame, to
// drop the Awake and Start entries they are not about.
std::vector<std::string> calls;

// Writes each callback down under the name given at creation, so that several recorders can be
// told apart in one list.
class Recorder : public Component {
public:
    explicit Recorder(std::string n) : name(std::move(n)) {}
    std::string name;
    void Awake() override { calls.push_back(name + ".Awake"); }
    void Start() override { calls.push_back(name + ".Start"); }
    void Update() override { calls.push_back(name + ".Update"); }
    void OnApplicationPause(bool p) override { calls.push_back(name + (p ? ".Pause" : ".Resume")); }
    void OnDestroy() override { calls.push_back(name + ".Destroy"); }
};

class WorldTest : public ::testing::Test {
protected:
    void SetUp() override { calls.clear(); }
    // Built anew with the fixture, which gives each test a world of its own.
    HeadlessHost host;
};

TEST_F(WorldTest, LifecycleRunsInOrderAndNewObjectsStartNextFrame) {
    GameObject* a = World::Create("a");
    a->AddComponent<Recorder>("a");
    host.Frame();
    World::Create("b")->AddComponent<Recorder>("b");  // made between frames
    host.Frame();
    World::SendApplicationPause(true);
    World::SendApplicationPause(false);
    // Marked before the third frame, `a` gets no Update in it, just its OnDestroy at the end.
    World::Destroy(a);
    EXPECT_EQ(calls.back(), "b.Resume");  // destruction waits for the end of the frame
    host.Frame();
    // In the second frame b.Start stands before a.Update: the Starts of a frame come ahead of its
    // Updates, also those of older objects.
    std::vector<std::string> expected = {"a.Awake",  "a.Start",  "a.Update", "b.Awake", "b.Start",
                                         "a.Update", "b.Update", "a.Pause",  "b.Pause", "a.Resume",
                                         "b.Resume", "b.Update", "a.Destroy"};
    EXPECT_EQ(calls, expected);
}

class Spawner : public Component {
public:
    void Update() override {
        // The flag limits this to one object; without it a new one would be made in each frame.
        if (!spawned) {
            spawned = true;
            World::Create("late")->AddComponent<Recorder>("late");
        }
    }
    bool spawned = false;
};

TEST_F(WorldTest, ObjectMadeDuringAFrameTakesPartFromTheNext) {
    World::Create("s")->AddComponent<Spawner>();
    host.Frame();
    // Awake runs at once, inside the spawner's Update. Start and Update wait, although the new
    // object comes later in creation order and the walk could still have reached it.
    EXPECT_EQ(calls, std::vector<std::string>{"late.Awake"});
    host.Frame();
    EXPECT_EQ(calls, (std::vector<std::string>{"late.Awake", "late.Start", "late.Update"}));
}

class SelfDestroyer : public Component {
public:
    void Update() override { World::Destroy(gameObject()); }
};

TEST_F(WorldTest, DestroyDuringUpdateIsDeferredAndWeakHandlesExpire) {
    GameObject* go = World::Create("d");
    go->AddComponent<SelfDestroyer>();
    GameObject* child = World::Create("child", go->transform());
    child->AddComponent<Recorder>("child");
    Weak<GameObject> weakGo = go->WeakSelf();
    Weak<GameObject> weakChild = child->WeakSelf();
    // Both objects are gone after this frame, so `go` and `child` must not be used any more; the
    // weak handles can still be asked.
    host.Frame();
    EXPECT_FALSE(weakGo);
    EXPECT_FALSE(weakChild);
    // The child was marked with its parent before its own Update ran.
    EXPECT_EQ(calls, (std::vector<std::string>{"child.Awake", "child.Start", "child.Destroy"}));
}

// Destroys another object from its own OnDestroy, as a panel might take its shade with it.
class TakesAlong : public Recorder {
public:
    TakesAlong(std::string n, GameObject* target) : Recorder(std::move(n)), other(target) {}
    // A bare pointer: the target must still exist when this component's OnDestroy runs.
    GameObject* other;
    void OnDestroy() override {
        // Its own entry is recorded before the other object is marked.
        Recorder::OnDestroy();
        World::Destroy(other);
    }
};

TEST_F(WorldTest, ObjectsDestroyedFromOnDestroyGetTheirOwnOnDestroyWhateverTheirAge) {
    // Made oldest first, destroyed newest first: each one destroys an object made before it.
    GameObject* oldest = World::Create("oldest");
    oldest->AddComponent<Recorder>("oldest");
    GameObject* middle = World::Create("middle");
    middle->AddComponent<TakesAlong>("middle", oldest);
    GameObject* newest = World::Create("newest");
    newest->AddComponent<TakesAlong>("newest", middle);
    Weak<GameObject> weakOldest = oldest->WeakSelf();
    host.Frame();
    calls.clear();
    // Sets off a chain: newest destroys middle, which destroys oldest. All three must be gone
    // after one frame, though each link is older than the one before it. There is no
    // newest.Update, as it was marked before the frame began.
    World::Destroy(newest);
    host.Frame();
    EXPECT_EQ(calls, (std::vector<std::string>{"oldest.Update", "middle.Update", "newest.Destroy",
                                               "middle.Destroy", "oldest.Destroy"}));
    EXPECT_FALSE(weakOldest);
    EXPECT_EQ(World::ObjectCount(), 0u);
}

// OnDestroy calls go in passes in the objects' creation order, whatever order they were
// destroyed in; an older object destroyed on the way waits for the next pass.
TEST_F(WorldTest, OnDestroyCallsGoInCreationOrderAndAnOlderOneDestroyedOnTheWayWaitsForTheNextPass) {
    GameObject* a = World::Create("a");
    a->AddComponent<Recorder>("a");
    GameObject* b = World::Create("b");
    b->AddComponent<TakesAlong>("b", a);
    GameObject* c = World::Create("c");
    c->AddComponent<Recorder>("c");
    host.Frame();
    calls.clear();
    World::Destroy(c);
    World::Destroy(b);
    World::Destroy(c);  // twice: one call still
    host.Frame();
    // The first pass takes b and then c, although c was destroyed first. During it b destroys a,
    // which is older than b, so a follows in a second pass. a.Update is there because nothing had
    // marked a while the Updates ran.
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Update", "b.Destroy", "c.Destroy", "a.Destroy"}));
    EXPECT_EQ(World::ObjectCount(), 0u);
}

// Only components with an Update of their own are stepped each frame; that must not change
// whose Update comes first: objects in creation order, then their components in the order
// they were added, however late a component was added.
class Quiet : public Component {
public:
    // Has no Update of its own, so it takes no part in the stepping; its Start shows that it still
    // gets the other callbacks.
    void Start() override { calls.push_back("quiet.Start"); }
};
// Declares no Update itself but inherits one from Recorder, so it must still be stepped.
class Inherits : public Recorder {
public:
    using Recorder::Recorder;
};
// Has two functions called Update, which makes the bare name ambiguous to code that looks for it.
// The using line is needed, since the overload would otherwise hide the inherited Update().
class Overloaded : public Recorder {
public:
    using Recorder::Recorder;
    using Recorder::Update;
    // Not a callback of the world; a call by mistake would show up in the list under its different
    // text.
    void Update(float /*seconds*/) { calls.push_back(name + ".Update(float)"); }
};

TEST_F(WorldTest, UpdatesFollowObjectOrderThenComponentOrderWhateverTheOrderTheyWereAdded) {
    GameObject* older = World::Create("older");
    GameObject* newer = World::Create("newer");
    older->AddComponent<Quiet>();
    newer->AddComponent<Recorder>("n1");
    older->AddComponent<Inherits>("o1");  // added after n1, yet its object is older
    newer->AddComponent<Overloaded>("n2");
    older->AddComponent<Recorder>("o2");
    // This frame gets the Starts over with, so that the list holds nothing but Updates after the
    // clear.
    host.Frame();
    calls.clear();
    host.Frame();
    // Objects were made as older, newer, while components were added as n1, o1, n2, o2. Sorting by
    // object first gives o1, o2, n1, n2.
    EXPECT_EQ(calls, (std::vector<std::string>{"o1.Update", "o2.Update", "n1.Update", "n2.Update"}));
}

// Made and activated during a frame's walk over the components, as pools and dialogs do.
class Adder : public Component {
public:
    explicit Adder(GameObject* t) : target(t) {}
    GameObject* target;
    void Update() override {
        calls.push_back("adder.Update");
        // Adds to the target while the world is walking over its components, which must neither
        // upset the walk nor step the new component in this frame.
        if (!added) target->AddComponent<Recorder>("late");
        added = true;
    }
    bool added = false;
};
class Activator : public Component {
public:
    explicit Activator(GameObject* t) : target(t) {}
    GameObject* target;
    // Wakes the target in the middle of the Starts, the point at which the age of the target
    // matters.
    void Start() override { target->SetActive(true); }
};

TEST_F(WorldTest, AComponentAddedDuringTheWalkWaitsAFrameAndMovesNoOneElse) {
    World::Create("first")->AddComponent<Recorder>("first");
    GameObject* older = World::Create("older");
    World::Create("adder")->AddComponent<Adder>(older);
    World::Create("last")->AddComponent<Recorder>("last");
    host.Frame();
    host.Frame();
    // The target `older` was made before the adder, so the new component belongs at a place the
    // walk has already passed. In the first frame it just awakes and last.Update still runs once.
    // In the second it starts and then updates between `first` and `adder`.
    EXPECT_EQ(calls, (std::vector<std::string>{"first.Awake", "last.Awake", "first.Start", "last.Start",
                                               "first.Update", "adder.Update", "late.Awake", "last.Update",
                                               "late.Start", "first.Update", "late.Update", "adder.Update",
                                               "last.Update"}));
}

// An object woken by a Start starts in the same frame when the walk over every object would
// still reach it (it is newer than the one starting), else in the next.
TEST_F(WorldTest, AnObjectActivatedFromAStartStartsThisFrameOnlyWhenNewer) {
    for (bool targetNewer : {true, false}) {
        // Both cases share one fixture, so the world and the list are emptied by hand.
        World::Reset();
        calls.clear();
        GameObject* target = nullptr;
        GameObject* activator = nullptr;
        // Creation order is what makes an object older or newer, so the target is made on one side
        // of the activator or the other.
        if (!targetNewer) target = World::Create("target");
        activator = World::Create("activator");
        if (targetNewer) target = World::Create("target");
        // Switched off before the recorder is added, which holds back its Awake until the
        // activator wakes it.
        target->SetActive(false);
        target->AddComponent<Recorder>("t");
        host.Frame();
        // Added after a frame has passed, so that its Start falls into the first of the two frames
        // below.
        activator->AddComponent<Activator>(target);
        host.Frame();
        host.Frame();
        // A newer target is still ahead of the walk: it starts and updates in the first frame and
        // updates again in the second. An older one has been passed, so it just awakes in the
        // first frame, and its Start and one Update come in the second.
        const std::vector<std::string> sameFrame = {"t.Awake", "t.Start", "t.Update", "t.Update"};
        const std::vector<std::string> nextFrame = {"t.Awake", "t.Start", "t.Update"};
        EXPECT_EQ(calls, targetNewer ? sameFrame : nextFrame) << (targetNewer ? "newer" : "older");
    }
}

TEST_F(WorldTest, DelayedDestroyFollowsScaledTime) {
    GameObject* go = World::Create("x");
    Weak<GameObject> w = go->WeakSelf();
    World::Destroy(go, 0.5f);
    // The delay is 0.5 s: the object is still there after 0.45 s and gone after 0.55 s.
    host.RunFor(0.45f);
    EXPECT_TRUE(w);
    host.RunFor(0.1f);
    EXPECT_FALSE(w);
}

TEST_F(WorldTest, InactiveObjectAwakesWhenActivatedAndSkipsUpdatesWhileInactive) {
    World::BeginBuild();
    GameObject* go = World::Create("i");
    // Must come before the component is added, since a component on an active object is awakened.
    go->SetActive(false);
    go->AddComponent<Recorder>("i");
    World::EndBuild();
    host.Frame();
    // Neither the end of the build nor a frame wakes an inactive object; its Awake comes with the
    // activation below.
    EXPECT_TRUE(calls.empty());
    go->SetActive(true);
    host.Frame();
    EXPECT_EQ(calls, (std::vector<std::string>{"i.Awake", "i.Start", "i.Update"}));
}

TEST_F(WorldTest, ScenesReplaceTheirObjectsButKeepPersistentOnes) {
    World::RegisterScene("One", [] {
        World::Create("one")->AddComponent<Recorder>("one");
        GameObject* keep = World::Create("keep");
        World::DontDestroyOnLoad(keep);
    });
    World::RegisterScene("Two", [] { World::Create("two"); });
    host.LoadScene("One");
    // The change is asked for here and checked after the next frame, by which time the objects of
    // the first scene are destroyed and the persistent one has stayed.
    World::LoadScene("Two");
    host.Frame();
    EXPECT_EQ(World::ActiveSceneName(), "Two");
    EXPECT_EQ(World::Find("one"), nullptr);
    EXPECT_NE(World::Find("keep"), nullptr);
    EXPECT_NE(World::Find("two"), nullptr);
    EXPECT_EQ(calls.back(), "one.Destroy");
}

class Single : public Component {
public:
    // Static, so it outlasts the world of a test; being weak, it does not keep the object alive.
    static inline Weak<Single> instance;
    // The first component to awake takes the place; a later one finds it taken and has its own
    // object destroyed.
    void Awake() override { ClaimInstance(instance, this); }
};

TEST_F(WorldTest, SecondInstanceDestroysItsOwnObject) {
    GameObject* first = World::Create("first");
    first->AddComponent<Single>();
    GameObject* second = World::Create("second");
    second->AddComponent<Single>();
    // The second object was already given up during its Awake, but destruction waits for the end
    // of the frame, so a handle can still be taken here.
    Weak<GameObject> w2 = second->WeakSelf();
    host.Frame();
    EXPECT_EQ(Single::instance->gameObject(), first);
    EXPECT_FALSE(w2);
}

TEST_F(WorldTest, TemplateCopiesCarryTheTemplateNameAndAwakeAfterBuilding) {
    World::RegisterPrefab("Piece", [] {
        GameObject* root = World::Create("root");
        root->AddComponent<Recorder>("piece");
        // Marks the end of the builder. This entry coming before piece.Awake shows that Awake is
        // held back until the template is complete.
        calls.push_back("built");
        return root;
    });
    GameObject* copy = World::Instantiate("Piece");
    ASSERT_NE(copy, nullptr);
    // The copy is called after the template, not "root" as the builder named it.
    EXPECT_EQ(copy->name, "Piece");
    EXPECT_EQ(calls, (std::vector<std::string>{"built", "piece.Awake"}));
    EXPECT_EQ(World::Instantiate("Missing"), nullptr);
}

// Leaves an entry before the first wait and after each of the three waits, so the length of the
// list tells how far the routine got. It writes through the pointer after each resume, so the
// vector must outlive the routine.
Routine Steps(std::vector<std::string>* out) {
    out->push_back("start");
    co_await WaitForSeconds{0.5f};
    out->push_back("after 0.5");
    co_await NextFrame{};
    out->push_back("next frame");
    co_await EndOfFrame{};
    out->push_back("end of frame");
}

TEST_F(WorldTest, RoutinesWaitAndEndWithTheirOwner) {
    GameObject* go = World::Create("r");
    auto* c = go->AddComponent<Recorder>("r");
    std::vector<std::string> out;
    c->StartCoroutine(Steps(&out));
    // The part up to the first wait runs inside StartCoroutine, without a frame.
    EXPECT_EQ(out, std::vector<std::string>{"start"});
    host.RunFor(0.45f);
    EXPECT_EQ(out.size(), 1u);
    // 0.45 s was short of the 0.5 s wait; this one frame of 0.1 s takes it to 0.55 s.
    host.Frame(0.1f);
    EXPECT_EQ(out.back(), "after 0.5");
    host.Frame();
    EXPECT_EQ(out.size(), 4u);  // the next frame and its end

    std::vector<std::string> out2;
    c->StartCoroutine(Steps(&out2));
    // The second routine is still in its first wait. It ends with its owner, so the second of
    // running below adds nothing.
    World::Destroy(go);
    host.RunFor(1.0f);
    EXPECT_EQ(out2, std::vector<std::string>{"start"});
}

TEST_F(WorldTest, ScaledRoutineWaitStopsWhenTimeScaleIsZero) {
    auto* c = World::Create("r")->AddComponent<Recorder>("r");
    std::vector<std::string> out;
    c->StartCoroutine(Steps(&out));
    Time::timeScale = 0;
    // A whole second of frames does not end the 0.5 s wait, because the wait counts scaled time
    // and that stands still.
    host.RunFor(1.0f);
    EXPECT_EQ(out.size(), 1u);
    Time::timeScale = 1;
    host.RunFor(0.6f);
    // At least two, since the remaining steps may also run within the 0.6 s.
    EXPECT_GE(out.size(), 2u);
}

TEST_F(WorldTest, RepeatingCallsFollowFirstDelayAndPeriodUntilCancelled) {
    auto* c = World::Create("rep")->AddComponent<Recorder>("rep");
    int count = 0;
    // Calls fall due at 0.5, 1.5, 2.5 and 3.5 s. The frames end at 0.4, 0.6 and 2.6 s, which gives
    // 0, 1 and 3 calls; the cancel comes before the fourth.
    InvokeHandle h = c->InvokeRepeating([&] { ++count; }, 0.5f, 1.0f);
    host.Frame(0.4f);
    EXPECT_EQ(count, 0);
    host.Frame(0.2f);
    EXPECT_EQ(count, 1);
    host.Frame(2.0f);  // one long frame owes two calls
    EXPECT_EQ(count, 3);
    h.Cancel();
    host.Frame(5.0f);
    EXPECT_EQ(count, 3);
    EXPECT_FALSE(h.IsActive());
}

TEST_F(WorldTest, TransformParentingKeepsOrDropsTheWorldPlacement) {
    GameObject* parent = World::Create("p");
    parent->transform()->SetLocalPosition({2, 3, 0});
    parent->transform()->SetLocalScale({2, 2, 1});
    GameObject* a = World::Create("a");
    a->transform()->SetPosition({4, 3, 1});
    // Keeps the world placement, so the local values are worked out from the parent at x 2 with
    // scale 2: (4 - 2) / 2 is 1, and the scale becomes 1 / 2.
    a->transform()->SetParent(parent->transform(), true);
    EXPECT_FLOAT_EQ(a->transform()->localPosition().x, 1);
    EXPECT_FLOAT_EQ(a->transform()->position().x, 4);
    EXPECT_FLOAT_EQ(a->transform()->localScale().x, 0.5f);
    GameObject* b = World::Create("b");
    b->transform()->SetLocalPosition({1, 0, 0});
    // Keeps the local values instead, so the object moves in the world: 2 + 1 * 2 is 4.
    b->transform()->SetParent(parent->transform(), false);
    EXPECT_FLOAT_EQ(b->transform()->position().x, 4);
    EXPECT_EQ(parent->transform()->Find("b"), b->transform());
    // A quarter turn takes the child's offset from (2, 0) to (0, 2). Added to the parent's (2, 3),
    // that gives (2, 5).
    parent->transform()->SetLocalEulerAngles({0, 0, 90});
    EXPECT_NEAR(b->transform()->position().x, 2, 1e-5);
    EXPECT_NEAR(b->transform()->position().y, 5, 1e-5);
}

TEST_F(WorldTest, RaycastFindsTheNearestColliderAndItsTag) {
    GameObject* camObj = World::Create("cam");
    camObj->AddComponent<Camera>()->orthographicSize = 8;
    GameObject* far = World::Create("far");
    far->transform()->SetPosition({0, 0, 1});
    far->AddComponent<BoxCollider2D>(Vector2{2, 2});
    GameObject* near = World::Create("near");
    near->tag = "ButtonSetting";
    near->transform()->SetPosition({0.5f, 0, -1});
    // The collider's size is scaled with its object: 2 by 2 becomes 1 by 1 around x 0.5, covering
    // x from 0 to 1 and y from -0.5 to 0.5.
    near->transform()->SetLocalScale({0.5f, 0.5f, 1});
    near->AddComponent<BoxCollider2D>(Vector2{2, 2});
    // This point lies in both colliders and the one with the smaller z wins. The next point is in
    // the far one alone, and the third in neither, which gives a hit that tests false.
    EXPECT_EQ(Physics2D::Raycast({0.2f, 0}).tag(), "ButtonSetting");
    EXPECT_EQ(Physics2D::Raycast({-0.9f, 0.9f}).transform, far->transform());
    EXPECT_FALSE(Physics2D::Raycast({3, 3}));
    // To the screen and back again: the two conversions must undo each other.
    Vector2 screen = host.WorldToScreen({1, -2, 0});
    Vector3 back = Camera::main()->ScreenToWorldPoint({screen.x, screen.y, 0});
    EXPECT_NEAR(back.x, 1, 1e-4);
    EXPECT_NEAR(back.y, -2, 1e-4);
}

// Takes the stream by reference, so the caller's stream moves on by n draws.
std::vector<uint32_t> Draws(RandomStream& stream, int n) {
    std::vector<uint32_t> out;
    for (int k = 0; k < n; ++k) out.push_back(stream.NextU32());
    return out;
}

// The same for the rules' stream, which is reached through the static functions and has no object
// to pass.
std::vector<uint32_t> RulesDraws(int n) {
    std::vector<uint32_t> out;
    for (int k = 0; k < n; ++k) out.push_back(Random::NextU32());
    return out;
}

// Shakes and jitter draw from a stream of their own: whether they were drawn (calmer motion, a
// checker that draws nothing) leaves the rules' draws as they were.
TEST(RandomTest, EffectDrawsLeaveTheRulesStreamWhereItWas) {
    Random::InitState(7);
    const std::vector<uint32_t> plain = RulesDraws(8);
    Random::InitState(7);
    Random::Effects().Range(0.0f, 360.0f);
    const std::vector<uint32_t> firstHalf = RulesDraws(4);
    Draws(Random::Effects(), 100);
    std::vector<uint32_t> mixed = firstHalf;
    // The call is evaluated once, before the loop, so these are draws five to eight of the rules'
    // stream.
    for (uint32_t v : RulesDraws(4)) mixed.push_back(v);
    EXPECT_EQ(mixed, plain);
}

// The effects' stream follows the seed (and a replay's set state), so that a run shows the
// same effects again, but is not the rules' stream itself.
TEST(RandomTest, TheEffectsStreamIsSeededWithTheRulesOneAndApartFromIt) {
    Random::InitState(7);
    const std::vector<uint32_t> seven = Draws(Random::Effects(), 6);
    const std::vector<uint32_t> rules = RulesDraws(6);
    Random::InitState(7);
    EXPECT_EQ(Draws(Random::Effects(), 6), seven);
    // The same seed must not give both streams the same numbers, or effects would mirror the
    // rules' draws.
    EXPECT_NE(seven, rules);
    Random::InitState(8);
    EXPECT_NE(Draws(Random::Effects(), 6), seven);
    const std::array<uint32_t, 4> state = {1, 2, 3, 4};
    ASSERT_TRUE(Random::SetState(state));
    const std::vector<uint32_t> fromState = Draws(Random::Effects(), 6);
    // Moves both streams elsewhere first, so that equal draws afterwards can come from SetState
    // alone.
    Random::InitState(7);
    ASSERT_TRUE(Random::SetState(state));
    EXPECT_EQ(Draws(Random::Effects(), 6), fromState);
    // Six effect draws have been made since the state was set, and the rules' state is still
    // exactly the one given.
    EXPECT_EQ(Random::GetState(), state);
}

TEST(RandomTest, WholeNumberDrawsExcludeTheUpperEndAndSeedsReplay) {
    Random::InitState(7);
    std::vector<int> first;
    bool sawLow = false, sawHigh = false;
    for (int i = 0; i < 2000; ++i) {
        // Gives 3, 4 or 5. The flags make sure that both ends really turn up, as a range that is
        // too narrow would pass the bounds alone.
        int v = Random::Range(3, 6);
        ASSERT_GE(v, 3);
        ASSERT_LT(v, 6);
        sawLow |= v == 3;
        sawHigh |= v == 5;
        if (i < 10) first.push_back(v);
    }
    EXPECT_TRUE(sawLow && sawHigh);
    Random::InitState(7);
    // The same seed must repeat the first ten values.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(Random::Range(3, 6), first[static_cast<size_t>(i)]);
    for (int i = 0; i < 1000; ++i) {
        float f = Random::Range(0.1f, 0.3f);
        ASSERT_GE(f, 0.1f);
        // For fractions the upper end is allowed, unlike for whole numbers.
        ASSERT_LE(f, 0.3f);
    }
}

}  // namespace
