#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/input/TextInput.h"
#include "engine/render/DrawList.h"

namespace eng {

class GameObject;
class Transform;
class Image;
class InputField;
class PointerHandler;
class RectTransform;

// Marks an object whose rectangle is the whole canvas whatever its parents do (a shade
// under a dialog that pops by scale stays still and covers the screen).
class Text;

class FullScreenRect : public Component {
public:
    FullScreenRect() : Component(UiPart::FullScreen) {}
};

// The UI's pointer handling and draw collection.
//
// Pointer: the first touch of each frame is hit-tested against the canvases, topmost
// first; the nearest PointerHandler above the hit graphic is pressed; release over the
// same handler clicks it. Game code that reads touches itself asks IsPointerOverUI() and
// leaves such touches alone: it is true while the touch is over a raycast target or an
// immediate-mode window, and for the whole of a press that began over a raycast target
// (its release frame included). Ask it when a touch begins to decide who owns the press.
class UI {
public:
    // Runs once per frame (later calls in the same frame do nothing); canvases call it.
    static void ProcessFrame();
    // A frame in which the world does not step (a replay held): its input reaches the
    // canvases all the same, although no frame is counted.
    static void ProcessHeldFrame();
    static bool IsPointerOverUI(int fingerId = -1);
    // The topmost object with a raycast target under a screen point (pixels, bottom-left).
    static GameObject* RaycastAt(Vector2 screen);
    // The handler a press there would press, when it takes presses.
    static PointerHandler* HandlerAt(Vector2 screen);

    // Appends every canvas's items, in canvas order, for a w x h target.
    static void CollectOverlay(std::vector<DrawItem>& out, int w, int h);

    // The object's RectTransform, added when missing.
    static RectTransform* RectOf(GameObject* go);
    // A UI object with a RectTransform under `parent`.
    static GameObject* CreateObject(const std::string& name, Transform* parent);
    // A full-screen solid image that dims what lies under it and takes the pointer.
    static Image* CreateShade(Transform* parent, Color color = {0, 0, 0, 0.6f},
                              const std::string& name = "Shade");

    // Where an object's rectangle lies on the screen (pixels, origin bottom-left); empty when
    // it is not on an active canvas.
    static ScreenRect ScreenRectOf(const GameObject* go);

    // Every text drawn now, with its rectangle and the block its glyphs fill, on the screen
    // (pixels, origin top-left), in no set order: for checking layouts at every text size.
    struct TextBlock {
        const Text* text = nullptr;
        ScreenRect box, block;
    };
    static std::vector<TextBlock> TextBlocks();

    static InputField* FocusedInputField();
    static void SetFocusedInputField(InputField* field);

    // Pixels a press must move before a drag handler takes it.
    static float dragThreshold;
    // Forgets the pointer and focus state (tests).
    static void Reset();
};

}  // namespace eng
