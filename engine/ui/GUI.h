#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Graphic.h"

namespace eng {

// Rectangles of the immediate-mode pass: screen pixels, origin top-left, y down.
struct GUIRect {
    float x = 0, y = 0, width = 0, height = 0;
    bool Contains(Vector2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
    bool operator==(const GUIRect&) const = default;
};

struct GUIStyle {
    Color textColor = Color::White();
    TextAnchor alignment = TextAnchor::UpperLeft;
    int fontSize = 13;
    bool bold = false;
    Color background = Color::Clear();
};

struct GUISkin {
    GUIStyle label;
    GUIStyle window;
    GUIStyle box;
};

// A component that draws through the immediate-mode pass: OnGUI runs once per frame,
// after the world's step, and what it draws lies over every canvas.
class GUIBehaviour : public Component {
public:
    virtual void OnGUI() {}
};

// A small immediate-mode UI for developer overlays: windows that can be dragged with the
// pointer, labels and boxes, all tinted by GUI::color.
class GUI {
public:
    static Color color;
    static GUISkin& skin();

    using WindowFunction = std::function<void(int id)>;
    // Draws window `id` at `rect` and its contents (`func`, in window coordinates); returns
    // the rectangle after this frame's drag.
    static GUIRect Window(int id, GUIRect rect, const WindowFunction& func, const std::string& title);
    static void Label(GUIRect rect, const std::string& text);
    static void Label(GUIRect rect, const std::string& text, const GUIStyle& style);
    static void Box(GUIRect rect, const std::string& text = "");
    // Inside a window function: a press that begins in `area` (window coordinates, clipped
    // to the window) drags the window.
    static void DragWindow(GUIRect area);

    // Runs every GUIBehaviour's OnGUI with this frame's first touch. Running it again in
    // the same frame gives the same result (the renderer runs it while collecting).
    static void RunFrame();
    static const std::vector<DrawItem>& Commands();
    static void AppendCommands(std::vector<DrawItem>& out, int w, int h);
    // True when a touch lies on a window drawn in the last pass.
    static bool IsPointerOverWindow(Vector2 screenBottomLeft);
    static void Reset();
};

}  // namespace eng
