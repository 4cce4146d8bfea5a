/*
 * Checks the leaderboard screen in ordinary use: its rows, the load-more row, renaming, tabs, ads
 * and the ways in and out. An opening sends a request through DataServer; its reply fills
 * RankTabs::listRanks, the data source holds the items, and the recycling list shows them in row
 * views. Server rows are seeded before the board opens, and some frames run after a reply so that
 * the views have caught up. Popup number, page counters and load-more flags live in Data and are
 * shared by the scenes.
 */
#include "engine/ads/HouseAds.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RecyclingListView.h"
#include "game/leaderboard/LeaderBoardFixture.h"
#include "leaderboard/HiScore.h"
#include "leaderboard/LeaderBoardItem.h"
#include "leaderboard/RankTabs.h"
#include "screens/GameOver.h"
#include "screens/Setting.h"

namespace {

class LeaderBoardScreenTest : public LeaderBoardFixture {
protected:
    eng::RecyclingListView& list() { return *listView().mLoopListView; }
    // Null when the index after the last row has no view, either because it is scrolled off or
    // because the list offers no such row; hence the ScrollToEnd before a null is taken to mean
    // the second.
    eng::RecyclingListItem* LoadMoreRow() { return list().GetShownItemByItemIndex(rows().TotalItemCount()); }
    static std::string TextOf(eng::RecyclingListItem* row) {
        return row->transform()->Find("Text")->gameObject()->GetComponent<eng::Text>()->text();
    }
    static bool WaitingIconShown(eng::RecyclingListItem* row) {
        return row->transform()->Find("WaitingIcon")->gameObject()->activeSelf();
    }
    // Row views are read right after this, so the list needs a frame to lay out its end first.
    void ScrollToEnd() {
        list().SetScrollPosition(1e6f);
        host.Frame(FRAME);
    }
};

TEST_F(LeaderBoardScreenTest, TheTopThreeRowsShowIconsInGoldAndTheOthersTheirNumberInWhite) {
    Seed(12);
    OpenBoardInMenu();
    EXPECT_TRUE(board().Frame->gameObject()->activeSelf());
    EXPECT_FALSE(board().loadingObject->activeSelf());
    struct Case {
        int index;
        bool icon;
        std::string name;
    };
    // Rows 2 and 3 lie on either side of the border between icon and number. Row 3 shows "4" and
    // the score 1000 - 10 * 3 = 970. The number text is set even where the icon replaces it, so
    // row 0 still holds "1".
    for (Case c : {Case{0, true, "Seed 0"}, Case{2, true, "Seed 2"}, Case{3, false, "Seed 3"}}) {
        SCOPED_TRACE(c.index);
        auto* item = list().GetShownItemByItemIndex(c.index)->gameObject()->GetComponent<LeaderBoardItem>();
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->mIcon->gameObject()->activeSelf(), c.icon);
        EXPECT_EQ(item->mSTT->gameObject()->activeSelf(), !c.icon);
        EXPECT_EQ(item->mSTT->text(), std::to_string(c.index + 1));
        EXPECT_EQ(item->mNameText->text(), c.name);
        EXPECT_EQ(item->mScore->text(), std::to_string(1000 - 10 * c.index));
        const eng::Color ink = c.icon ? LeaderBoardItem::GOLD : LeaderBoardItem::WHITE;
        EXPECT_EQ(item->mNameText->color(), ink);
        EXPECT_EQ(item->mScore->color(), ink);
        if (c.icon) {
            EXPECT_EQ(item->mIcon->sprite(), rows().spriteObjArray[static_cast<size_t>(c.index)]);
        }
    }
    HiScore& own = *board().playerHiScores;
    EXPECT_EQ(own.txtName->text(), Data::namePlayer);
    EXPECT_EQ(own.txtScore->text(), "0");
}

// The server places a player without a score at 0, which is no place on the board.
TEST_F(LeaderBoardScreenTest, ThePlayersOwnRowShowsTheirPlaceOrADashWithoutOne) {
    struct Case {
        int best;
        std::string shown;
    };
    // 995 falls between the seeded 1000 and 990, which gives second place.
    for (Case c : {Case{0, "-"}, Case{995, "#2"}}) {
        SCOPED_TRACE(c.best);
        Utilities::PlayerPrefs::SetInt(Data::KEY_BEST_SCORE, c.best);
        // Without the reset the ranks of the first case could satisfy the wait in OpenBoardInMenu
        // before a new reply has come.
        RankTabs::ResetForTests();
        Seed(3);
        OpenBoardInMenu();
        EXPECT_EQ(board().playerHiScores->txtStt->text(), c.shown);
        EXPECT_EQ(board().playerHiScores->txtScore->text(), std::to_string(c.best));
    }
}

