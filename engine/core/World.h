#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

namespace eng {

struct RepeatingCall {
    std::weak_ptr<void> owner;
    const void* key = nullptr;
    std::function<void()> fn;
    double remaining = 0;
    float period = 0;
    bool unscaled = false;
    bool cancelled = false;
};

// The running application: every live scene object, the scene registry, the templates,
// and the frame step. One per process; tests reset it through the headless host.
//
// Frame order (Step): Start of new components, Update, routines, repeating calls,
// animations and delayed calls, end-of-frame routines, freeing destroyed objects,
// then a pending scene load.
class World {
public:
    static GameObject* Create(const std::string& name, Transform* parent = nullptr);
    // Deferred: the object and its children are freed at the end of the frame.
    static void Destroy(GameObject* go, float delaySeconds = 0);
    static void DontDestroyOnLoad(GameObject* go);

    using Builder = std::function<void()>;
    static void RegisterScene(const std::string& name, Builder builder);
    // Replaces the scene at the end of the frame.
    static void LoadScene(const std::string& name);
    // Replaces the scene now (start-up and tests, outside a frame).
    static void LoadSceneNow(const std::string& name);
    static const std::string& ActiveSceneName();
    static bool HasScene(const std::string& name);

    using Factory = std::function<GameObject*()>;
    static void RegisterPrefab(const std::string& name, Factory factory);
    static bool HasPrefab(const std::string& name);
    // A copy of a template; it carries the template's name. Null for an unknown name.
    static GameObject* Instantiate(const std::string& prefab, Transform* parent = nullptr,
                                   bool worldPositionStays = false);

    // While building, Awake waits until the whole object tree is made (a template or scene).
    static void BeginBuild();
    static void EndBuild();

    static void Step(float unscaledSeconds);
    // True inside Step: what happens between frames (a window's pause notice) is told apart.
    static bool IsStepping();
    static void SendApplicationPause(bool paused);

    static GameObject* Find(const std::string& name);
    static GameObject* FindWithTag(const std::string& tag);
    static std::vector<GameObject*> AllObjects();
    template <class T>
    static std::vector<T*> FindObjectsOfType() {
        std::vector<T*> out;
        for (GameObject* go : AllObjects())
            if (!go->IsDestroyed() && go->activeInHierarchy())
                for (auto& c : go->components())
                    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    static size_t ObjectCount();

    // Forgets everything, persistent objects included (tests and shutdown).
    static void Reset();

    // Internal hooks used by Component and GameObject.
    static void OnComponentAttached(Component* c);
    static void OnActivated(GameObject* go);
    static void AddRoutine(Component* owner, Routine::Handle h);
    static void StopRoutines(const Component* owner);
    static std::shared_ptr<RepeatingCall> AddRepeating(std::weak_ptr<void> owner, const void* key,
                                                       std::function<void()> fn, float first, float period,
                                                       bool unscaled);
    static void CancelRepeating(const void* key);

private:
    static bool WalkedBefore(const Component* a, const Component* b);
    static void InsertInWalkOrder(std::vector<Component*>& list, Component* c);
    static void DropFreed(std::vector<Component*>& list);
    static void CloseGaps(std::vector<Component*>& list);
    static void AwaitStart(Component* c);
    static void Wake(Component* c);
    static bool Eligible(const Component* c, long frame);
    static void RunComponents(long frame);
    static void StepRoutines(bool endOfFrame);
    static void StepRepeating();
    static void NotifyMarked();
    static void FreeMarked();
};

}  // namespace eng
