/*
 * Feeds a recycling list with player rows and, after the last one, a button that loads a further
 * page. The list asks for each index through a callback, and the answer comes from the data
 * source's current rows. A click marks the tab as loading and sends the request; the page's
 * arrival sets it back to idle and refreshes the list. Both the loading state and the flag for
 * further pages are kept per tab and looked up by Data::RankTab().
 */
#include "leaderboard/LeaderBoardListView.h"

#include "config/Data.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RecyclingListView.h"
#include "leaderboard/LeaderBoardDataSource.h"
#include "leaderboard/LeaderBoardItem.h"

namespace {

int RowCount() {
    LeaderBoardDataSource* source = LeaderBoardDataSource::Get();
    return source ? source->TotalItemCount() : 0;
}

}  // namespace

LeaderBoardListView* LeaderBoardListView::Get() {
    if (LeaderBoardListView* v = instance.Get(); v && !v->gameObject()->IsDestroyed()) return v;
    auto found = eng::World::FindObjectsOfType<LeaderBoardListView>();
    instance =
        found.empty() ? eng::Weak<LeaderBoardListView>() : found.front()->WeakSelf<LeaderBoardListView>();
    return instance.Get();
}

// Runs once, from the first refresh, since built_ then sends later ones to the update path. The
// callback holds a weak reference, so a list that outlives this view gets null instead of calling
// into a dead object.
void LeaderBoardListView::CreateRows() {
    if (!mLoopListView) return;
    ResetLoadingTips();
    built_ = true;
    eng::Weak<LeaderBoardListView> self = WeakSelf<LeaderBoardListView>();
    // One slot more than there are rows: with 20 rows the indices run from 0 to 20, and 20 is the
    // place of the load button.
    mLoopListView->InitListView(RowCount() + 1, [self](eng::RecyclingListView& list, int index) {
        LeaderBoardListView* v = self.Get();
        return v ? v->OnGetItemByIndex(list, index) : nullptr;
    });
}

void LeaderBoardListView::RefeshList() {
    if (!mLoopListView) return;
    if (!built_) {
        CreateRows();
        return;
    }
    // The count can stay equal while other players stand behind it, for example after a change of
    // tab, so the shown rows are refreshed as well.
    mLoopListView->SetListItemCount(RowCount() + 1, false);
    mLoopListView->RefreshAllShownItem();
}

eng::RecyclingListItem* LeaderBoardListView::OnGetItemByIndex(eng::RecyclingListView& listView, int index) {
    if (index < 0) return nullptr;
    const int rows = RowCount();
    const size_t tab = Data::RankTab();
    // Fewer rows than one full page means there is nothing further to fetch. The extra slot then
    // falls through to the data lookup, which finds no row there and returns null.
    if (rows < Data::TAKE_RANK) Data::listLoadMore[tab] = false;
    if (rows >= Data::TAKE_RANK && index == rows) {
        // Once a tab's last page has come, there is nothing more to offer.
        if (!Data::listLoadMore[tab]) return nullptr;
        eng::RecyclingListItem* item = listView.NewListViewItem(LOAD_MORE_TEMPLATE);
        if (!item) return nullptr;
        // Items are reused, and a listener added on each reuse would make one click fire several
        // times.
        if (!item->isInitHandlerCalled) {
            item->isInitHandlerCalled = true;
            eng::Weak<LeaderBoardListView> self = WeakSelf<LeaderBoardListView>();
            if (auto* button = item->gameObject()->GetComponent<eng::Button>())
                button->onClick.AddListener([self] {
                    if (LeaderBoardListView* v = self.Get()) v->OnLoadMoreBtnClicked();
                });
        }
        // Outside the guard above, because a reused item may still show the state of another tab.
        UpdateLoadingTip(item);
        return item;
    }
    LeaderBoardDataSource* source = LeaderBoardDataSource::Get();
    const LeaderBoardItemData* data = source ? source->GetItemDataByIndex(index) : nullptr;
    if (!data) return nullptr;
    eng::RecyclingListItem* item = listView.NewListViewItem(ITEM_TEMPLATE);
    auto* row = item ? item->gameObject()->GetComponent<LeaderBoardItem>() : nullptr;
    if (!row) return nullptr;
    if (!item->isInitHandlerCalled) {
        item->isInitHandlerCalled = true;
        row->Init();
    }
    row->SetItemData(*data, index);
    return item;
}

void LeaderBoardListView::UpdateLoadingTip(eng::RecyclingListItem* item) {
    // Callers may pass the result of a lookup that found nothing, or an ordinary row; both are
    // left alone.
    if (!item || item->templateName != LOAD_MORE_TEMPLATE) return;
    const bool loading = mLoadingTipStatus[Data::RankTab()] == LoadingTipStatus::Loading;
    if (eng::Transform* icon = item->transform()->Find("WaitingIcon")) icon->gameObject()->SetActive(loading);
    if (eng::Transform* text = item->transform()->Find("Text"))
        if (auto* t = text->gameObject()->GetComponent<eng::Text>())
            t->SetText(loading ? TEXT_LOADING : TEXT_LOAD_MORE);
}

void LeaderBoardListView::OnLoadMoreBtnClicked() {
    if (!mLoopListView || mLoopListView->ShownItemCount() == 0) return;
    // A second click during a load is ignored, so the same page is not requested twice.
    if (mLoadingTipStatus[Data::RankTab()] != LoadingTipStatus::Idle) return;
    eng::RecyclingListItem* item = mLoopListView->GetShownItemByItemIndex(RowCount());
    if (!item) return;
    // Set before the request goes out, because the finish handler does nothing unless it finds the
    // tab loading.
    mLoadingTipStatus[Data::RankTab()] = LoadingTipStatus::Loading;
    UpdateLoadingTip(item);
    eng::Weak<LeaderBoardListView> self = WeakSelf<LeaderBoardListView>();
    if (LeaderBoardDataSource* source = LeaderBoardDataSource::Get())
        source->RequestLoadMoreDataList([self] {
            if (LeaderBoardListView* v = self.Get()) v->OnDataSourceLoadMoreFinished();
        });
}

void LeaderBoardListView::OnDataSourceLoadMoreFinished() {
    if (!mLoopListView || mLoopListView->ShownItemCount() == 0) return;
    // This is the tab shown when the page arrives, not necessarily the one clicked. If it has no
    // load under way, nothing is redrawn.
    LoadingTipStatus& status = mLoadingTipStatus[Data::RankTab()];
    if (status != LoadingTipStatus::Loading) return;
    // Must precede the refresh, which draws the button from this status.
    status = LoadingTipStatus::Idle;
    RefeshList();
}

// Ends a load without a new page: the tab's button becomes clickable again and the rows stay as
// they are. An index out of range or a tab that is not loading is ignored.
void LeaderBoardListView::GiveBackLoadMore(size_t tab) {
    if (tab >= mLoadingTipStatus.size() || mLoadingTipStatus[tab] != LoadingTipStatus::Loading) return;
    mLoadingTipStatus[tab] = LoadingTipStatus::Idle;
    // Only the shown tab has a button to redraw; another tab's button picks up its status when it
    // is next built.
    if (mLoopListView && tab == Data::RankTab())
        UpdateLoadingTip(mLoopListView->GetShownItemByItemIndex(RowCount()));
}

// Covers all tabs at once. A page arriving after this finds its tab idle, so the finish handler
// does not refresh the list.
void LeaderBoardListView::ResetLoadingTips() {
    mLoadingTipStatus.fill(LoadingTipStatus::Idle);
}