// Feeds the data source by hand instead of through a reply. A refresh keeps -5 as it is, while an
// added page turns it into 0.
TEST_F(LeaderBoardScreenTest, ANegativeScoreShowsAsZeroOnlyOnAddedPages) {
    OpenMenu();
    LeaderBoardDataSource& source = rows();
    std::vector<LeaderBoardDatas::Player> page(10, LeaderBoardDatas::Player("Neg", -5, 0, 0, 0));
    source.DoRefreshDataSource(page);
    EXPECT_EQ(source.GetItemDataByIndex(9)->mScore, -5);
    EXPECT_EQ(source.GetItemDataByIndex(3)->mIcon, nullptr);
    EXPECT_EQ(source.GetItemDataByIndex(1)->mIcon, source.spriteObjArray[1]);
    source.DoLoadMoreDataSource(page);
    EXPECT_EQ(source.TotalItemCount(), 20);
    EXPECT_EQ(source.GetItemDataByIndex(10)->mScore, 0);
    // Ids and icons go by the place in the whole list: the second page starts at index 10, so its
    // first player gets no icon, and its last has id 19. Here the indices 20 and -1, just outside
    // 0 to 19, give null.
    EXPECT_EQ(source.GetItemDataByIndex(19)->mId, 19);
    EXPECT_EQ(source.GetItemDataByIndex(10)->mIcon, nullptr);
    EXPECT_EQ(source.GetItemDataByIndex(20), nullptr);
    EXPECT_EQ(source.GetItemDataByIndex(-1), nullptr);
    EXPECT_TRUE(Data::listLoadMore[0]) << "a full page may have more after it";
}

TEST_F(LeaderBoardScreenTest, AShortTabHasNoLoadMoreRow) {
    Seed(7);
    OpenBoardInMenu();
    ScrollToEnd();
    EXPECT_EQ(rows().TotalItemCount(), 7);
    // Shows that the end of the list is in view; otherwise the null below would prove nothing.
    EXPECT_NE(list().GetShownItemByItemIndex(6), nullptr);
    EXPECT_EQ(LoadMoreRow(), nullptr);
    EXPECT_FALSE(Data::listLoadMore[0]);
}

TEST_F(LeaderBoardScreenTest, TheLoadMoreRowLoadsTheNextPageAndGoesAwayAfterTheLast) {
    Seed(15);
    OpenBoardInMenu();
    ScrollToEnd();
    eng::RecyclingListItem* row = LoadMoreRow();
    ASSERT_NE(row, nullptr) << "ten rows: the load-more row is offered";
    EXPECT_EQ(TextOf(row), "Click to Load More");
    EXPECT_FALSE(WaitingIconShown(row));

    Tap(row->gameObject());
    row = LoadMoreRow();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(TextOf(row), "Loading ...");
    EXPECT_TRUE(WaitingIconShown(row));
    ASSERT_TRUE(RunUntil([this] { return rows().TotalItemCount() == 15; }));
    EXPECT_EQ(listView().mLoadingTipStatus[0], LeaderBoardListView::LoadingTipStatus::Idle);
    // Fifteen rows and the slot after them. The slot still counts here, so whether the row is gone
    // has to be checked by scrolling to it.
    EXPECT_EQ(list().ItemTotalCount(), 16);
    EXPECT_FALSE(Data::listLoadMore[0]) << "five rows: that was the last page";
    ScrollToEnd();
    EXPECT_NE(list().GetShownItemByItemIndex(14), nullptr);
    EXPECT_EQ(LoadMoreRow(), nullptr) << "nothing more is offered after the last page";
}

