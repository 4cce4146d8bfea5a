#pragma once
#include <string>

#include "engine/core/Component.h"

// Setting "ui_trace": a line of JSON appended to the named file whenever what a player would
// see changes (scene, open dialog, game over, score, the focused control, the last spoken
// update), so that a test driving the window with real key presses can follow it. Survives
// scene changes; one per run.
class UiTrace : public eng::Component {
public:
    static void StartIfAsked();

    void Awake() override;
    void Update() override;

    std::string path;

private:
    std::string last_;
};
