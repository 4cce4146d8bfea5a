/*
 * Runs a recycling list on a headless canvas and checks which slots have views, how far the list
 * scrolls and how it answers wheel and touch. The fixture builds canvas, viewport, list and
 * content and registers a row prefab; Init then hands the list a slot function, which it calls to
 * fill slots. Three counters carry the evidence: `made` for rows built, `setUps` for one-time
 * set-ups, `asked` for calls per slot. Input is queued on the host and takes effect when a frame
 * runs.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/host/HeadlessHost.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RecyclingListView.h"
#include "engine/ui/UI.h"

namespace eng {
namespace {

// A 360 x 640 screen (the 720 x 1280 canvas at half scale) with a list of 100-unit slots in
// a 460-unit viewport centred on the canvas: slots 0 to 4 are in sight at the top.
class RecyclingListViewTest : public ::testing::Test {
protected:
    static constexpr float FRAME = 1.0f / 60.0f;

    RecyclingListViewTest() {
        UI::Reset();
        GameObject* canvasGo = World::Create("Canvas");
        canvasGo->AddComponent<Canvas>();
        // The factory captures this fixture, so it must not be called once the fixture is gone.
        World::RegisterPrefab("Row", [this] {
            ++made;
            GameObject* go = UI::CreateObject("Row", nullptr);
            go->AddComponent<Image>();
            return go;
        });
        GameObject* viewport = UI::CreateObject("List", canvasGo->transform());
        UI::RectOf(viewport)->sizeDelta = {600, 460};
        viewport->AddComponent<RectMask2D>();
        viewport->AddComponent<Image>()->SetColor(Color::Clear());
        list = viewport->AddComponent<RecyclingListView>();
        GameObject* content = UI::CreateObject("Content", viewport->transform());
        UI::RectOf(content)->Stretch();
        list->content = UI::RectOf(content);
        list->itemHeight = 100;
        host.Frame(FRAME);
    }
    // The body runs before the members are destroyed, so both resets happen while the host still
    // exists.
    ~RecyclingListViewTest() override {
        World::Reset();
        UI::Reset();
    }

    // Slots below `endAt` get a row; the slot function counts its calls per slot.
    void Init(int count, int endAt = 1 << 30) {
        list->InitListView(count, [this, endAt](RecyclingListView& v, int index) -> RecyclingListItem* {
            ++asked[index];
            if (index >= endAt) return nullptr;
            RecyclingListItem* item = v.NewListViewItem("Row");
            // The flag lives on the view, not the slot: a reused view arrives with it set and
            // skips the set-up.
            if (item && !item->isInitHandlerCalled) {
                item->isInitHandlerCalled = true;
                ++setUps;
            }
            return item;
        });
    }
    std::set<int> ShownSlots() const {
        std::set<int> out;
        for (int i = 0; i < list->ItemTotalCount(); ++i)
            if (list->GetShownItemByItemIndex(i)) out.insert(i);
        return out;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) host.Frame(FRAME);
    }
    // A drag on the list from canvas point (360, y0) to (360, y1) over `steps` frames.
    void Drag(float y0, float y1, int steps) {
        host.QueueTouch(TouchPhase::Began, {180, y0 / 2});
        host.Frame(FRAME);
        // Starts at 1 because the press already stands at y0. From 500 to 700 in 4 steps the
        // finger passes 550, 600, 650 and 700, halved to screen pixels; with press and release the
        // drag takes steps + 2 frames.
        for (int k = 1; k <= steps; ++k) {
            host.QueueTouch(TouchPhase::Moved, {180, (y0 + (y1 - y0) * k / steps) / 2});
            host.Frame(FRAME);
        }
        host.QueueTouch(TouchPhase::Ended, {180, y1 / 2});
        host.Frame(FRAME);
    }

    // Members are built before the constructor body runs, so the host is there when the body
    // creates objects and runs a frame.
    HeadlessHost host{1, 360, 640};
    RecyclingListView* list = nullptr;
    int made = 0, setUps = 0;
    std::map<int, int> asked;
};

TEST_F(RecyclingListViewTest, OnlyTheSlotsInSightHaveViewsAndScrolledOutViewsAreReused) {
    Init(100);
    EXPECT_EQ(ShownSlots(), (std::set<int>{0, 1, 2, 3, 4}));
    // Steps of 37 are shorter than a slot, so no slot is jumped over. The loop stops at 9509, and
    // the next line goes to the true end at 9540.
    for (float pos = 0; pos <= list->MaxScrollPosition(); pos += 37) list->SetScrollPosition(pos);
    list->SetScrollPosition(list->MaxScrollPosition());
    EXPECT_FLOAT_EQ(list->MaxScrollPosition(), 100 * 100 - 460);
    EXPECT_EQ(ShownSlots(), (std::set<int>{95, 96, 97, 98, 99}));
    // A 460-unit viewport that starts inside a slot can touch six: from 74 to 534 it shows slots 0
    // to 5.
    EXPECT_LE(made, 6) << "a whole run through 100 slots needs no more views than fit at once";
    EXPECT_EQ(setUps, made) << "the one-time set-up flag stays with a reused view";
    RecyclingListItem* last = list->GetShownItemByItemIndex(99);
    ASSERT_NE(last, nullptr);
    // This is -360: slot 99 begins 360 units below the viewport's top and ends at 460, its bottom
    // edge.
    EXPECT_FLOAT_EQ(UI::RectOf(last->gameObject())->anchoredPosition.y, -99 * 100 + (100 * 100 - 460));
}

TEST_F(RecyclingListViewTest, TheSlotCountChangesWithoutMovingTheScrollPosition) {
    Init(11);
    list->SetScrollPosition(400);
    list->SetListItemCount(21);
    EXPECT_FLOAT_EQ(list->ScrollPosition(), 400) << "growing keeps the place";
    list->SetListItemCount(12);
    EXPECT_FLOAT_EQ(list->ScrollPosition(), 400);
    // Six slots are 600 units high, which leaves 600 - 460 = 140 to scroll.
    list->SetListItemCount(6);
    EXPECT_FLOAT_EQ(list->ScrollPosition(), 140) << "a list now too short is pulled back to its end";
    // With true the list goes back to the top, even though the count stays the same.
    list->SetListItemCount(6, true);
    EXPECT_FLOAT_EQ(list->ScrollPosition(), 0);

    // Earlier fills have already counted calls, so the map is emptied to show the refresh alone.
    asked.clear();
    list->RefreshAllShownItem();
    EXPECT_EQ(asked, (std::map<int, int>{{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}}))
        << "every shown slot is asked again";
}

TEST_F(RecyclingListViewTest, ASlotWithoutAViewEndsTheList) {
    Init(11, 10);
    // Far past the end, so the list has to find slot 10 empty and settle at 540 instead of the 640
    // that eleven slots would allow.
    list->SetScrollPosition(10000);
    EXPECT_EQ(list->GetShownItemByItemIndex(10), nullptr);
    EXPECT_FLOAT_EQ(list->ScrollPosition(), 10 * 100 - 460) << "the list ends after slot 9";
    EXPECT_EQ(ShownSlots().count(9), 1u);
}

TEST_F(RecyclingListViewTest, TheWheelScrollsOnlyWhenThePointerIsOverTheList) {
    Init(50);
    host.QueueScroll({180, 320}, -2);
    Frames(1);
    EXPECT_FLOAT_EQ(list->ScrollPosition(), 2 * list->wheelStep)
        << "turning towards the player goes down the list";
    host.QueueScroll({180, 320}, 1);
    Frames(1);
    EXPECT_FLOAT_EQ(list->ScrollPosition(), list->wheelStep);
    // The viewport covers screen y 205 to 435, so 630 is outside it and 320 is its centre.
    host.QueueScroll({180, 630}, -3);
    Frames(1);
    EXPECT_FLOAT_EQ(list->ScrollPosition(), list->wheelStep) << "outside the viewport the wheel does nothing";
    host.QueueScroll({180, 320}, 50);
    Frames(1);
    EXPECT_FLOAT_EQ(list->ScrollPosition(), 0) << "the top is as far as it goes";
}

TEST_F(RecyclingListViewTest, ADragMovesTheListAndAFlingCarriesOnThenStops) {
    Init(200);
    Drag(500, 700, 4);  // finger up by 200 canvas units: later slots come up
    const float released = list->ScrollPosition();
    EXPECT_GE(released, 150);
    EXPECT_TRUE(list->IsMoving());
    Frames(10);
    const float later = list->ScrollPosition();
    EXPECT_GT(later, released) << "the list glides on after the finger lifts";
    // Ten seconds of frames, ample for the glide to die out.
    Frames(600);
    EXPECT_FALSE(list->IsMoving());
    const float rest = list->ScrollPosition();
    Frames(10);
    EXPECT_FLOAT_EQ(list->ScrollPosition(), rest);

    Drag(700, 500, 4);
    EXPECT_LT(list->ScrollPosition(), rest) << "a drag down goes back up the list";
    // Two moves of 220 units each make a much faster fling than the earlier drags; it too must
    // stop within the list's range.
    Drag(420, 860, 2);
    Frames(600);
    EXPECT_FALSE(list->IsMoving());
    EXPECT_LE(list->ScrollPosition(), list->MaxScrollPosition());
}

}  // namespace
}  // namespace eng
