#pragma once
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/Input.h"

namespace eng {

// Runs the world without a window: the clock moves only when told, touches and keys are
// injected for the next frame. Constructing one resets the world.
class HeadlessHost {
public:
    explicit HeadlessHost(uint64_t seed = 1, int width = 540, int height = 960);
    ~HeadlessHost();

    void LoadScene(const std::string& name);
    // One frame of the given length, with whatever input was queued for it.
    void Frame(float seconds = 1.0f / 60.0f);
    // Frames at 60 per second until `seconds` have passed.
    void RunFor(float seconds, float frameSeconds = 1.0f / 60.0f);

    void QueueTouch(TouchPhase phase, Vector2 screenPos, int finger = 0);
    // A touch at a world point, converted through the main camera.
    void QueueTouchWorld(TouchPhase phase, Vector3 worldPos, int finger = 0);
    // The mouse at a screen point with its wheel turned by `amount` (positive: upwards).
    void QueueScroll(Vector2 screenPos, float amount);
    void QueueKey(KeyCode key);
    // A press on a stand-in game controller (one is connected from the first press on).
    void QueueButton(PadButton button);
    void QueueText(const std::u32string& text);

    Vector2 WorldToScreen(Vector3 world) const;

private:
    std::vector<Touch> touches_;
    std::vector<KeyCode> keys_;
    std::vector<PadButton> buttons_;
    int padCount_ = 0;
    std::vector<char32_t> typed_;
    Vector2 pointer_;
    float scroll_ = 0;
};

}  // namespace eng