TEST_F(LeaderBoardScreenTest, AFailedPageGivesTheRowBackWithItsPageNumberKept) {
    Seed(10);
    OpenBoardInMenu();
    ScrollToEnd();
    ASSERT_NE(LoadMoreRow(), nullptr);
    // With the process gone the connection itself fails, unlike FailNext, where a 503 comes back.
    server.Stop();
    listView().OnLoadMoreBtnClicked();
    ASSERT_TRUE(Idle());
    Run(0.5f);
    EXPECT_EQ(board().notiText->text(), DataServer::NOTI_MAINTENANCE);
    EXPECT_EQ(Data::listPageMore[0], 0) << "no page arrived: the next asks for page 1 again";
    eng::RecyclingListItem* row = LoadMoreRow();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(TextOf(row), "Click to Load More");
    EXPECT_FALSE(WaitingIconShown(row));
    EXPECT_EQ(rows().TotalItemCount(), 10);
}

TEST_F(LeaderBoardScreenTest, TheSeventhOpeningShowsAnInterstitialAndTheCountStartsAgain) {
    Seed(3);
    OpenMenu();
    Run(1.5f);  // the ads have loaded
    for (int opening = 1; opening <= 8; ++opening) {
        SCOPED_TRACE(opening);
        DataServer::instance->Request(DataServer::ACTION_THREE_TAB, true);
        // The ad must be up by the time Request returns, since no frame runs in between. The count
        // goes from 1 to 6, drops to 0 at the seventh opening and is 1 again at the eighth (8 %
        // 7).
        EXPECT_EQ(eng::HouseAds::Shown() == eng::ShownAd::Interstitial, opening == 7);
        EXPECT_EQ(Data::countView, opening == 7 ? 0 : opening % 7);
        // Closed at once, so that Shown() at the next opening tells of that opening alone.
        if (eng::HouseAds::Shown() != eng::ShownAd::None) eng::HouseAds::CloseShownAd();
        ASSERT_TRUE(Idle());
        Run(0.5f);
        board().Hide();
        Run(0.5f);
        EXPECT_EQ(Data::idPopup, 0);
    }
}

TEST_F(LeaderBoardScreenTest, RenamingNeedsTwoCharactersAndThenFetchesEveryTabAgain) {
    Seed(3);
    OpenBoardInMenu();
    const std::string before = Data::namePlayer;
    const size_t opens = UrlsOf("get_send_score_three_tab").size();
    // One character is too few: the box gets the former name back and no request is sent.
    board().inputField->SetText("Q");
    board().OKRename();
    EXPECT_EQ(board().inputField->text(), before);
    EXPECT_EQ(Data::namePlayer, before);
    ASSERT_TRUE(Idle());
    EXPECT_EQ(UrlsOf("get_send_score_three_tab").size(), opens);

    board().inputField->SetText("Zoë & Co");
    board().OKRename();
    EXPECT_EQ(Data::namePlayer, "Zoë & Co");
    EXPECT_EQ(eng::PreferenceStore::GetString(Data::KEY_NAME_PLAYER), "Zoë & Co");
    ASSERT_TRUE(Idle());
    Run(0.5f);
    const auto after = UrlsOf("get_send_score_three_tab");
    ASSERT_EQ(after.size(), opens + 1);
    // The name is percent-encoded byte by byte: ë is the two UTF-8 bytes C3 AB. A bare & would end
    // the parameter in the middle of the name.
    EXPECT_NE(after.back().find("&player_name=Zo%C3%AB%20%26%20Co&"), std::string::npos);
    EXPECT_EQ(board().playerHiScores->txtName->text(), "Zoë & Co");
    board().Hide();
    Run(0.5f);
    EXPECT_EQ(Data::idPopup, 0) << "closing goes back to the menu, not to the screen itself";
}

// The cases run on one board, so a refused name must leave the one taken before it: after "R" the
// name is still "Jo". Counting bytes instead of characters would let "é" through.
TEST_F(LeaderBoardScreenTest, ANameOfTwoCharactersIsTakenAndWrittenToDiskAtOnce) {
    Seed(3);
    OpenBoardInMenu();
    struct Case {
        const char* typed;
        bool taken;
    };
    // "é" is one character in two bytes.
    for (Case c : {Case{"é", false}, Case{"Jo", true}, Case{"R", false}, Case{"Øy", true}}) {
        SCOPED_TRACE(c.typed);
        const std::string before = Data::namePlayer;
        board().inputField->SetText(c.typed);
        board().OKRename();
        const std::string expected = c.taken ? c.typed : before;
        EXPECT_EQ(Data::namePlayer, expected);
        EXPECT_EQ(board().inputField->text(), expected);
        // No frame has run since OKRename, so a save put off to a later frame would be noticed
        // here.
        if (c.taken) {
            eng::PreferenceStore::Reset();  // what a game killed now would read at its next start
            EXPECT_EQ(eng::PreferenceStore::GetString(Data::KEY_NAME_PLAYER), expected);
        }
        ASSERT_TRUE(Idle());
        Run(0.5f);
    }
}

