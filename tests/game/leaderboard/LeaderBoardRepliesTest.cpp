/*
 * Drives the leaderboard screen with failed, held or outdated replies and compares the rows, the
 * page counters and Data::idPopup, the number of the popup on top. A test seeds the server, opens
 * a scene, arranges the failure or the hold, and then causes the request. The order matters
 * because the backend picks out a request to fail when it starts, while holding acts when replies
 * are polled.
 */
#include "engine/ui/Graphic.h"
#include "engine/ui/RecyclingListView.h"
#include "game/leaderboard/LeaderBoardFixture.h"
#include "leaderboard/LeaderBoardItem.h"
#include "leaderboard/RankTabs.h"
#include "screens/GameOver.h"

// The screen against replies that come late, fail, or answer a question the screen no
// longer asks.
namespace {

class LeaderBoardRepliesTest : public LeaderBoardFixture {
protected:
    eng::RecyclingListView& list() { return *listView().mLoopListView; }
    // Rows take the indices 0 to count - 1, so the load-more row sits at the count itself: index
    // 10 under ten rows. The result is null while that row is not shown.
    eng::RecyclingListItem* LoadMoreRow() { return list().GetShownItemByItemIndex(rows().TotalItemCount()); }
    void Open() { DataServer::instance->Request(DataServer::ACTION_THREE_TAB, true); }
    // Idle also ends on a 503, so this serves for failed openings, where a wait for ranks would
    // time out. A failed ASSERT leaves just this helper, and the calling test goes on.
    void OpenAndWait() {
        Open();
        ASSERT_TRUE(Idle());
        Run(0.5f);
    }
    void PressNoticeOk() {
        Tap(Child(board().noti->gameObject(), "ButtonOK"));
        Run(0.5f);
    }
    // The position lies far beyond a list of this size, and the frame after it lets the list bring
    // its last rows into view before the load-more row is looked up.
    void PressLoadMore() {
        list().SetScrollPosition(1e6f);
        host.Frame(FRAME);
        eng::RecyclingListItem* row = LoadMoreRow();
        ASSERT_NE(row, nullptr) << "no load-more row";
        Tap(row->gameObject());
    }
    std::string NameInRow(int index) {
        eng::RecyclingListItem* row = list().GetShownItemByItemIndex(index);
        if (!row) return "(not shown)";
        return row->gameObject()->GetComponent<LeaderBoardItem>()->mNameText->text();
    }
    // One visible part is enough for true, so a false result proves that the five parts are all
    // gone.
    bool ScreenShown() const {
        return board().topUI->activeSelf() || board().botUI->activeSelf() || board().imageShadow->enabled ||
               board().Frame->gameObject()->activeSelf() || board().noti->gameObject()->activeSelf();
    }
};

// In the three cases the first opening ends without a list. The next good reply must fill both the
// data source and the visible list, which are counted apart because data can arrive without row
// views being made.
TEST_F(LeaderBoardRepliesTest, AFirstOpeningThatNeverShowedItsListShowsTheRowsOfTheNextGoodReply) {
    Seed(4);
    struct Case {
        const char* what;
        std::function<void()> firstOpening;
    };
    const Case cases[] = {
        {"opened while the server fails, notice dismissed",
         [this] {
             FailNext("get_send_score_three_tab");
             OpenAndWait();
             PressNoticeOk();
         }},
        {"closed while loading",
         [this] {
             Open();
             Run(0.1f);
             board().Hide();
             ASSERT_TRUE(Idle());
             Run(0.5f);
         }},
        {"renamed after a failure",
         [this] {
             FailNext("get_send_score_three_tab");
             OpenAndWait();
             board().inputField->SetText("Renamed");
             board().OKRename();
             ASSERT_TRUE(Idle());
             Run(0.5f);
             board().Hide();
             Run(0.5f);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OpenMenu();
        ASSERT_TRUE(Idle());
        c.firstOpening();
        OpenAndWait();
        EXPECT_TRUE(board().Frame->gameObject()->activeSelf());
        EXPECT_EQ(rows().TotalItemCount(), 4);
        EXPECT_EQ(list().ShownItemCount(), 4) << "the rows are in the list";
        EXPECT_EQ(NameInRow(3), "Seed 3");
    }
}

// Data::idPopup tells what is on top: 2 for game over, 3 for the leaderboard, 4 for the notice. OK
// on the notice leads from 4 to 2 when no list was shown, but to 3 when one was.
TEST_F(LeaderBoardRepliesTest, TheNoticesOkClosesAScreenThatHasNothingToShowAndKeepsOneThatHas) {
    Seed(10);
    // A failed first opening from the game-over screen: nothing of the screen stays over it.
    OpenGame(10);
    GameOver::instance->SetActive(true, false);
    Data::idPopup = 2;
    Run(3.0f);
    FailNext("get_send_score_three_tab");
    Tap(Child(GameOver::instance->frame, "Panel/ButtonRank"));
    ASSERT_TRUE(Idle());
    Run(0.5f);
    EXPECT_EQ(Data::idPopup, 4);
    PressNoticeOk();
    EXPECT_FALSE(ScreenShown());
    EXPECT_EQ(Data::idPopup, 2);

    // A failed page under a shown list: the list stays, dimmed over what is under it, and the
    // back key closes the screen, not what lies under it.
    OpenAndWait();
    FailNext("get_more_rank");
    PressLoadMore();
    ASSERT_TRUE(Idle());
    Run(0.5f);
    ASSERT_EQ(Data::idPopup, 4);
    PressNoticeOk();
    EXPECT_TRUE(board().Frame->gameObject()->activeSelf());
    EXPECT_TRUE(board().imageShadow->enabled);
    EXPECT_EQ(Data::idPopup, 3);
    Escape();
    Run(0.5f);
    EXPECT_FALSE(ScreenShown());
    EXPECT_EQ(Data::idPopup, 2);
}

// Both URLs must carry page=1, the failed one included, since the backend notes a URL before it
// answers with a 503. A counter moved on at sending would ask for page 2 and leave out Seed 10 to
// Seed 19.
TEST_F(LeaderBoardRepliesTest, APageAskedForAgainAfterAFailureIsTheSamePage) {
    Seed(25);
    OpenMenu();
    OpenAndWait();
    FailNext("get_more_rank");
    PressLoadMore();
    ASSERT_TRUE(Idle());
    Run(0.5f);
    PressNoticeOk();
    PressLoadMore();
    ASSERT_TRUE(RunUntil([this] { return rows().TotalItemCount() == 20; }));
    const auto pages = UrlsOf("get_more_rank");
    ASSERT_EQ(pages.size(), 2u);
    for (const auto& url : pages) EXPECT_NE(url.find("&page=1&"), std::string::npos) << url;
    EXPECT_EQ(rows().GetItemDataByIndex(10)->mName, "Seed 10");
    EXPECT_EQ(rows().GetItemDataByIndex(19)->mName, "Seed 19");
}

TEST_F(LeaderBoardRepliesTest, AReplyForAClosedScreenOnlyKeepsItsData) {
    Seed(3);
    struct Case {
        const char* what;
        bool fails;
    };
    for (Case c : {Case{"a good reply", false}, Case{"a failure", true}}) {
        SCOPED_TRACE(c.what);
        OpenMenu();
        ASSERT_TRUE(Idle());
        if (c.fails) FailNext("get_send_score_three_tab");
        // Held after the menu's own requests are done, so that the reply kept back is the
        // opening's. A 503 made by the backend waits in the same list as real replies and is held
        // too.
        HoldReplies();
        Open();
        Run(0.2f);
        board().Hide();
        ASSERT_TRUE(WaitForHeldReplies());
        Run(0.5f);
        ReleaseReplies();
        ASSERT_TRUE(Idle());
        Run(0.5f);
        EXPECT_FALSE(ScreenShown());
        EXPECT_EQ(Data::idPopup, 0);
        EXPECT_EQ(RankTabs::listRanks[0].has_value(), !c.fails) << "the data is kept";
        // The menu under it takes presses again.
        Tap(Child(eng::World::Find("Bottom"), "ButtonSetting"));
        EXPECT_EQ(Data::idPopup, 1);
        Escape();
        Run(0.5f);
    }
}

TEST_F(LeaderBoardRepliesTest, APageBelongsToTheTabThatAskedForIt) {
    Seed(25);
    OpenMenu();
    OpenAndWait();
    HoldReplies();
    PressLoadMore();
    // The tab changes while today's page is still on its way. Its ten players must go to tab 0,
    // which grows from 10 to 20 and has its page counter moved to 1; hence the later request for
    // page 2 of type 0.
    board().ButtonTabClick(1);
    ASSERT_TRUE(WaitForHeldReplies());
    ReleaseReplies();
    ASSERT_TRUE(Idle());
    Run(0.5f);
    EXPECT_EQ(rows().TotalItemCount(), 10) << "the week's list is left as it was";
    EXPECT_EQ(RankTabs::listRanks[1]->players.size(), 10u);
    EXPECT_EQ(RankTabs::listRanks[0]->players.size(), 20u);
    EXPECT_EQ(Data::listPageMore, (std::array<int, 3>{1, 0, 0}));

    board().ButtonTabClick(0);
    host.Frame(FRAME);
    EXPECT_EQ(rows().TotalItemCount(), 20);
    EXPECT_EQ(rows().GetItemDataByIndex(10)->mName, "Seed 10");
    PressLoadMore();
    ASSERT_TRUE(RunUntil([this] { return rows().TotalItemCount() == 25; }));
    EXPECT_NE(UrlsOf("get_more_rank").back().find("&page=2&type=0&"), std::string::npos)
        << "today's next page follows the one that arrived";
}

}  // namespace
