#pragma once
#include <optional>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/ui/GUI.h"

// Developer overlay: a small draggable window with the average frame rate, refreshed every
// `frequency` seconds, green at 30 and above, yellow at 10 and below, red between. It
// survives scene changes.
class HUDFPS : public eng::GUIBehaviour {
public:
    eng::GUIRect startRect{10, 10, 75, 50};
    bool updateColor = true;
    bool allowDrag = true;
    float frequency = 0.5f;
    int nbDecimal = 1;
    float accum = 0;
    int frames = 0;
    eng::Color color = eng::Color::White();
    std::string sFPS;
    std::optional<eng::GUIStyle> style;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnGUI() override;
    void DoMyWindow(int windowId);

    // Shows the overlay (making its object on first use) or hides it.
    static void SetVisible(bool visible);
    static bool IsVisible();

private:
    eng::Routine FPS();
};
