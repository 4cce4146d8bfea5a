#pragma once
#include <functional>

#include "engine/core/Math.h"
#include "engine/core/Weak.h"

namespace eng {
class Camera;
class Transform;
}  // namespace eng

class Block;

// Play with a finger (the mouse is touch 0): a press on a tray piece takes it up, moving drags it
// over the board, and the release hands it to the controller, which drops it where it fits or
// sends it back; a press on the settings button opens the settings. A press that begins over
// the UI is the UI's. Knows the controller only through the Table it is handed.
class TouchPlay {
public:
    struct Table {
        std::function<void()> takeBoard;      // before a piece is taken up: the keys let go
        std::function<void()> pickedUp;       // a piece is held now
        std::function<void(Block&)> release;  // the finger let the piece go
    };
    bool isBlockTouched = false;
    eng::Weak<Block> blockTouched;

    void Connect(Table table) { table_ = std::move(table); }
    // This frame's touch 0, seen through `camera`.
    void Step(eng::Camera& camera);
    // No finger is down.
    void Lifted() { isBlockTouched = false; }
    // The held piece goes back to its slot without a release (the window went to the background).
    void PutBack();

private:
    void PickUp(Block& block, eng::Vector2 world);
    void Release();
    static void PressSettingButton(eng::Transform& button);
    Table table_;
};
