/*
 * Shows the average frame rate in a small window. Update adds up one rate per frame, the FPS
 * coroutine turns the sum into text and colour at each interval, and OnGUI draws the latest
 * result. SetVisible creates the overlay on first use and afterwards switches the same object on
 * and off.
 */
#include "platform/HUDFPS.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Screen.h"

namespace {

eng::Weak<eng::GameObject>& Overlay() {
    static eng::Weak<eng::GameObject> overlay;
    return overlay;
}

}  // namespace

void HUDFPS::Awake() {
    eng::World::DontDestroyOnLoad(gameObject());
    // The first overlay keeps the slot; a later one does not replace it.
    if (!Overlay()) Overlay() = gameObject()->WeakSelf();
}

void HUDFPS::Start() {
    StartCoroutine(FPS());
}

void HUDFPS::Update() {
    // timeScale / deltaTime is the real rate; a stopped clock (deltaTime 0) has the same limit.
    float rate = 0;
    if (eng::Time::deltaTime > 0)
        rate = eng::Time::timeScale / eng::Time::deltaTime;
    else if (eng::Time::unscaledDeltaTime > 0)
        rate = 1 / eng::Time::unscaledDeltaTime;
    accum += rate;
    ++frames;
}

eng::Routine HUDFPS::FPS() {
    while (true) {
        // The mean of the per-frame rates: 60 and 30 give 45. An interval without frames gives 0.
        float fps = frames > 0 ? accum / static_cast<float>(frames) : 0;
        char text[64];
        std::snprintf(text, sizeof text, "%.*f", std::clamp(nbDecimal, 0, 10), static_cast<double>(fps));
        sFPS = text;
        color = fps >= 30 ? eng::Color(0, 1, 0, 1)
                          : (fps > 10 ? eng::Color(1, 0, 0, 1) : eng::Color(1, 0.92f, 0.016f, 1));
        accum = 0;
        frames = 0;
        // Waits in real time, so sampling goes on when timeScale is 0.
        co_await eng::WaitForSecondsRealtime{frequency};
    }
}

void HUDFPS::OnGUI() {
    if (!style) {
        style = eng::GUI::skin().label;
        style->textColor = eng::Color::White();
        style->alignment = eng::TextAnchor::MiddleCenter;
    }
    eng::GUI::color = updateColor ? color : eng::Color::White();
    // The returned rectangle carries any drag, so it must be stored for the next call.
    startRect = eng::GUI::Window(
        0, startRect, [this](int id) { DoMyWindow(id); }, "");
}

void HUDFPS::DoMyWindow(int) {
    eng::GUI::Label({0, 0, startRect.width, startRect.height}, sFPS + " FPS", *style);
    if (allowDrag)
        eng::GUI::DragWindow(
            {0, 0, static_cast<float>(eng::Screen::width), static_cast<float>(eng::Screen::height)});
}

void HUDFPS::SetVisible(bool visible) {
    eng::GameObject* go = Overlay().Get();
    // Hiding an overlay that was never made creates nothing.
    if (!go && visible) {
        go = eng::World::Create("HUDFPS");
        go->AddComponent<HUDFPS>();
        Overlay() = go->WeakSelf();
    }
    if (go) go->SetActive(visible);
}

bool HUDFPS::IsVisible() {
    eng::GameObject* go = Overlay().Get();
    return go && go->activeInHierarchy() && !go->IsDestroyed();
}
