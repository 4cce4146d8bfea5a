/*
 * Lays out canvas trees for drawing, hit-testing and measuring, and turns the first touch into
 * handler callbacks. Walker does every layout pass, so what is drawn and what can be hit share the
 * same placements; it works in pixels with the origin at the top left, while touches have theirs
 * at the bottom left. ProcessFrame keeps the press, the drag and the focused field in one
 * PointerState between frames, and IsPointerOverUI reads that state to tell who owns a touch.
 */
#include "engine/ui/UI.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/GUI.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace eng {

float UI::dragThreshold = 10;

namespace {

// Hits are gathered in drawing order, so the last one in the list is the topmost. An object with
// two raycast graphics appears twice.
struct Hit {
    GameObject* go;
    UIPlacement place;
};

// The one press being followed, kept from frame to frame. Handlers are held weakly because game
// code may destroy them in between. `dragging` is only a candidate from the press on;
// `dragStarted` tells whether it has taken over.
struct PointerState {
    long frame = -1;
    bool active = false;
    int finger = 0;
    Vector2 start, last;
    Weak<PointerHandler> pressed;
    Weak<PointerHandler> dragging;
    bool dragStarted = false;
    bool pressedOverUI = false;
    long releasedFrame = -1;
    Weak<InputField> focused;
};

PointerState& P() {
    static PointerState p;
    return p;
}

using UiPart = Component::UiPart;

// The first component of `go` that is the part, as GetComponent finds it, told by the tag.
template <class T>
T* PartOf(const GameObject* go, UiPart part) {
    // The tag alone vouches for the static_cast, so a component must carry the part that matches
    // its class. Disabled components are found too.
    for (const auto& comp : go->components())
        if (comp->uiPart() == part) return static_cast<T*>(comp.get());
    return nullptr;
}

std::vector<Canvas*> RootCanvases() {
    std::vector<Canvas*> out;
    for (GameObject* go : World::AllObjects()) {
        if (go->IsDestroyed() || !go->activeInHierarchy()) continue;
        for (const auto& comp : go->components()) {
            if (comp->uiPart() != UiPart::Canvas || !comp->enabled) continue;
            bool nested = false;
            // A canvas below another is drawn by the outer one's walk; listing it here as well
            // would draw it twice. An ancestor's canvas counts even when it is disabled.
            for (Transform* t = go->transform()->parent(); t && !nested; t = t->parent())
                nested = PartOf<Canvas>(t->gameObject(), UiPart::Canvas) != nullptr;
            if (!nested) out.push_back(static_cast<Canvas*>(comp.get()));
        }
    }
    // Stable, so canvases with equal sortingOrder keep the world's order from one call to the
    // next, and drawing agrees with hit-testing.
    std::stable_sort(out.begin(), out.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

// One walk over a canvas tree, for drawing (out) or hit-testing (hits).
struct Walker {
    int W = 0, H = 0;
    std::vector<DrawItem>* out = nullptr;
    std::vector<Hit>* hits = nullptr;
    // When set, the placement of this object is kept in `found`.
    const GameObject* target = nullptr;
    // Taken before the object's own Clip is applied, so it carries only the clips of its
    // ancestors.
    std::optional<UIPlacement> found;
    LocalRect rootRect;
    LocalRect columnRect;
    Affine2D rootM;
    // Filled only when `out` is set; Caret and UI::TextBlocks read it and so need a drawing walk.
    std::unordered_map<const Graphic*, UIPlacement> placed;

    void Canvas(eng::Canvas* c) {
        float s = c->ScaleFactor(W, H);
        Vector2 size = c->CanvasSize(W, H);
        rootRect = {0, 0, size.x, size.y};
        columnRect = c->ColumnRect(W, H);
        // Scales canvas units to pixels and turns y downwards: with s = 2 and H = 720, the canvas
        // point (10, 20) lands on pixel (20, 680).
        rootM = Affine2D{s, 0, 0, -s, 0, static_cast<float>(H)};
        UIPlacement p;
        p.m = rootM;
        p.rect = columnRect;
        p.targetW = W;
        p.targetH = H;
        // The canvas object goes straight to Node, so its rectangle is the column and no layout of
        // its own applies.
        Node(c->gameObject(), p);
    }

    void Visit(Transform* t, const UIPlacement& parent) {
        GameObject* go = t->gameObject();
        // Checking activeSelf is enough: the walk starts at a canvas active in the hierarchy and
        // never goes below an inactive object.
        if (!go->activeSelf() || go->IsDestroyed()) return;
        UIPlacement p = parent;
        // Only the matrix and rectangle are replaced. The clip copied from the parent stays, so a
        // full-screen object under a clipping one is still cut.
        if (PartOf<FullScreenRect>(go, UiPart::FullScreen)) {
            p.m = rootM;
            p.rect = rootRect;
        } else {
            Affine2D local;
            LayoutChild(PartOf<RectTransform>(go, UiPart::Layout), t, parent.rect, p.rect, local);
            p.m = parent.m * local;
        }
        Node(go, p);
    }

    // Takes the placement by value: a clip set here reaches this object's graphics and its
    // children, but not its siblings.
    void Node(GameObject* go, UIPlacement p) {
        if (go == target) found = p;
        InputField* field = nullptr;
        // Clips are applied in a pass of their own, so they hold for the object's graphics
        // whatever the order of its components.
        for (const auto& comp : go->components()) {
            if (comp->uiPart() == UiPart::Clip && comp->enabled) Clip(p);
            if (!field && comp->uiPart() == UiPart::Field) field = static_cast<InputField*>(comp.get());
        }
        // Emitted ahead of the object's graphics, so the mark lies beneath them.
        if (out && FocusNavigator::IsFocusedObject(go)) FocusNavigator::EmitMark(*out, go, p);
        for (const auto& comp : go->components()) {
            if (comp->uiPart() != UiPart::Graphic || !comp->enabled) continue;
            auto* g = static_cast<Graphic*>(comp.get());
            if (out) {
                g->Emit(*out, p);
                placed[g] = p;
            }
            if (hits && g->raycastTarget) hits->push_back({go, p});
        }
        for (Transform* child : go->transform()->children()) Visit(child, p);
        // Comes after the children because the text component is usually one of them: its
        // placement must be known by now, and the caret must lie on top.
        if (out && field && field->enabled && field->CaretVisible() && field->textComponent) Caret(*field);
    }

    // Narrows the clip to the whole-pixel box around the rectangle's four corners, so a rotated
    // rectangle clips to its bounding box. Nested clips intersect: an inherited span of 0 to 100
    // and an own span of 80 to 150 leave 80 to 100. Spans that don't meet, such as 0 to 100 and
    // 120 to 150, give width 0 rather than -20.
    void Clip(UIPlacement& p) {
        DrawItem box;
        PlaceQuad(box, p.m, p.rect.x0, p.rect.y0, p.rect.x1, p.rect.y1);
        float xs[4] = {box.origin.x, box.origin.x + box.axisX.x, box.origin.x + box.axisY.x,
                       box.origin.x + box.axisX.x + box.axisY.x};
        float ys[4] = {box.origin.y, box.origin.y + box.axisX.y, box.origin.y + box.axisY.y,
                       box.origin.y + box.axisX.y + box.axisY.y};
        int x0 = static_cast<int>(std::lround(*std::min_element(xs, xs + 4)));
        int y0 = static_cast<int>(std::lround(*std::min_element(ys, ys + 4)));
        int x1 = static_cast<int>(std::lround(*std::max_element(xs, xs + 4)));
        int y1 = static_cast<int>(std::lround(*std::max_element(ys, ys + 4)));
        if (p.clip.clipped) {
            x0 = std::max(x0, p.clip.clipX);
            y0 = std::max(y0, p.clip.clipY);
            x1 = std::min(x1, p.clip.clipX + p.clip.clipW);
            y1 = std::min(y1, p.clip.clipY + p.clip.clipH);
        }
        p.clip.SetClip(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
    }

    void Caret(const InputField& field) {
        auto it = placed.find(field.textComponent);
        // The text was not emitted in this walk, for instance because its object is inactive.
        if (it == placed.end()) return;
        const UIPlacement& tp = it->second;
        TextPlacement place = field.textComponent->Measure(tp);
        if (place.height <= 0) return;
        // Starting from the text's clip item gives the caret the same clipping as the text.
        DrawItem caret = tp.clip;
        caret.kind = DrawKind::Solid;
        caret.color = field.caretColor;
        float x = place.x + place.width + 1;
        PlaceQuad(caret, tp.m, x, place.top - place.height, x + field.caretWidth, place.top);
        if (!OffTarget(caret, W, H)) out->push_back(caret);
    }
};

// Tests the clip in pixels first, then takes the point back into the object's own units, so
// rotated and scaled rectangles are tested exactly. Edges count as inside.
bool Inside(const UIPlacement& p, Vector2 sdlPoint) {
    if (p.clip.clipped) {
        if (sdlPoint.x < static_cast<float>(p.clip.clipX) || sdlPoint.y < static_cast<float>(p.clip.clipY) ||
            sdlPoint.x > static_cast<float>(p.clip.clipX + p.clip.clipW) ||
            sdlPoint.y > static_cast<float>(p.clip.clipY + p.clip.clipH))
            return false;
    }
    float det = p.m.a * p.m.d - p.m.b * p.m.c;
    // A matrix that flattens the object, such as a scale of 0, has no inverse; nothing can hit
    // such an object.
    if (std::fabs(det) < 1e-9f) return false;
    Vector2 local = p.m.Inverse().Apply(sdlPoint);
    return local.x >= p.rect.x0 && local.x <= p.rect.x1 && local.y >= p.rect.y0 && local.y <= p.rect.y1;
}

// Topmost hit graphic's object under a screen point (pixels, origin bottom-left).
GameObject* HitAt(Vector2 screen) {
    const int W = Screen::width, H = Screen::height;
    Vector2 sdl{screen.x, static_cast<float>(H) - screen.y};
    std::vector<Canvas*> canvases = RootCanvases();
    // Both loops run backwards, from the last drawn to the first, so the first match is the
    // topmost and lower canvases need no walk.
    for (auto c = canvases.rbegin(); c != canvases.rend(); ++c) {
        std::vector<Hit> hits;
        Walker w;
        w.W = W;
        w.H = H;
        w.hits = &hits;
        w.Canvas(*c);
        for (auto h = hits.rbegin(); h != hits.rend(); ++h) {
            Graphic* g = nullptr;
            // A Hit keeps only the object, so the graphic is looked up again, to let it refuse
            // points within its rectangle.
            for (const auto& comp : h->go->components()) {
                if (comp->uiPart() != UiPart::Graphic) continue;
                g = static_cast<Graphic*>(comp.get());
                if (g->enabled && g->raycastTarget) break;
            }
            if (!Inside(h->place, sdl)) continue;
            if (g) {
                Vector2 local = h->place.m.Inverse().Apply(sdl);
                if (!g->Raycast(local, h->place.rect)) continue;
            }
            return h->go;
        }
    }
    return nullptr;
}

// Climbs from the object itself to the root and returns the first enabled handler, or null. With
// wantsDrag it passes over handlers that don't drag: for a button inside a scrolling list, the
// press finds the button and the drag finds the list. Interactable() is left to the callers.
PointerHandler* HandlerOf(GameObject* go, bool wantsDrag) {
    for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
        for (const auto& comp : t->gameObject()->components())
            if (auto* h = dynamic_cast<PointerHandler*>(comp.get()); h && h->enabled) {
                if (!wantsDrag) return h;
                if (h->WantsDrag()) return h;
            }
    return nullptr;
}

// Accepts null. A handler on an inactive object counts as gone, as it can't be seen; its `enabled`
// flag is not looked at.
bool Alive(PointerHandler* h) {
    return h && !h->gameObject()->IsDestroyed() && h->gameObject()->activeInHierarchy();
}

}  // namespace

// ProcessFrame skips only when the stored number equals the current one, so any other number lets
// it run. Unlike ProcessFrame, a second call under the same frame count runs again.
void UI::ProcessHeldFrame() {
    // Not the frame counted last, whatever its number.
    P().frame = Time::frameCount - 1;
    ProcessFrame();
}

void UI::ProcessFrame() {
    PointerState& ps = P();
    if (ps.frame == Time::frameCount) return;
    ps.frame = Time::frameCount;
    // A field hidden while it edits would otherwise keep the keyboard.
    if (InputField* f = ps.focused.Get(); f && !Alive(f)) f->DeactivateInputField();
    FocusNavigator::Step();
    if (Input::touchCount() == 0) {
        if (ps.active) {
            // The press vanished without an end (input cleared): release without a click.
            if (PointerHandler* h = ps.pressed.Get()) {
                // The flags are cleared before OnPointerUp, so the handler already sees itself
                // released. The other releases below keep this order.
                if (auto* s = dynamic_cast<Selectable*>(h)) s->pressed_ = s->inside_ = false;
                h->OnPointerUp({ps.finger, ps.last, {0, 0}});
            }
            ps.active = false;
            ps.pressed.Reset();
            ps.dragging.Reset();
        }
        return;
    }
    Touch t = Input::GetTouch(0);
    // The delta needs the previous position, so it is taken before ps.last moves on. On a new
    // touch ps.last belongs to an earlier press, hence the zero delta below.
    PointerEvent ev{t.fingerId, t.position, t.position - ps.last};

    if (t.phase == TouchPhase::Began) {
        ps.active = true;
        ps.finger = t.fingerId;
        ps.start = ps.last = t.position;
        ev.delta = {0, 0};
        ps.dragStarted = false;
        ps.dragging.Reset();
        GameObject* hit = HitAt(t.position);
        ps.pressedOverUI = hit != nullptr;
        PointerHandler* h = HandlerOf(hit, false);
        // A handler that isn't interactable swallows the press: no ancestor is tried in its place.
        if (h && !h->Interactable()) h = nullptr;
        // A press anywhere but on the focused field ends its editing, even a press on empty space.
        if (InputField* f = ps.focused.Get(); f && f != h) f->DeactivateInputField();
        ps.pressed = h ? h->WeakSelf<PointerHandler>() : Weak<PointerHandler>();
        // Looked up apart from the press, so it may be the same handler, an ancestor, or present
        // when nothing is pressed.
        if (PointerHandler* d = HandlerOf(hit, true)) ps.dragging = d->WeakSelf<PointerHandler>();
        if (h) {
            if (auto* s = dynamic_cast<Selectable*>(h)) s->pressed_ = s->inside_ = true;
            h->OnPointerDown(ev);
        }
        return;
    }
    // Another finger may become the first touch while this press lasts; it must not move or end
    // it.
    if (!ps.active || t.fingerId != ps.finger) return;
    ps.last = t.position;

    PointerHandler* pressed = ps.pressed.Get();
    if (pressed && !Alive(pressed)) pressed = nullptr;
    if (t.phase == TouchPhase::Moved || t.phase == TouchPhase::Stationary) {
        Vector2 moved = t.position - ps.start;
        PointerHandler* drag = ps.dragging.Get();
        // The threshold itself counts: with 10, a move of (6, 8) has length 10 and starts the
        // drag.
        if (!ps.dragStarted && drag && Alive(drag) && std::hypot(moved.x, moved.y) >= dragThreshold) {
            ps.dragStarted = true;
            // The drag takes the press from a different handler, which gets its OnPointerUp and no
            // click. A handler that drags itself stays pressed, so releasing over it still clicks.
            if (pressed && pressed != drag) {
                if (auto* s = dynamic_cast<Selectable*>(pressed)) s->pressed_ = s->inside_ = false;
                pressed->OnPointerUp(ev);
                ps.pressed.Reset();
                pressed = nullptr;
            }
            drag->OnBeginDrag(ev);
        }
        if (ps.dragStarted && drag && Alive(drag) && t.phase == TouchPhase::Moved) drag->OnDrag(ev);
        if (pressed)
            if (auto* s = dynamic_cast<Selectable*>(pressed))
                s->inside_ = HandlerOf(HitAt(t.position), false) == pressed;
        return;
    }
    // Ended or Canceled.
    ps.active = false;
    // Lets IsPointerOverUI go on claiming the touch for the rest of this frame, though the press
    // is no longer active.
    ps.releasedFrame = Time::frameCount;
    if (ps.dragStarted)
        if (PointerHandler* drag = ps.dragging.Get(); drag && Alive(drag)) drag->OnEndDrag(ev);
    ps.dragging.Reset();
    ps.pressed.Reset();
    if (!pressed) return;
    // Tested before OnPointerUp, which may move or hide things under the pointer.
    bool inside = HandlerOf(HitAt(t.position), false) == pressed;
    if (auto* s = dynamic_cast<Selectable*>(pressed)) s->pressed_ = s->inside_ = false;
    pressed->OnPointerUp(ev);
    // A canceled touch never clicks. Interactable() is asked after OnPointerUp, so a handler
    // switched off there gets no click.
    if (t.phase == TouchPhase::Ended && inside && pressed->Interactable()) pressed->OnPointerClick(ev);
}

// A negative fingerId asks about all touches and is true if one of them is over the UI.
bool UI::IsPointerOverUI(int fingerId) {
    const PointerState& ps = P();
    for (int i = 0; i < Input::touchCount(); ++i) {
        Touch t = Input::GetTouch(i);
        if (fingerId >= 0 && t.fingerId != fingerId) continue;
        if (HitAt(t.position) || GUI::IsPointerOverWindow(t.position)) return true;
        bool sameFinger = t.fingerId == ps.finger;
        // A touch that has just begun is judged by the hit test alone: ProcessFrame may not have
        // run yet, and pressedOverUI would then still describe the last press by that finger.
        if (sameFinger && ps.pressedOverUI && t.phase != TouchPhase::Began &&
            (ps.active || ps.releasedFrame == Time::frameCount))
            return true;
    }
    return false;
}

GameObject* UI::RaycastAt(Vector2 screen) {
    return HitAt(screen);
}

PointerHandler* UI::HandlerAt(Vector2 screen) {
    PointerHandler* h = HandlerOf(HitAt(screen), false);
    // Gives null when the nearest handler isn't interactable, matching what a press does in
    // ProcessFrame.
    return h && h->Interactable() ? h : nullptr;
}

void UI::CollectOverlay(std::vector<DrawItem>& out, int w, int h) {
    for (Canvas* c : RootCanvases()) {
        // A new Walker for each canvas, since its root matrix and rectangles belong to one canvas.
        Walker walker;
        walker.W = w;
        walker.H = h;
        walker.out = &out;
        walker.Canvas(c);
    }
}

RectTransform* UI::RectOf(GameObject* go) {
    if (!go) return nullptr;
    if (auto* rt = go->GetComponent<RectTransform>()) return rt;
    return go->AddComponent<RectTransform>();
}

GameObject* UI::CreateObject(const std::string& name, Transform* parent) {
    GameObject* go = World::Create(name, parent);
    go->AddComponent<RectTransform>();
    return go;
}

Image* UI::CreateShade(Transform* parent, Color color, const std::string& name) {
    GameObject* go = CreateObject(name, parent);
    RectOf(go)->Stretch();
    go->AddComponent<FullScreenRect>();
    Image* img = go->AddComponent<Image>();
    img->SetColor(color);
    // The shade becomes the topmost hit over whatever was drawn before it. A press on it can still
    // reach a handler on one of its ancestors.
    img->raycastTarget = true;
    return img;
}

namespace {

// The screen's bounding box (top-left origin) of a local rectangle placed by m.
ScreenRect BoundsOf(const Affine2D& m, float x0, float y0, float x1, float y1) {
    DrawItem box;
    // The y flip and any rotation can put any corner at the top left, so all four are compared.
    PlaceQuad(box, m, x0, y0, x1, y1);
    const float xs[4] = {box.origin.x, box.origin.x + box.axisX.x, box.origin.x + box.axisY.x,
                         box.origin.x + box.axisX.x + box.axisY.x};
    const float ys[4] = {box.origin.y, box.origin.y + box.axisX.y, box.origin.y + box.axisY.y,
                         box.origin.y + box.axisX.y + box.axisY.y};
    const float left = *std::min_element(xs, xs + 4), right = *std::max_element(xs, xs + 4);
    const float top = *std::min_element(ys, ys + 4), bottom = *std::max_element(ys, ys + 4);
    return {left, top, right - left, bottom - top};
}

}  // namespace

std::vector<UI::TextBlock> UI::TextBlocks() {
    std::vector<TextBlock> out;
    for (Canvas* c : RootCanvases()) {
        std::vector<DrawItem> scratch;
        Walker w;
        w.W = Screen::width;
        w.H = Screen::height;
        // The items are thrown away; the walk draws only because that is what fills `placed`.
        w.out = &scratch;
        w.Canvas(c);
        std::vector<std::pair<const Text*, UIPlacement>> texts;
        for (const auto& [g, p] : w.placed)
            if (const auto* t = dynamic_cast<const Text*>(g); t && !t->text().empty() && t->color().a > 0)
                texts.push_back({t, p});
        for (const auto& [t, p] : texts) {
            const TextPlacement b = t->Measure(p);
            // Text that measures to no width puts nothing on the screen to check.
            if (b.width <= 0) continue;
            out.push_back({t, BoundsOf(p.m, p.rect.x0, p.rect.y0, p.rect.x1, p.rect.y1),
                           BoundsOf(p.m, b.x, b.top - b.height, b.x + b.width, b.top)});
        }
    }
    return out;
}

// Walks each canvas with neither drawing nor hits, just to place the target. Clipping is ignored:
// the whole rectangle is returned even where part of it is cut off.
ScreenRect UI::ScreenRectOf(const GameObject* go) {
    const int W = Screen::width, H = Screen::height;
    for (Canvas* c : RootCanvases()) {
        Walker w;
        w.W = W;
        w.H = H;
        w.target = go;
        w.Canvas(c);
        if (!w.found) continue;
        DrawItem box;
        PlaceQuad(box, w.found->m, w.found->rect.x0, w.found->rect.y0, w.found->rect.x1, w.found->rect.y1);
        const float xs[4] = {box.origin.x, box.origin.x + box.axisX.x, box.origin.x + box.axisY.x,
                             box.origin.x + box.axisX.x + box.axisY.x};
        const float ys[4] = {box.origin.y, box.origin.y + box.axisX.y, box.origin.y + box.axisY.y,
                             box.origin.y + box.axisX.y + box.axisY.y};
        const float x0 = *std::min_element(xs, xs + 4), x1 = *std::max_element(xs, xs + 4);
        const float y0 = *std::min_element(ys, ys + 4), y1 = *std::max_element(ys, ys + 4);
        // The walk is in SDL's pixels (origin top-left).
        return {x0, static_cast<float>(H) - y1, x1 - x0, y1 - y0};
    }
    return {};
}

InputField* UI::FocusedInputField() {
    return P().focused.Get();
}

// Only records the field; the one focused before is not told. Null clears the focus.
void UI::SetFocusedInputField(InputField* field) {
    P().focused = field ? field->WeakSelf<InputField>() : Weak<InputField>();
}

// Handlers still pressed or dragging get no OnPointerUp or OnEndDrag. The frame number is
// forgotten too, so ProcessFrame can run again within the same frame.
void UI::Reset() {
    P() = PointerState{};
    FocusNavigator::Reset();
    TextInput::End();
}

}  // namespace eng
