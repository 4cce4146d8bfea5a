#pragma once
#include <cstddef>
#include <functional>

#include "engine/core/Weak.h"

namespace eng {

class GameObject;
class Transform;
class Routine;

struct RepeatingCall;

// Cancels a repeating call; an empty or finished handle does nothing.
class InvokeHandle {
public:
    InvokeHandle() = default;
    explicit InvokeHandle(std::weak_ptr<RepeatingCall> call) : call_(std::move(call)) {}
    void Cancel();
    bool IsActive() const;

private:
    std::weak_ptr<RepeatingCall> call_;
};

// Behaviour attached to a scene object. Lifecycle, in order:
//   Awake      once, when the object (and its template or scene) has been built and is active;
//   Start      once, before the first Update; objects made during a frame start next frame;
//   Update     every frame while the object is active in the hierarchy and the component enabled;
//   OnApplicationPause(true/false) when the application goes to the background / comes back;
//   OnDestroy  when the object is freed at the end of the frame in which it was destroyed.
class Component {
public:
    virtual ~Component() = default;
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    virtual void Awake() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnDestroy() {}

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    bool enabled = true;
    bool IsActiveAndEnabled() const;

    // Starts a routine owned by this component; it runs until its first wait at once.
    void StartCoroutine(Routine routine);
    void StopAllCoroutines();

    // Calls fn after `first` seconds and then every `period` seconds (scaled time) while
    // this component lives; period <= 0 calls once.
    InvokeHandle InvokeRepeating(std::function<void()> fn, float first, float period);
    InvokeHandle Invoke(std::function<void()> fn, float delay) {
        return InvokeRepeating(std::move(fn), delay, 0);
    }
    void CancelInvoke();

    template <class T = Component>
    Weak<T> WeakSelf() {
        return Weak<T>(static_cast<T*>(this), Life());
    }
    const std::weak_ptr<void>& Life() const;

    // What the renderer collects from a component, told by the drawable kinds themselves:
    // the collector walks every component each frame and needs no type look-up.
    enum class Drawable : unsigned char { None, Sprite, Text, Mask };
    Drawable drawable() const { return drawable_; }
    // What the UI's walk over the canvases (drawing and hit tests, every frame) looks for,
    // told the same way. A class derived from one of these keeps its base's part.
    enum class UiPart : unsigned char { None, Canvas, Layout, FullScreen, Graphic, Clip, Field };
    UiPart uiPart() const { return uiPart_; }

protected:
    explicit Component(Drawable kind) : drawable_(kind) {}
    explicit Component(UiPart part) : uiPart_(part) {}

private:
    friend class GameObject;
    friend class World;
    GameObject* gameObject_ = nullptr;
    bool awoken_ = false;
    bool started_ = false;
    // The class has an Update of its own; the world steps only such components each frame.
    bool steps_ = false;
    long createdFrame_ = 0;
    // Where it sits among its object's components: with the object's serial, the order of the
    // world's per-frame walks.
    size_t index_ = 0;
    Drawable drawable_ = Drawable::None;
    UiPart uiPart_ = UiPart::None;
};

}  // namespace eng
