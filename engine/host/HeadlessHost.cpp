/*
 * Gathers queued input in its own lists and passes it to StepFrame one frame at a time. The world,
 * clock, random state and screen size it sets up are process-wide, so constructing a second host
 * resets what the first was running.
 */
#include "engine/host/HeadlessHost.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/host/FrameStep.h"
#include "engine/input/Camera.h"
#include "engine/input/Screen.h"
#include "engine/net/Http.h"

namespace eng {

HeadlessHost::HeadlessHost(uint64_t seed, int width, int height) {
    World::Reset();
    Http::CancelAll();
    Time::Reset();
    Input::Clear();
    Random::InitState(seed);
    Screen::SetSize(width, height);
}

HeadlessHost::~HeadlessHost() {
    World::Reset();
    Http::CancelAll();
    Input::Clear();
}

void HeadlessHost::LoadScene(const std::string& name) {
    World::LoadSceneNow(name);
}

void HeadlessHost::Frame(float seconds) {
    FrameInput input{std::move(touches_), std::move(keys_), std::move(typed_), pointer_, scroll_,
                     std::move(buttons_), padCount_};
    // A moved-from vector has no guaranteed contents, so each list is cleared before it is filled
    // again. The pointer and the controller count carry over to later frames, while the wheel
    // starts again from 0.
    buttons_.clear();
    touches_.clear();
    keys_.clear();
    typed_.clear();
    scroll_ = 0;
    StepFrame(std::move(input), seconds);
}

void HeadlessHost::RunFor(float seconds, float frameSeconds) {
    // Rounds to the nearest whole count: 0.02 s at 1/60 s is 1.2 and plays 1 frame.
    long frames = std::lround(seconds / frameSeconds);
    for (long i = 0; i < frames; ++i) Frame(frameSeconds);
}

void HeadlessHost::QueueTouch(TouchPhase phase, Vector2 screenPos, int finger) {
    touches_.push_back(Touch{finger, screenPos, phase});
}

void HeadlessHost::QueueTouchWorld(TouchPhase phase, Vector3 worldPos, int finger) {
    QueueTouch(phase, WorldToScreen(worldPos), finger);
}

void HeadlessHost::QueueScroll(Vector2 screenPos, float amount) {
    pointer_ = screenPos;
    scroll_ += amount;
}

void HeadlessHost::QueueKey(KeyCode key) {
    keys_.push_back(key);
}
void HeadlessHost::QueueButton(PadButton button) {
    buttons_.push_back(button);
    padCount_ = 1;
}

void HeadlessHost::QueueText(const std::u32string& text) {
    for (char32_t c : text) typed_.push_back(c);
}

Vector2 HeadlessHost::WorldToScreen(Vector3 world) const {
    Camera* cam = Camera::main();
    // Without a main camera, world x and y are taken as screen pixels.
    if (!cam) return {world.x, world.y};
    Vector3 s = cam->WorldToScreenPoint(world);
    return {s.x, s.y};
}

}  // namespace eng
