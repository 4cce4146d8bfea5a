#pragma once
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
    LoadingTipStatus mLoadingTipStatus = LoadingTipStatus::Idle;

    void CreateRows();
    void RefeshList();
    eng::RecyclingListItem* OnGetItemByIndex(eng::RecyclingListView& listView, int index);
    void UpdateLoadingTip(eng::RecyclingListItem* item);
    void OnLoadMoreBtnClicked();
    void OnDataSourceLoadMoreFinished();
    // A failed page request gives the row back to the player.
    void OnDataSourceLoadMoreFailed();
};
