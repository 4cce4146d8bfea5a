/*
 * Holds the whole scene in one static State and drives it frame by frame. Components enter through
 * OnComponentAttached or OnActivated, get Awake through Wake, then sit in a sorted list until
 * RunComponents gives them Start and, from then on, Update. Destruction has two stages: Destroy
 * only marks an object and its children, and FreeMarked later calls OnDestroy, clears the
 * component lists and releases the memory. Callbacks may create, destroy or load at any point, so
 * the loops here walk by index, by a fixed count or over a list taken out beforehand.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenRunner.h"

namespace eng {

namespace {

// A started routine that has not been swept yet. The owner pointer is only compared, in
// StopRoutines; whether the owner still lives is asked of life.
struct RoutineEntry {
    std::weak_ptr<void> life;
    const Component* owner;
    Routine::Handle handle;
    bool stopped = false;
};

struct State {
    std::vector<std::unique_ptr<GameObject>> objects;
    std::map<std::string, World::Builder> scenes;
    std::map<std::string, World::Factory> prefabs;
    std::string activeScene;
    std::string pendingScene;
    bool hasPendingScene = false;
    int buildDepth = 0;
    // Weak, because a component may be freed before the outermost EndBuild reaches it.
    std::vector<Weak<Component>> pendingAwake;
    std::vector<RoutineEntry> routines;
    std::vector<std::shared_ptr<RepeatingCall>> repeating;
    bool anyDestroyed = false;
    // Marked for destruction since the last flush (an object may be in twice).
    std::vector<GameObject*> marked;
    // The components the frame walks: those awoken and not started yet, and those whose class
    // has an Update. Each in the order of a walk over every object and its components, so that
    // skipping the rest changes no call's order. A freed component's entry is left null and
    // the gaps are closed at the next walk.
    std::vector<Component*> unstarted;
    std::vector<Component*> stepping;
    // While the lists are walked no entry may move under the walk: what joins then waits in
    // these until the walk is over (a component attached during a frame waits for the next
    // anyway), except one awoken ahead of the start walk's cursor, which a walk over every
    // object would still start this frame.
    enum class Walk { None, Starts, Updates } walk = Walk::None;
    const Component* cursor = nullptr;
    std::vector<Component*> lateStarts;
    std::vector<Component*> lateSteps;
    // An entry was left null since the lists' gaps were last closed.
    bool gaps = false;
};

// Built on first use, so scenes and prefabs can be registered from static initialisers in other
// sources.
State& S() {
    static State state;
    return state;
}

// The wait is cleared before the resume; clearing it afterwards would erase a wait recorded while
// the routine ran.
bool ResumeRoutine(RoutineEntry& e) {
    // Returns true when the routine has finished.
    e.handle.promise().wait = Routine::Wait::None;
    e.handle.resume();
    return e.handle.done();
}

}  // namespace

// Orders by the object's creation serial, then by the place within the object: component 2 of
// object 5 comes before component 0 of object 6.
bool World::WalkedBefore(const Component* a, const Component* b) {
    const unsigned long long sa = a->gameObject()->serial_, sb = b->gameObject()->serial_;
    return sa != sb ? sa < sb : a->index_ < b->index_;
}

// Searches from the back and steps over null entries, which have no place of their own. Inserting
// serial 5 into 3, null, 7 gives 3, 5, null, 7.
void World::InsertInWalkOrder(std::vector<Component*>& list, Component* c) {
    // Mostly the newest object's component: the search ends at the back.
    auto at = list.end();
    while (at != list.begin() && (*(at - 1) == nullptr || WalkedBefore(c, *(at - 1)))) --at;
    list.insert(at, c);
}

// Must run before the objects are freed, since it asks each component's object. Entries are nulled
// and not erased, so a walk in progress keeps its positions.
void World::DropFreed(std::vector<Component*>& list) {
    for (Component*& c : list)
        if (c && c->gameObject()->IsDestroyed()) {
            c = nullptr;
            S().gaps = true;
        }
}

void World::CloseGaps(std::vector<Component*>& list) {
    list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
}

// With the start walk on object 5, a component of object 8 is inserted ahead of it at once, while
// one of object 3 goes to lateStarts, because inserting behind the cursor would shift the entries
// under the index.
void World::AwaitStart(Component* c) {
    State& s = S();
    if (s.walk == State::Walk::None ||
        (s.walk == State::Walk::Starts && s.cursor && WalkedBefore(s.cursor, c)))
        InsertInWalkOrder(s.unstarted, c);
    else
        s.lateStarts.push_back(c);
}

// The flag is set before Awake runs, so an Awake that activates objects or ends a build cannot
// wake the same component twice.
void World::Wake(Component* c) {
    c->awoken_ = true;
    AwaitStart(c);
    c->Awake();
}

// The World keeps ownership; the returned pointer is good until the object is freed.
GameObject* World::Create(const std::string& name, Transform* parent) {
    auto go = std::make_unique<GameObject>(name);
    GameObject* raw = go.get();
    S().objects.push_back(std::move(go));
    if (parent) raw->transform()->SetParent(parent, false);
    return raw;
}

// Does nothing for null or an object already marked. A delay is counted in scaled time.
void World::Destroy(GameObject* go, float delaySeconds) {
    if (!go || go->destroyed_) return;
    if (delaySeconds > 0) {
        Weak<GameObject> target = go->WeakSelf();
        // A period of 0 makes this a single call, and the object's own life as owner drops it if
        // the object is freed sooner.
        AddRepeating(
            go->Life(), nullptr,
            [target] {
                if (target) World::Destroy(target.Get());
            },
            delaySeconds, 0, false);
        return;
    }
    std::vector<GameObject*> stack{go};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        if (!g->destroyed_) S().marked.push_back(g);
        g->destroyed_ = true;
        // Children of an already marked object are visited too, which catches one attached after
        // the marking.
        for (Transform* child : g->transform()->children()) stack.push_back(child->gameObject());
    }
    S().anyDestroyed = true;
    ++Transform::changeCounter;
}

// The flag goes on the root because LoadSceneNow looks only there; asking for a child therefore
// keeps its whole tree.
void World::DontDestroyOnLoad(GameObject* go) {
    if (!go) return;
    Transform* root = go->transform();
    while (root->parent()) root = root->parent();
    root->gameObject()->persistent_ = true;
}

// OnDestroy for everything first, so a component may still look at its neighbours. The calls
// go in passes in creation order; an OnDestroy may destroy other objects: a newer one is called
// later in the same pass, an older one in the next, until every marked object has had its call.
void World::NotifyMarked() {
    // A reference, since OnDestroy may append to the list. The search below is finished before
    // each call, so that growth cannot upset it. With 4 and 9 marked, if 9 marks 6, no serial
    // above 9 is left, the place returns to 0 and 6 gets its call.
    const auto& marked = S().marked;
    // Serials have to be above 0, or an object would count as older in every pass and the loop
    // would not end.
    unsigned long long at = 0;  // the pass's place, as a creation serial
    for (;;) {
        GameObject* next = nullptr;
        bool older = false;
        for (GameObject* g : marked) {
            if (g->destroyNotified_) continue;
            if (g->serial_ <= at)
                older = true;
            else if (!next || g->serial_ < next->serial_)
                next = g;
        }
        if (!next) {
            if (!older) return;
            at = 0;
            continue;
        }
        at = next->serial_;
        next->destroyNotified_ = true;
        // The size is read again each time, as an OnDestroy may add a component.
        for (size_t k = 0; k < next->components_.size(); ++k) next->components_[k]->OnDestroy();
    }
}

void World::FreeMarked() {
    NotifyMarked();
    DropFreed(S().unstarted);
    DropFreed(S().stepping);
    DropFreed(S().lateStarts);
    DropFreed(S().lateSteps);
    S().marked.clear();
    auto& objs = S().objects;
    std::vector<std::unique_ptr<GameObject>> dying;
    // Survivors are moved down in place, which keeps creation order for Find. Until the first
    // dying object a pointer is moved onto itself, which unique_ptr allows.
    size_t kept = 0;
    for (auto& o : objs) {
        if (o->IsDestroyed())
            dying.push_back(std::move(o));
        else
            objs[kept++] = std::move(o);
    }
    objs.resize(kept);
    // Children before parents so that no transform points at a freed parent.
    std::sort(dying.begin(), dying.end(), [](const auto& a, const auto& b) {
        // A root has depth 0 and its grandchild 2, so the grandchild is freed first. Depths are
        // taken while the whole tree is still linked.
        auto depth = [](const GameObject* g) {
            int d = 0;
            for (const Transform* t = g->transform()->parent(); t; t = t->parent()) ++d;
            return d;
        };
        return depth(a.get()) > depth(b.get());
    });
    for (auto& d : dying) {
        d->transform()->SetParent(nullptr, false);
        d.reset();
    }
}

void World::RegisterScene(const std::string& name, Builder builder) {
    S().scenes[name] = std::move(builder);
}

bool World::HasScene(const std::string& name) {
    return S().scenes.count(name) != 0;
}

// Only notes the request: the last one in a frame wins, and an unknown name shows up when the load
// is carried out.
void World::LoadScene(const std::string& name) {
    S().pendingScene = name;
    S().hasPendingScene = true;
}

void World::LoadSceneNow(const std::string& name) {
    auto it = S().scenes.find(name);
    // Checked before anything is destroyed, so an unknown name leaves the current scene running.
    if (it == S().scenes.end()) {
        Log::Error("scene not found: " + name);
        return;
    }
    for (auto& o : S().objects) {
        const Transform* root = o->transform();
        while (root->parent()) root = root->parent();
        if (!root->gameObject()->IsPersistent()) Destroy(o.get());
    }
    // The old scene is freed before the builder runs, so its OnDestroy calls see neither the new
    // objects nor the new scene name.
    if (S().anyDestroyed) {
        FreeMarked();
        S().anyDestroyed = false;
    }
    S().activeScene = name;
    // A copy, because the builder may register the same name again and so replace the function
    // being run.
    Builder builder = it->second;
    BeginBuild();
    builder();
    EndBuild();
}

const std::string& World::ActiveSceneName() {
    return S().activeScene;
}

void World::RegisterPrefab(const std::string& name, Factory factory) {
    S().prefabs[name] = std::move(factory);
}

bool World::HasPrefab(const std::string& name) {
    return S().prefabs.count(name) != 0;
}

// The name and parent are set inside the build bracket, so Awake already sees both.
GameObject* World::Instantiate(const std::string& prefab, Transform* parent, bool worldPositionStays) {
    auto it = S().prefabs.find(prefab);
    if (it == S().prefabs.end()) {
        Log::Error("template not found: " + prefab);
        return nullptr;
    }
    Factory factory = it->second;
    BeginBuild();
    GameObject* go = factory();
    if (go) {
        go->name = prefab;
        if (parent) go->transform()->SetParent(parent, worldPositionStays);
    }
    EndBuild();
    return go;
}

void World::BeginBuild() {
    ++S().buildDepth;
}

// Builds nest: a scene builder at depth 1 that instantiates a prefab goes to 2 and back to 1, and
// nothing wakes until the scene itself ends.
void World::EndBuild() {
    if (--S().buildDepth > 0) return;
    S().buildDepth = 0;
    // Taken out first, since an Awake may run a build of its own that fills and empties the list
    // again.
    auto pending = std::move(S().pendingAwake);
    S().pendingAwake.clear();
    for (auto& w : pending) {
        Component* c = w.Get();
        // The list may name a component twice, hence the awoken_ test. An inactive one is passed
        // over here and gets its Awake through OnActivated.
        if (!c || c->awoken_ || !c->gameObject()->activeInHierarchy()) continue;
        Wake(c);
    }
}

// A component with an Update joins the stepping list even before Awake; RunComponents skips it
// until it has started.
void World::OnComponentAttached(Component* c) {
    if (c->steps_) {
        if (S().walk == State::Walk::None)
            InsertInWalkOrder(S().stepping, c);
        else
            S().lateSteps.push_back(c);
    }
    if (S().buildDepth > 0) {
        S().pendingAwake.push_back(c->WeakSelf());
        return;
    }
    if (c->gameObject()->activeInHierarchy()) Wake(c);
}

void World::OnActivated(GameObject* go) {
    if (S().buildDepth > 0) {
        for (auto* c : go->GetComponentsInChildren<Component>(false))
            S().pendingAwake.push_back(c->WeakSelf());
        return;
    }
    for (auto* c : go->GetComponentsInChildren<Component>(false)) {
        // Tested for each component, because an Awake earlier in this loop may have woken or
        // deactivated a later one.
        if (c->awoken_ || !c->gameObject()->activeInHierarchy()) continue;
        Wake(c);
    }
}

// Runs the routine up to its first wait within this call; one that finishes there is destroyed and
// not listed.
void World::AddRoutine(Component* owner, Routine::Handle h) {
    if (!h) return;
    RoutineEntry e{owner->Life(), owner, h};
    if (ResumeRoutine(e)) {
        h.destroy();
        return;
    }
    S().routines.push_back(e);
}

// Only flags the entries: the caller may be one of these routines, and a running coroutine must
// not be destroyed. StepRoutines releases them.
void World::StopRoutines(const Component* owner) {
    for (auto& e : S().routines)
        if (e.owner == owner) e.stopped = true;
}

// The first call is due after first seconds and later ones every period seconds; a period of 0 or
// less means one call. The key is only compared, by CancelRepeating.
std::shared_ptr<RepeatingCall> World::AddRepeating(std::weak_ptr<void> owner, const void* key,
                                                   std::function<void()> fn, float first, float period,
                                                   bool unscaled) {
    auto call = std::make_shared<RepeatingCall>();
    call->owner = std::move(owner);
    call->key = key;
    call->fn = std::move(fn);
    call->remaining = first;
    call->period = period;
    call->unscaled = unscaled;
    S().repeating.push_back(call);
    return call;
}

void World::CancelRepeating(const void* key) {
    for (auto& c : S().repeating)
        if (c->key == key) c->cancelled = true;
}

// A component created in frame 10 fails 10 < 10 and is first eligible in frame 11.
bool World::Eligible(const Component* c, long frame) {
    const GameObject* go = c->gameObject();
    return c->enabled && c->awoken_ && c->createdFrame_ < frame && !go->IsDestroyed() &&
           go->activeInHierarchy();
}

void World::RunComponents(long frame) {
    State& s = S();
    // Gaps are closed only here, before either walk depends on positions.
    if (s.gaps) {
        CloseGaps(s.unstarted);
        CloseGaps(s.stepping);
        s.gaps = false;
    }
    // Starts first, so that every Update of a frame sees started neighbours.
    s.walk = State::Walk::Starts;
    bool anyStarted = false;
    // The size is read again each round because AwaitStart may insert entries ahead of i.
    for (size_t i = 0; i < s.unstarted.size(); ++i) {
        Component* c = s.unstarted[i];
        if (!c || c->started_ || !Eligible(c, frame)) continue;
        s.cursor = c;
        c->started_ = true;
        anyStarted = true;
        c->Start();
    }
    // Entries that were not eligible, such as disabled components, stay for a later frame.
    if (anyStarted)
        s.unstarted.erase(std::remove_if(s.unstarted.begin(), s.unstarted.end(),
                                         [](const Component* c) { return !c || c->started_; }),
                          s.unstarted.end());
    s.walk = State::Walk::Updates;
    // Iterating directly works because additions go to lateSteps during this walk and freed
    // entries are nulled in place.
    for (Component* c : s.stepping)
        if (c && c->started_ && Eligible(c, frame)) c->Update();
    s.walk = State::Walk::None;
    s.cursor = nullptr;
    if (!s.lateStarts.empty())
        for (Component* c : std::exchange(s.lateStarts, {}))
            if (c && !c->started_) InsertInWalkOrder(s.unstarted, c);
    if (!s.lateSteps.empty())
        for (Component* c : std::exchange(s.lateSteps, {}))
            if (c) InsertInWalkOrder(s.stepping, c);
}

// Runs twice a frame: first for routines waiting on the next frame or on time, then for those
// waiting on the end of the frame.
void World::StepRoutines(bool endOfFrame) {
    auto& list = S().routines;
    // Routines added by a resumed one lie beyond count and wait for a later pass.
    const size_t count = list.size();
    for (size_t i = 0; i < count && i < list.size(); ++i) {
        // A copy, as resuming may add routines and reallocate the list; the result is therefore
        // written back through list[i].
        RoutineEntry e = list[i];
        if (e.stopped || e.life.expired() || !e.handle) continue;
        auto& p = e.handle.promise();
        bool ready = false;
        if (endOfFrame) {
            ready = p.wait == Routine::Wait::EndOfFrame;
        } else if (p.wait == Routine::Wait::NextFrame) {
            ready = true;
        } else if (p.wait == Routine::Wait::Seconds || p.wait == Routine::Wait::SecondsRealtime) {
            // A wait of 0.05 s at 0.02 s a frame leaves 0.03, 0.01, then -0.01, and resumes on the
            // third frame. The small tolerance stops rounding from costing one more.
            p.remaining -= p.wait == Routine::Wait::Seconds ? Time::deltaTime : Time::unscaledDeltaTime;
            ready = p.remaining <= 1e-7;
        }
        if (!ready) continue;
        if (ResumeRoutine(e)) list[i].stopped = true;
    }
    auto dead = [](RoutineEntry& e) {
        if (!(e.stopped || e.life.expired() || e.handle.done())) return false;
        e.handle.destroy();
        return true;
    };
    // Destroying inside the predicate is sound because remove_if applies it exactly once to each
    // entry.
    list.erase(std::remove_if(list.begin(), list.end(), dead), list.end());
}

void World::StepRepeating() {
    auto& list = S().repeating;
    // Calls added by a callback start counting next frame, while those added earlier in this
    // frame, as from an Update, are counted down already.
    const size_t count = list.size();
    for (size_t i = 0; i < count && i < list.size(); ++i) {
        std::shared_ptr<RepeatingCall> call = list[i];
        if (call->cancelled || call->owner.expired()) continue;
        call->remaining -= call->unscaled ? Time::unscaledDeltaTime : Time::deltaTime;
        // A long frame may owe several calls; a cap keeps a tiny period from hanging the frame.
        for (int n = 0; n < 1000 && call->remaining <= 1e-7 && !call->cancelled && !call->owner.expired();
             ++n) {
            auto fn = call->fn;
            // Settled before the callback runs, so it can cancel its own call. With 0.1 s left, a
            // period of 0.1 and a frame of 0.25, remaining goes from -0.15 to -0.05 to 0.05: two
            // calls. Time still owed at the cap carries over.
            if (call->period > 0)
                call->remaining += call->period;
            else
                call->cancelled = true;
            fn();
        }
    }
    list.erase(std::remove_if(list.begin(), list.end(),
                              [](const auto& c) { return c->cancelled || c->owner.expired(); }),
               list.end());
}

namespace {
bool stepping = false;
}  // namespace

bool World::IsStepping() {
    return stepping;
}

void World::Step(float unscaledSeconds) {
    // Clears the flag on every way out of Step, exceptions included.
    struct Stepping {
        Stepping() { stepping = true; }
        ~Stepping() { stepping = false; }
    } mark;
    Time::Advance(unscaledSeconds);
    const long frame = Time::frameCount;
    RunComponents(frame);
    StepRoutines(false);
    StepRepeating();
    StepTweens();
    StepRoutines(true);
    if (S().anyDestroyed) {
        // Cleared first, so that marking done during the flush raises it again for the next Step.
        S().anyDestroyed = false;
        FreeMarked();
    }
    if (S().hasPendingScene) {
        // Cleared before the load, so a LoadScene from an Awake of the new scene is kept for the
        // next Step.
        S().hasPendingScene = false;
        LoadSceneNow(S().pendingScene);
    }
}

void World::SendApplicationPause(bool paused) {
    auto& objs = S().objects;
    // Objects created by a callback are not told of this pause.
    const size_t count = objs.size();
    for (size_t i = 0; i < count && i < objs.size(); ++i) {
        GameObject* go = objs[i].get();
        if (go->IsDestroyed() || !go->activeInHierarchy()) continue;
        for (size_t k = 0; k < go->components_.size(); ++k) {
            Component* c = go->components_[k].get();
            if (c->awoken_) c->OnApplicationPause(paused);
        }
    }
}

// Objects are kept in creation order, so among equal names the oldest active one is found.
GameObject* World::Find(const std::string& name) {
    for (auto& o : S().objects)
        if (!o->IsDestroyed() && o->activeInHierarchy() && o->name == name) return o.get();
    return nullptr;
}

GameObject* World::FindWithTag(const std::string& tag) {
    for (auto& o : S().objects)
        if (!o->IsDestroyed() && o->activeInHierarchy() && o->tag == tag) return o.get();
    return nullptr;
}

// A snapshot that callers can walk while creating objects; inactive and marked ones are included.
std::vector<GameObject*> World::AllObjects() {
    std::vector<GameObject*> out;
    out.reserve(S().objects.size());
    for (auto& o : S().objects) out.push_back(o.get());
    return out;
}

size_t World::ObjectCount() {
    return S().objects.size();
}

// Registered scenes and prefabs are kept. Pending work goes first, then all objects are marked
// directly, without Destroy, so that one flush takes them together.
void World::Reset() {
    for (auto& e : S().routines)
        if (e.handle) e.handle.destroy();
    S().routines.clear();
    S().repeating.clear();
    ResetTweens();
    for (auto& o : S().objects) {
        o->destroyed_ = true;
        S().marked.push_back(o.get());
    }
    FreeMarked();
    // Drops whatever an OnDestroy created during the flush.
    S().objects.clear();
    S().unstarted.clear();
    S().stepping.clear();
    S().lateStarts.clear();
    S().lateSteps.clear();
    S().walk = State::Walk::None;
    S().cursor = nullptr;
    S().pendingAwake.clear();
    S().activeScene.clear();
    S().hasPendingScene = false;
    S().anyDestroyed = false;
    S().buildDepth = 0;
}

}  // namespace eng
