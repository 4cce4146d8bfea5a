/*
 * Holds the rows of the shown tab as one flat list that the list view reads by index. A refresh
 * replaces the whole list, while a further page is appended to it. For paging, the caller's
 * callback is stored and the server is asked; when the page is added, that callback tells the view
 * to redraw.
 */
#include "leaderboard/LeaderBoardDataSource.h"

#include <algorithm>

#include "config/Data.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "leaderboard/DataServer.h"

// The cached pointer is dropped once its object is destroyed, and the scene is searched again. The
// result is null when the scene has none, so callers must check it.
LeaderBoardDataSource* LeaderBoardDataSource::Get() {
    if (LeaderBoardDataSource* s = instance.Get(); s && !s->gameObject()->IsDestroyed()) return s;
    auto found = eng::World::FindObjectsOfType<LeaderBoardDataSource>();
    instance =
        found.empty() ? eng::Weak<LeaderBoardDataSource>() : found.front()->WeakSelf<LeaderBoardDataSource>();
    return instance.Get();
}

const LeaderBoardItemData* LeaderBoardDataSource::GetItemDataByIndex(int index) const {
    if (index < 0 || index >= TotalItemCount()) return nullptr;
    return &mItemDataList[static_cast<size_t>(index)];
}

// Only the first rows get an icon, as many as spriteObjArray holds. mPlace keeps its -1, so these
// rows are numbered by their index.
void LeaderBoardDataSource::DoRefreshDataSource(const std::vector<LeaderBoardDatas::Player>& players) {
    mItemDataList.clear();
    for (size_t i = 0; i < players.size(); ++i) {
        const eng::Sprite* icon = i < spriteObjArray.size() ? spriteObjArray[i] : nullptr;
        mItemDataList.push_back(
            {static_cast<int>(i), icon, players[i].player_name, players[i].score, players[i].verified});
    }
}

void LeaderBoardDataSource::DoRefreshDaily(const std::vector<LeaderBoardDatas::Player>& today,
                                           const std::vector<LeaderBoardDatas::Player>& yesterday) {
    DoRefreshDataSource(today);
    if (yesterday.empty()) return;
    LeaderBoardItemData caption;
    caption.mName = YESTERDAY_CAPTION;
    caption.mHeading = true;
    mItemDataList.push_back(caption);
    const size_t rows = std::min(yesterday.size(), YESTERDAY_ROWS);
    for (size_t i = 0; i < rows; ++i) {
        const eng::Sprite* icon = i < spriteObjArray.size() ? spriteObjArray[i] : nullptr;
        // The id is read before the push, so it equals the row's own index. With 5 rows today, the
        // caption sits at index 5 and yesterday's first row gets id 6 but place 0, which is shown
        // as 1.
        LeaderBoardItemData row{TotalItemCount(), icon, yesterday[i].player_name, yesterday[i].score,
                                yesterday[i].verified};
        row.mPlace = static_cast<int>(i);
        mItemDataList.push_back(row);
    }
}

void LeaderBoardDataSource::DoLoadMoreDataSource(const std::vector<LeaderBoardDatas::Player>& players) {
    const int n = TotalItemCount();
    for (size_t i = 0; i < players.size(); ++i)
        mItemDataList.push_back({n + static_cast<int>(i), nullptr, players[i].player_name,
                                 std::max(0, players[i].score), players[i].verified});
    // Cleared before the callback runs, because the redraw reads this flag to decide whether to
    // offer another page. A last page of exactly TAKE_RANK rows leaves it set, and the next, empty
    // page clears it.
    if (static_cast<int>(players.size()) < Data::TAKE_RANK) Data::listLoadMore[Data::RankTab()] = false;
    if (mOnLoadMoreFinished) mOnLoadMoreFinished();
}

// The page number goes up when the page arrives (DataServer), so that a failed page is asked
// for again rather than skipped.
void LeaderBoardDataSource::RequestLoadMoreDataList(std::function<void()> onLoadMoreFinished) {
    mOnLoadMoreFinished = std::move(onLoadMoreFinished);
    if (DataServer* server = DataServer::instance.Get()) server->Request(DataServer::ACTION_MORE_RANK, true);
}
