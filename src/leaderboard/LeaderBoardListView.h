#pragma once
#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Weak.h"

namespace eng {
class RecyclingListView;
class RecyclingListItem;
}  // namespace eng

// Feeds the recycling list with the rows of LeaderBoardDataSource plus one slot at the end
// for the load-more row.
class LeaderBoardListView : public eng::Component {
public:
    enum class LoadingTipStatus { Idle, Loading };
    static inline const std::string ITEM_TEMPLATE = "LeaderBoardItem";
    static inline const std::string LOAD_MORE_TEMPLATE = "LeaderBoardLoadMore";
    static inline const std::string TEXT_LOAD_MORE = "Click to Load More";
    static inline const std::string TEXT_LOADING = "Loading ...";

    static inline eng::Weak<LeaderBoardListView> instance;
    static LeaderBoardListView* Get();

    eng::RecyclingListView* mLoopListView = nullptr;
    // Per tab (today, this week, all time): whether a page it asked for is under way.
    std::array<LoadingTipStatus, 3> mLoadingTipStatus{};

    void CreateRows();
    // Builds the list instead when it was never built in this scene.
    void RefeshList();
    eng::RecyclingListItem* OnGetItemByIndex(eng::RecyclingListView& listView, int index);
    void UpdateLoadingTip(eng::RecyclingListItem* item);
    void OnLoadMoreBtnClicked();
    void OnDataSourceLoadMoreFinished();
    // A page request of `tab` that added nothing to the shown list (it failed, came too late,
    // or belongs to a tab not shown) gives that tab's row back to the player.
    void GiveBackLoadMore(size_t tab);
    // Every tab's row offers loading again (the ranks were forgotten).
    void ResetLoadingTips();

private:
    bool built_ = false;
};
