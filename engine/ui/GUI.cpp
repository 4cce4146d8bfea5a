/*
 * Builds an immediate-mode overlay as a list of draw items that is rebuilt on each pass. RunFrame
 * clears the list, samples the first touch and calls OnGUI on the enabled behaviours; their
 * Window, Label and Box calls append items, so call order is drawing order. One function-local
 * State carries the items, window rectangles, pointer and drag between those calls. A drag is
 * claimed by DragWindow in one pass and moves the rectangle inside Window in later ones, so a
 * caller has to pass the returned rectangle back in next time.
 */
#include "engine/ui/GUI.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/render/Draw2D.h"

namespace eng {

Color GUI::color = Color::White();

namespace {

struct State {
    std::vector<DrawItem> items;
    std::vector<GUIRect> windows;
    // Id of the window being dragged, or -1 for none, so window ids need to be zero or above.
    int dragging = -1;
    bool began = false;
    Vector2 pointer, last;
    Vector2 delta;
    bool inWindow = false;
    int windowId = -1;
    GUIRect window;
};

State& S() {
    static State s;
    return s;
}

// The y-up local space of text layout, mapped onto top-left screen pixels.
const Affine2D kFlip{1, 0, 0, -1, 0, 0};

Color Tint(Color c) {
    return {c.r * GUI::color.r, c.g * GUI::color.g, c.b * GUI::color.b, c.a * GUI::color.a};
}

// Inside a window function, positions count from the window's top-left corner: (0, 2) in a window
// at (100, 50) becomes (100, 52).
GUIRect ToScreen(GUIRect r) {
    if (S().inWindow) {
        r.x += S().window.x;
        r.y += S().window.y;
    }
    return r;
}

void ClipToWindow(DrawItem& it) {
    if (!S().inWindow) return;
    const GUIRect& w = S().window;
    it.SetClip(static_cast<int>(w.x), static_cast<int>(w.y), static_cast<int>(w.width),
               static_cast<int>(w.height));
}

void Fill(GUIRect r, Color c) {
    if (c.a <= 0) return;
    DrawItem it;
    it.kind = DrawKind::Solid;
    it.color = Tint(c);
    it.SetRect(r.x, r.y, r.width, r.height);
    ClipToWindow(it);
    S().items.push_back(it);
}

}  // namespace

GUISkin& GUI::skin() {
    static GUISkin s = [] {
        GUISkin k;
        k.label.textColor = {0.9f, 0.9f, 0.9f, 1};
        k.window.background = {0.22f, 0.22f, 0.24f, 0.85f};
        k.window.alignment = TextAnchor::UpperCenter;
        k.box.background = {0.1f, 0.1f, 0.1f, 0.6f};
        k.box.alignment = TextAnchor::MiddleCenter;
        return k;
    }();
    return s;
}

GUIRect GUI::Window(int id, GUIRect rect, const WindowFunction& func, const std::string& title) {
    State& s = S();
    if (s.dragging == id) {
        rect.x += s.delta.x;
        rect.y += s.delta.y;
    }
    Fill(rect, skin().window.background);
    s.windows.push_back(rect);
    // Saved and put back around func, so that after a nested Window call the outer window's
    // origin, clip and id apply again.
    bool outer = s.inWindow;
    GUIRect outerRect = s.window;
    int outerId = s.windowId;
    s.inWindow = true;
    s.window = rect;
    s.windowId = id;
    if (!title.empty()) Label({0, 2, rect.width, 16}, title, skin().window);
    if (func) func(id);
    s.inWindow = outer;
    s.window = outerRect;
    s.windowId = outerId;
    return rect;
}

void GUI::Label(GUIRect rect, const std::string& text) {
    Label(rect, text, skin().label);
}

void GUI::Label(GUIRect rect, const std::string& text, const GUIStyle& style) {
    GUIRect r = ToScreen(rect);
    // Filled before the empty-text check, so a box without text still shows its background.
    Fill(r, style.background);
    if (text.empty()) return;
    TextParams p;
    p.text = text;
    p.fontSize = static_cast<float>(style.fontSize);
    p.bold = style.bold;
    p.color = Tint(style.textColor);
    p.align = HorizontalOf(style.alignment);
    p.valign = VerticalOf(style.alignment);
    DrawItem clip;
    ClipToWindow(clip);
    // kFlip negates y, so the rectangle goes in with negated rows: y 10 and height 20 span -30 to
    // -10 here and map back to 10 to 30 on screen.
    EmitText(S().items, p, kFlip, r.x, -(r.y + r.height), r.x + r.width, -r.y, &clip);
}

void GUI::Box(GUIRect rect, const std::string& text) {
    GUIStyle st = skin().box;
    Label(rect, text, st);
}

void GUI::DragWindow(GUIRect area) {
    State& s = S();
    // A drag can start only in the pass that sees the press, and the first window to claim it
    // keeps it.
    if (!s.inWindow || !s.began || s.dragging >= 0) return;
    Vector2 local{s.pointer.x - s.window.x, s.pointer.y - s.window.y};
    GUIRect whole{0, 0, s.window.width, s.window.height};
    if (area.Contains(local) && whole.Contains(local)) s.dragging = s.windowId;
}

void GUI::RunFrame() {
    State& s = S();
    s.items.clear();
    s.windows.clear();
    color = Color::White();
    s.began = false;
    s.delta = {0, 0};
    bool released = false;
    if (Input::touchCount() > 0) {
        Touch t = Input::GetTouch(0);
        s.pointer = {t.position.x, static_cast<float>(Screen::height) - t.position.y};
        if (t.phase == TouchPhase::Began) {
            s.began = true;
            s.dragging = -1;
        } else {
            // Left at zero on a press, because last still holds the previous touch's position and
            // the window would jump.
            s.delta = s.pointer - s.last;
        }
        released = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        // A second pass in the same frame then finds a zero delta and doesn't move the window
        // twice.
        s.last = s.pointer;
    } else {
        s.dragging = -1;
    }
    for (GUIBehaviour* g : World::FindObjectsOfType<GUIBehaviour>())
        if (g->enabled) g->OnGUI();
    s.inWindow = false;
    // Cleared after the OnGUI calls, so the touch's final movement still reaches the dragged
    // window.
    if (released) s.dragging = -1;
    color = Color::White();
}

const std::vector<DrawItem>& GUI::Commands() {
    return S().items;
}

void GUI::AppendCommands(std::vector<DrawItem>& out, int, int) {
    out.insert(out.end(), S().items.begin(), S().items.end());
}

bool GUI::IsPointerOverWindow(Vector2 p) {
    Vector2 top{p.x, static_cast<float>(Screen::height) - p.y};
    for (const GUIRect& r : S().windows)
        if (r.Contains(top)) return true;
    return false;
}

void GUI::Reset() {
    S() = State{};
    color = Color::White();
}

}  // namespace eng
