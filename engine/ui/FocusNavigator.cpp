/*
 * Moves one shared focus among the Selectables on screen from key input, and draws the mark around
 * the focused one. Step first drops a focus that can no longer be reached, then handles at most
 * one action: press, slider change or move. Moves work on a candidate list rebuilt from the world
 * at that moment, so no layout is cached between steps. The focus is held through a weak
 * reference.
 */
#include "engine/ui/FocusNavigator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Controls.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UI.h"

namespace eng {

bool FocusNavigator::enabled = true;
Color FocusNavigator::markColor = Color::White();
float FocusNavigator::markMargin = 8;
const Sprite* FocusNavigator::markSprite = nullptr;
float FocusNavigator::markBorder = 0;
int FocusNavigator::sliderStep = 10;

namespace {

Weak<Selectable>& FocusRef() {
    static Weak<Selectable> focus;
    return focus;
}

// Screen pixels, origin bottom-left.
Vector2 Centre(const ScreenRect& r) {
    return {r.x + r.width / 2, r.y + r.height / 2};
}

// The hit test at the centre must return s itself, so an element covered there by another handler
// cannot take the focus. rect may be written even when the result is false.
bool IsReachable(Selectable* s, ScreenRect& rect) {
    if (!s || !s->Interactable() || s->gameObject()->IsDestroyed() || !s->gameObject()->activeInHierarchy())
        return false;
    rect = UI::ScreenRectOf(s->gameObject());
    if (rect.width <= 0 || rect.height <= 0) return false;
    return UI::HandlerAt(Centre(rect)) == s;
}

struct Candidate {
    Selectable* s;
    Vector2 centre;
};

std::vector<Candidate> Candidates() {
    std::vector<Candidate> out;
    for (GameObject* go : World::AllObjects())
        for (const auto& comp : go->components())
            if (auto* s = dynamic_cast<Selectable*>(comp.get())) {
                ScreenRect r;
                if (IsReachable(s, r)) out.push_back({s, Centre(r)});
            }
    // Rows within a few pixels count as one row.
    constexpr float ROW = 4;
    // The origin is bottom-left, so the greater y sorts first. Next and Previous walk this order.
    std::stable_sort(out.begin(), out.end(), [](const Candidate& a, const Candidate& b) {
        if (std::fabs(a.centre.y - b.centre.y) > ROW) return a.centre.y > b.centre.y;
        return a.centre.x < b.centre.x;
    });
    return out;
}

// The nearest candidate whose centre lies that way; off the axis weighs double.
Selectable* Towards(const std::vector<Candidate>& all, Vector2 from, Vector2 dir) {
    Selectable* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (const Candidate& c : all) {
        const Vector2 d = c.centre - from;
        const float along = d.x * dir.x + d.y * dir.y;
        // Skips the focused element itself, which lies at distance 0, and whatever is level with
        // it or behind.
        if (along <= 1) continue;
        const float across = std::fabs(d.x * dir.y - d.y * dir.x);
        // Going right, an element 100 ahead on the axis scores 100 and beats one 60 ahead and 30
        // off it, which scores 60 + 2 * 30 = 120.
        const float score = along + 2 * across;
        if (score < bestScore) bestScore = score, best = c.s;
    }
    return best;
}

// Buttons get onPress before onClick, and input fields start editing. Other kinds of Selectable
// ignore the press.
void Press(Selectable* s) {
    if (auto* button = dynamic_cast<Button*>(s)) {
        button->onPress.Invoke();
        button->onClick.Invoke();
    } else if (auto* field = dynamic_cast<InputField*>(s)) {
        field->ActivateInputField();
    }
}

}  // namespace

Selectable* FocusNavigator::Focused() {
    return FocusRef().Get();
}

void FocusNavigator::SetFocus(Selectable* s) {
    FocusRef() = s ? s->WeakSelf<Selectable>() : Weak<Selectable>();
}

std::vector<Selectable*> FocusNavigator::Reachable() {
    std::vector<Selectable*> out;
    for (const Candidate& c : Candidates()) out.push_back(c.s);
    return out;
}

void FocusNavigator::Step() {
    if (!enabled) {
        SetFocus(nullptr);
        return;
    }
    ScreenRect rect;
    Selectable* focus = Focused();
    // Clears the local pointer along with the stored focus, so the code below sees no focus. This
    // runs before the input field check, so a lost focus is dropped even during editing.
    if (focus && !IsReachable(focus, rect)) SetFocus(focus = nullptr);
    if (UI::FocusedInputField()) return;  // the field has the keys while it edits

    const bool up = Controls::Down(Action::Up), down = Controls::Down(Action::Down);
    const bool left = Controls::Down(Action::Left), right = Controls::Down(Action::Right);
    const bool next = Controls::Down(Action::Next), previous = Controls::Down(Action::Previous);
    if (focus && (Controls::Down(Action::Confirm) || Controls::Down(Action::Place))) {
        Press(focus);
        return;
    }
    if (!(up || down || left || right || next || previous)) return;
    // Left and right change a focused slider instead of moving away from it; up and down still
    // move the focus. With both held, right wins.
    if (auto* slider = dynamic_cast<Slider*>(focus); slider && (left || right) && !(up || down)) {
        slider->SetValue(slider->value() + (right ? sliderStep : -sliderStep));
        return;
    }
    const std::vector<Candidate> all = Candidates();
    if (all.empty()) return;
    auto at = std::find_if(all.begin(), all.end(), [focus](const Candidate& c) { return c.s == focus; });
    if (at == all.end()) {
        // The first key only shows where the focus starts.
        SetFocus(previous ? all.back().s : all.front().s);
        return;
    }
    const int n = static_cast<int>(all.size()), k = static_cast<int>(at - all.begin());
    if (next || previous) {
        // C++ % keeps the sign, hence the added n: with n = 3 and k = 0, Previous gives (-1 + 3) %
        // 3 = 2, the last element.
        SetFocus(all[((k + (next ? 1 : -1)) % n + n) % n].s);
        return;
    }
    const Vector2 dir{right ? 1.0f : left ? -1.0f : 0.0f, up ? 1.0f : down ? -1.0f : 0.0f};
    // With nothing that way the focus stays where it is.
    if (Selectable* s = Towards(all, at->centre, dir)) SetFocus(s);
}

bool FocusNavigator::IsFocusedObject(const GameObject* go) {
    const Selectable* s = Focused();
    return s && s->gameObject() == go;
}

// Appends the mark to out, trying markSprite first, then the object's own enabled images redrawn
// larger, then a plain frame.
void FocusNavigator::EmitMark(std::vector<DrawItem>& out, const GameObject* go, const UIPlacement& p) {
    UIPlacement halo = p;
    halo.rect.x0 -= markMargin;
    halo.rect.y0 -= markMargin;
    halo.rect.x1 += markMargin;
    halo.rect.y1 += markMargin;
    const size_t first = out.size();
    if (markSprite) {
        Image ring(markSprite);
        ring.type = Image::Type::Sliced;
        ring.border = {markBorder, markBorder, markBorder, markBorder};
        ring.Emit(out, halo);
    }
    for (const auto& comp : go->components())
        if (comp->uiPart() == Component::UiPart::Graphic && comp->enabled)
            if (auto* image = dynamic_cast<Image*>(comp.get()); image && !markSprite) image->Emit(out, halo);
    // Decided by what was really added, so an image that emits nothing also ends up with the
    // frame. With a margin of 8 the bars are 4 thick, leaving a gap of 4 around the element.
    if (out.size() == first) {
        // No picture of its own: a frame around its rectangle.
        const float w = markMargin / 2;
        const LocalRect r = halo.rect;
        const LocalRect sides[4] = {{r.x0, r.y0, r.x1, r.y0 + w},
                                    {r.x0, r.y1 - w, r.x1, r.y1},
                                    {r.x0, r.y0, r.x0 + w, r.y1},
                                    {r.x1 - w, r.y0, r.x1, r.y1}};
        for (const LocalRect& side : sides) {
            DrawItem item = p.clip;
            item.kind = DrawKind::Solid;
            PlaceQuad(item, p.m, side.x0, side.y0, side.x1, side.y1);
            out.push_back(item);
        }
    }
    // Recolours only the items added here; those already in out keep their colours.
    for (size_t k = first; k < out.size(); ++k) out[k].color = markColor;
}

// Restores only the focus and the enabled flag; the mark settings and sliderStep keep their
// values.
void FocusNavigator::Reset() {
    SetFocus(nullptr);
    enabled = true;
}

}  // namespace eng