// Hiding and opening again must bring back ten rows and start the page counter anew. With the
// counter left at 1, the second round would ask for page 2 and get Seed 20 to Seed 24 in place of
// Seed 10 onward.
TEST_F(LeaderBoardScreenTest, OpenedAgainTheLoadMoreRowBringsRowsElevenToTwentyAgain) {
    Seed(25);
    OpenBoardInMenu();
    for (int opening = 1; opening <= 2; ++opening) {
        SCOPED_TRACE(opening);
        ScrollToEnd();
        listView().OnLoadMoreBtnClicked();
        ASSERT_TRUE(RunUntil([this] { return rows().TotalItemCount() == 20; }));
        EXPECT_EQ(rows().GetItemDataByIndex(10)->mName, "Seed 10");
        EXPECT_NE(UrlsOf("get_more_rank").back().find("&page=1&"), std::string::npos);
        board().Hide();
        Run(0.5f);
        DataServer::instance->Request(DataServer::ACTION_THREE_TAB, true);
        ASSERT_TRUE(RunUntil([] { return RankTabs::listRanks[0].has_value(); }));
        Run(0.5f);
        ASSERT_EQ(rows().TotalItemCount(), 10);
    }
}

TEST_F(LeaderBoardScreenTest, ATabWithoutRanksOnlyChangesItsLook) {
    OpenMenu();
    ASSERT_TRUE(Idle());
    const size_t asked = urls.size();
    board().ButtonTabClick(2);
    EXPECT_EQ(Data::TYPE_RANK, 2);
    // The chosen tab is raised and wears sprite 0; tab 0 lies flat and tab 1 wears sprite 1.
    EXPECT_FLOAT_EQ(board().imgTabObjects[2]->transform()->localPosition().y, LeaderBoard::TAB_RAISE);
    EXPECT_FLOAT_EQ(board().imgTabObjects[0]->transform()->localPosition().y, 0);
    EXPECT_EQ(board().imgTabButton[2]->sprite(), board().tabSprites[0]);
    EXPECT_EQ(board().imgTabButton[1]->sprite(), board().tabSprites[1]);
    EXPECT_EQ(Count("btn"), 1);
    Run(0.2f);
    EXPECT_EQ(urls.size(), asked);
}

// Data::idPopup is 3 while the board is open, and Escape must bring back the number of the place
// it was opened from: 0, 1 or 2.
TEST_F(LeaderBoardScreenTest, TheLeaderboardOpensFromTheMenuTheGameOverScreenAndTheSettings) {
    Seed(4);
    struct Case {
        const char* where;
        std::function<void()> open;
        int popupAfter;
    };
    const Case cases[] = {
        {"menu",
         [this] {
             OpenMenu();
             Tap(Child(eng::World::Find("Bottom"), "ButtonRank"));
         },
         0},
        {"settings",
         [this] {
             OpenGame(10);
             Setting::instance->SetActive(true);
             // Set by hand along with SetActive, so that the leaderboard has a number to return
             // to.
             Data::idPopup = 1;
             Run(0.5f);
             Tap(Child(Setting::instance->frame, "ButtonRank"));
         },
         1},
        {"game over",
         [this] {
             OpenGame(10);
             GameOver::instance->SetActive(true, false);
             Data::idPopup = 2;
             Run(3.0f);
             Tap(Child(GameOver::instance->frame, "Panel/ButtonRank"));
         },
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        c.open();
        ASSERT_TRUE(RunUntil([] { return RankTabs::listRanks[0].has_value(); }));
        Run(0.5f);
        EXPECT_EQ(Data::idPopup, 3);
        EXPECT_TRUE(board().Frame->gameObject()->activeSelf());
        EXPECT_EQ(rows().TotalItemCount(), 4);
        Escape();
        Run(0.5f);
        EXPECT_EQ(Data::idPopup, c.popupAfter);
        EXPECT_FALSE(board().Frame->gameObject()->activeSelf());
    }
}

}  // namespace
