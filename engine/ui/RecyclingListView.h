#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/ui/RecyclingListItem.h"
#include "engine/ui/Selectable.h"

namespace eng {

class RectTransform;

// A vertical list of fixed-height slots that makes views only for the slots in sight and
// reuses the views that scroll out. The object's own rectangle is the viewport (give it a
// RectMask2D and a raycast target); rows live under `content`, made from named templates.
//
// The slot function is asked for the view of a slot whenever the slot comes into sight and
// on RefreshAllShownItem; it takes the view with NewListViewItem and fills it, or returns
// null, which ends the list at that slot. Scrolling: drag (with momentum after release) and
// the mouse wheel over the viewport. Scroll position 0 shows slot 0 at the top.
class RecyclingListView : public PointerHandler {
public:
    using ItemFactory = std::function<RecyclingListItem*(RecyclingListView&, int index)>;

    RectTransform* content = nullptr;
    float itemHeight = 100;  // canvas units
    float spacing = 0;
    float wheelStep = 120;  // canvas units per wheel notch
    // Share of the fling speed left after one second.
    float decelerationRate = 0.05f;

    void InitListView(int itemCount, ItemFactory factory);
    // A view from the template: a kept one when there is one, else a new copy. Null for an
    // unknown template.
    RecyclingListItem* NewListViewItem(const std::string& templateName);
    // Changes the number of slots; the scroll position stays unless told otherwise (it is
    // only pulled back when the list became shorter than the position).
    void SetListItemCount(int itemCount, bool resetPos = false);
    // Asks the slot function again for every shown slot.
    void RefreshAllShownItem();

    int ItemTotalCount() const { return itemCount_; }
    int ShownItemCount() const { return static_cast<int>(shown_.size()); }
    RecyclingListItem* GetShownItemByItemIndex(int index) const;
    float ScrollPosition() const { return scroll_; }
    void SetScrollPosition(float position);
    float MaxScrollPosition() const;
    bool IsMoving() const { return velocity_ != 0; }

    bool WantsDrag() const override { return true; }
    void OnBeginDrag(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnEndDrag(const PointerEvent& e) override;
    void Update() override;

private:
    float Stride() const { return itemHeight + spacing; }
    float ViewportHeight() const;
    float CanvasScale() const;
    bool PointerOver(Vector2 screen) const;
    void Recycle(RecyclingListItem* item);
    void RecycleAll();
    void Place(RecyclingListItem* item, int index);
    // Drops views out of sight and asks for the slots that came into sight.
    void Layout();

    ItemFactory factory_;
    int itemCount_ = 0;
    // The first slot the function answered with null (the list ends there), or the count.
    int endSlot_ = 0;
    float scroll_ = 0;
    float velocity_ = 0;
    bool dragging_ = false;
    std::map<int, RecyclingListItem*> shown_;
    std::map<std::string, std::vector<RecyclingListItem*>> kept_;
};

}  // namespace eng
