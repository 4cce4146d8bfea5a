#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"

namespace eng {

class GameObject;
class Selectable;
struct Sprite;
struct UIPlacement;

// Moves a focus over the UI's selectables with the bound actions (eng::Controls): the arrows
// go to the nearest one that way, Next and Previous go round them in reading order, Confirm
// or Place press the focused one as a tap would (a slider's Left and Right move its value, a
// text field starts editing). Reachable is what a tap at its centre would press, so a dialog
// and its shade keep the focus on the dialog. Nothing is focused until a navigation key is
// pressed; the focused one is drawn with a halo of its own shape.
class FocusNavigator {
public:
    // Runs once per frame from UI::ProcessFrame.
    static void Step();
    static Selectable* Focused();
    static void SetFocus(Selectable* s);
    // In reading order: top row first, left to right.
    static std::vector<Selectable*> Reachable();
    // Off while the game itself answers the arrows (the board in play); the focus is dropped.
    static bool enabled;
    static Color markColor;
    // When set, the mark is this picture (sliced with markBorder canvas units at each side)
    // around the focused rectangle, instead of a halo of the object's own pictures.
    static const Sprite* markSprite;
    static float markBorder;
    // Canvas units the halo stands out around the focused rectangle.
    static float markMargin;
    // A slider's step per Left or Right, in its own units.
    static int sliderStep;

    // The halo of the focused object, drawn under its own graphics (UI's draw walk calls it).
    static bool IsFocusedObject(const GameObject* go);
    static void EmitMark(std::vector<DrawItem>& out, const GameObject* go, const UIPlacement& p);
    static void Reset();
};

}  // namespace eng
