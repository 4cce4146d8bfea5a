#include "engine/host/FrameSteps.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/UI.h"

namespace eng {

namespace {

// A step's share of a frame that rounding may leave behind (60 steps of 1/60 s are 1 s).
constexpr double ROUNDING = 1e-6;

struct Plan {
    bool fixed = false;
    double step = 0;
    double speed = 1;
    double owed = 0;  // seconds of play not stepped yet
    long jump = 0;
    std::function<bool()> beforeStep;
};

Plan& P() {
    static Plan plan;
    return plan;
}

// The frame's fingers as the steps after its first see them: still down where they were; a
// press or a release happened once, in the first.
std::vector<Touch> HeldTouches() {
    std::vector<Touch> held;
    for (int i = 0; i < Input::touchCount(); ++i) {
        Touch t = Input::GetTouch(i);
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) continue;
        t.phase = TouchPhase::Stationary;
        held.push_back(t);
    }
    return held;
}

long StepsOwed(Plan& p, float frameSeconds) {
    if (p.jump > 0) {
        const long n = p.jump;
        p.jump = 0;
        p.owed = 0;
        return n;
    }
    const double most = FrameSteps::MAX_CATCH_UP_FRAMES * std::max(1.0, p.speed);
    p.owed += frameSeconds * p.speed;
    const long n = static_cast<long>(std::min(most, std::floor(p.owed / p.step + ROUNDING)));
    p.owed = std::max(0.0, p.owed - n * p.step);
    return n;
}

// The rules' ticks of a normal frame (SetTick).
struct Ticks {
    double tick = 0;
    double owed = 0;  // seconds not stepped yet; below zero after a tick taken early
    // Fingers that moved in frames that stepped nothing: the next tick sees them move (a
    // drag follows only moves, so the last one before a finger rests would be lost).
    std::vector<int> movedUnseen;
};

Ticks& T() {
    static Ticks t;
    return t;
}

// A slow frame (a stall, a dragged window) steps at most this many ticks; the rest is dropped
// as the hosts drop a long frame's time.
constexpr int MAX_TICKS_PER_FRAME = 15;
// Early ticks taken for input are given back; no more than this many are owed at once.
constexpr int MAX_EARLY_TICKS = 3;

void RunTicks(float frameSeconds) {
    Ticks& t = T();
    t.owed += frameSeconds;
    int n = static_cast<int>(std::floor(t.owed / t.tick + ROUNDING));
    if (n == 0 && Input::HadEdges() && t.owed > -MAX_EARLY_TICKS * t.tick) n = 1;
    n = std::min(n, MAX_TICKS_PER_FRAME);
    t.owed = std::max(t.owed - n * t.tick, -MAX_EARLY_TICKS * t.tick);
    if (t.owed > t.tick) t.owed = std::fmod(t.owed, t.tick);
    if (n == 0) {
        for (int i = 0; i < Input::touchCount(); ++i)
            if (const Touch touch = Input::GetTouch(i);
                touch.phase == TouchPhase::Moved &&
                std::find(t.movedUnseen.begin(), t.movedUnseen.end(), touch.fingerId) == t.movedUnseen.end())
                t.movedUnseen.push_back(touch.fingerId);
        return;
    }
    for (int finger : t.movedUnseen) Input::MarkMoved(finger);
    t.movedUnseen.clear();
    for (int k = 0; k < n; ++k) {
        if (k == 1) Input::SetFrameInput(HeldTouches(), {}, {});
        World::Step(static_cast<float>(t.tick));
    }
}

}  // namespace

void FrameSteps::SetTick(float seconds) {
    T() = Ticks{seconds > 0 ? seconds : 0, 0, {}};
}

void FrameSteps::SetFixed(float stepSeconds, float speed) {
    Plan& p = P();
    if (!p.fixed || p.step != stepSeconds) p.owed = 0;
    p.fixed = stepSeconds > 0;
    p.step = stepSeconds;
    p.speed = std::max(0.0f, speed);
}

void FrameSteps::Jump(long maxSteps) {
    P().jump = std::max(0L, maxSteps);
}

void FrameSteps::SetBeforeStep(std::function<bool()> hook) {
    P().beforeStep = std::move(hook);
}

void FrameSteps::Reset() {
    P() = Plan{};
}

bool FrameSteps::Fixed() {
    return P().fixed;
}

bool FrameSteps::Held() {
    return P().fixed && P().speed == 0 && P().jump == 0;
}

void FrameSteps::Run(float frameSeconds) {
    Plan& p = P();
    if (!p.fixed) {
        if (T().tick > 0)
            RunTicks(frameSeconds);
        else
            World::Step(frameSeconds);
        return;
    }
    if (Held()) {
        UI::ProcessHeldFrame();
        return;
    }
    const bool jumping = p.jump > 0;
    const long steps = StepsOwed(p, frameSeconds);
    // A frame shorter than a step still answers its input.
    if (steps == 0) UI::ProcessHeldFrame();
    const float seconds = static_cast<float>(p.step);
    // The hook is copied: a step may set another (or Reset the plan).
    const std::function<bool()> hook = p.beforeStep;
    for (long k = 0; k < steps; ++k) {
        // Held (the pause button) or back to normal steps by one of the frame's steps: the
        // game stops there.
        if (k > 0 && (!p.fixed || (!jumping && Held()))) break;
        if (hook && !hook()) break;
        if (k == 1) Input::SetFrameInput(HeldTouches(), {}, {});
        World::Step(seconds);
    }
}

}  // namespace eng
