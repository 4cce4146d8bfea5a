/*
 * Shows a long list through row views made only for the slots in sight. Layout does the central
 * work: from scroll_ it finds the visible slots, recycles the other rows, asks the factory for
 * missing ones and places them. Rows move between shown_, keyed by slot, and kept_, keyed by
 * template, where NewListViewItem looks before instantiating. endSlot_ drops to the slot where the
 * factory returned null and ends the list there until the count is set or the rows are refreshed.
 * InitListView has to come first, because Layout does nothing without a factory.
 */
#include "engine/ui/RecyclingListView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UI.h"

namespace eng {

namespace {

// Below this speed (canvas units per second) a fling stops.
constexpr float STOP_SPEED = 5;

}  // namespace

void RecyclingListView::InitListView(int itemCount, ItemFactory factory) {
    factory_ = std::move(factory);
    RecycleAll();
    itemCount_ = std::max(0, itemCount);
    endSlot_ = itemCount_;
    scroll_ = 0;
    velocity_ = 0;
    Layout();
}

RecyclingListItem* RecyclingListView::NewListViewItem(const std::string& templateName) {
    auto& kept = kept_[templateName];
    while (!kept.empty()) {
        RecyclingListItem* item = kept.back();
        kept.pop_back();
        // A kept row whose object was destroyed meanwhile is dropped and the next one tried.
        if (item->gameObject()->IsDestroyed()) continue;
        item->gameObject()->SetActive(true);
        return item;
    }
    if (!content) return nullptr;
    GameObject* go = World::Instantiate(templateName, content->transform());
    if (!go) return nullptr;
    auto* item = go->GetComponent<RecyclingListItem>();
    if (!item) item = go->AddComponent<RecyclingListItem>();
    item->templateName = templateName;
    return item;
}

// Rows below the new count stay as they are and the factory isn't asked for them again, so changed
// contents need RefreshAllShownItem.
void RecyclingListView::SetListItemCount(int itemCount, bool resetPos) {
    itemCount_ = std::max(0, itemCount);
    endSlot_ = itemCount_;
    if (resetPos) {
        scroll_ = 0;
        velocity_ = 0;
    }
    for (auto it = shown_.begin(); it != shown_.end();) {
        if (it->first < itemCount_) {
            ++it;
            continue;
        }
        Recycle(it->second);
        it = shown_.erase(it);
    }
    scroll_ = std::clamp(scroll_, 0.0f, MaxScrollPosition());
    Layout();
}

void RecyclingListView::RefreshAllShownItem() {
    // Gives the factory another chance at slots it returned null for.
    endSlot_ = itemCount_;
    RecycleAll();
    Layout();
}

RecyclingListItem* RecyclingListView::GetShownItemByItemIndex(int index) const {
    auto it = shown_.find(index);
    return it == shown_.end() ? nullptr : it->second;
}

void RecyclingListView::SetScrollPosition(float position) {
    scroll_ = std::clamp(position, 0.0f, MaxScrollPosition());
    Layout();
}

float RecyclingListView::MaxScrollPosition() const {
    // No gap follows the last row, so one spacing comes off: 10 slots at stride 50 with spacing 10
    // are 490 long, and a viewport of 200 scrolls up to 290. A list shorter than the viewport
    // gives 0.
    const float length = static_cast<float>(std::min(endSlot_, itemCount_)) * Stride() - spacing;
    return std::max(0.0f, length - ViewportHeight());
}

void RecyclingListView::OnBeginDrag(const PointerEvent&) {
    dragging_ = true;
    velocity_ = 0;
}

void RecyclingListView::OnDrag(const PointerEvent& e) {
    // Screen y grows upwards: moving the finger up brings later slots into sight.
    const float step = e.delta.y / CanvasScale();
    SetScrollPosition(scroll_ + step);
    const float dt = Time::unscaledDeltaTime;
    // Blends the old speed with this step's, so one uneven frame doesn't decide the fling alone:
    // speed 100 and a step of 10 in 0.02 s give 50 + 250 = 300.
    if (dt > 0) velocity_ = 0.5f * velocity_ + 0.5f * step / dt;
}

void RecyclingListView::OnEndDrag(const PointerEvent&) {
    dragging_ = false;
}

void RecyclingListView::Update() {
    const float wheel = Input::mouseScrollDelta();
    if (wheel != 0 && PointerOver(Input::mousePosition())) {
        velocity_ = 0;
        SetScrollPosition(scroll_ - wheel * wheelStep);
    }
    if (dragging_ || velocity_ == 0) return;
    const float dt = Time::unscaledDeltaTime;
    const float before = scroll_;
    SetScrollPosition(scroll_ + velocity_ * dt);
    // decelerationRate is the share of speed left after one second, and the power makes the decay
    // independent of frame rate: at 0.25, half a second leaves half the speed.
    velocity_ *= std::pow(decelerationRate, dt);
    // Stopped by an end of the list, or slow enough.
    if (std::abs(velocity_) < STOP_SPEED || scroll_ == before) velocity_ = 0;
}

float RecyclingListView::ViewportHeight() const {
    const RectTransform* rt = gameObject()->GetComponent<RectTransform>();
    return rt ? rt->Size().y : 0;
}

float RecyclingListView::CanvasScale() const {
    for (const Transform* t = transform(); t; t = t->parent())
        if (const Canvas* c = t->gameObject()->GetComponent<Canvas>())
            return std::max(c->ScaleFactor(), 1e-3f);
    return 1;
}

// Walks up from the object hit, so a pointer over a row or anything inside it counts as over the
// list.
bool RecyclingListView::PointerOver(Vector2 screen) const {
    GameObject* hit = UI::RaycastAt(screen);
    for (Transform* t = hit ? hit->transform() : nullptr; t; t = t->parent())
        if (t == transform()) return true;
    return false;
}

void RecyclingListView::Recycle(RecyclingListItem* item) {
    if (!item || item->gameObject()->IsDestroyed()) return;
    item->itemIndex = -1;
    item->gameObject()->SetActive(false);
    kept_[item->templateName].push_back(item);
}

void RecyclingListView::RecycleAll() {
    for (auto& [index, item] : shown_) Recycle(item);
    shown_.clear();
}

void RecyclingListView::Place(RecyclingListItem* item, int index) {
    item->itemIndex = index;
    RectTransform* rt = UI::RectOf(item->gameObject());
    rt->SetAnchors({0, 1}, {1, 1});
    rt->pivot = {0.5f, 1};
    rt->sizeDelta = {0, itemHeight};
    // Rows hang from the content's top edge, so y falls as the index grows: slot 3 at stride 50
    // and scroll 120 sits at -150 + 120 = -30.
    rt->anchoredPosition = {0, -static_cast<float>(index) * Stride() + scroll_};
}

void RecyclingListView::Layout() {
    if (!factory_) return;
    const float stride = Stride();
    // At scroll 120, viewport 200 and stride 50 the slots run from 2 to 6, with partly visible
    // rows included. Without a positive stride only slot 0 can show.
    const int first = stride > 0 ? static_cast<int>(std::floor(scroll_ / stride)) : 0;
    const int last = stride > 0 ? static_cast<int>(std::floor((scroll_ + ViewportHeight()) / stride)) : 0;
    // Rows leaving the view are recycled before the factory runs, so NewListViewItem can reuse
    // them for the slots coming in.
    for (auto it = shown_.begin(); it != shown_.end();) {
        if (it->first >= first && it->first <= last && it->first < endSlot_) {
            Place(it->second, it->first);
            ++it;
            continue;
        }
        Recycle(it->second);
        it = shown_.erase(it);
    }
    for (int index = std::max(0, first); index <= last && index < std::min(endSlot_, itemCount_); ++index) {
        if (shown_.count(index)) continue;
        RecyclingListItem* item = factory_(*this, index);
        if (!item) {
            endSlot_ = index;
            break;
        }
        shown_[index] = item;
        Place(item, index);
    }
    // Slots past a new end lose their views, and the list may now be too short for the position.
    for (auto it = shown_.lower_bound(endSlot_); it != shown_.end();) {
        Recycle(it->second);
        it = shown_.erase(it);
    }
    if (scroll_ > MaxScrollPosition()) {
        // Moving back may uncover earlier slots that have no row yet, hence the second layout. It
        // repeats only if the factory ends the list at a still lower slot, so the recursion runs
        // out.
        scroll_ = MaxScrollPosition();
        Layout();
    }
}

}  // namespace eng
