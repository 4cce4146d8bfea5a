#pragma once
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Weak.h"
#include "leaderboard/LeaderBoardDatas.h"
#include "leaderboard/LeaderBoardItemData.h"

namespace eng {
struct Sprite;
}

// The rows of the leaderboard's current tab.
class LeaderBoardDataSource : public eng::Component {
public:
    static inline eng::Weak<LeaderBoardDataSource> instance;
    // The live one, looked up in the scene when not known yet.
    static LeaderBoardDataSource* Get();
    static constexpr size_t YESTERDAY_ROWS = 10;
    static inline const std::string YESTERDAY_CAPTION = "YESTERDAY'S TOP TEN";

    std::array<const eng::Sprite*, 3> spriteObjArray{};
    std::vector<LeaderBoardItemData> mItemDataList;
    std::function<void()> mOnLoadMoreFinished;

    int TotalItemCount() const { return static_cast<int>(mItemDataList.size()); }
    // Null below 0 or from the count on.
    const LeaderBoardItemData* GetItemDataByIndex(int index) const;
    // The first page of a tab, as received.
    void DoRefreshDataSource(const std::vector<LeaderBoardDatas::Player>& players);
    // The DAILY tab: today's rows, then a caption and yesterday's first YESTERDAY_ROWS.
    void DoRefreshDaily(const std::vector<LeaderBoardDatas::Player>& today,
                        const std::vector<LeaderBoardDatas::Player>& yesterday);
    // A further page: its negative scores show as 0, and a short page is the last one.
    void DoLoadMoreDataSource(const std::vector<LeaderBoardDatas::Player>& players);
    void RequestLoadMoreDataList(std::function<void()> onLoadMoreFinished);
};
