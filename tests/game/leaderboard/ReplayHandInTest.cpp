// The replay of a new best handed in to the real server, whose checker here is the server tests'
// stand-in (its "replay" says what to answer).
#include "engine/core/World.h"
#include "game/leaderboard/LeaderBoardFixture.h"
#include "leaderboard/LeaderBoardItem.h"
#include "leaderboard/ReplayHandIn.h"

namespace {

class ReplayHandInTest : public LeaderBoardFixture {
protected:
    // Names this device as the player; the refused replay further down names someone else instead.
    static std::string Playing(int score) {
        return "play 10 " + eng::Application::DeviceUniqueIdentifier() + " " + std::to_string(score) + "\n";
    }
    static ReplayOutbox& outbox() { return ReplayHandIn::instance->Outbox(); }
    // The instance is tested too, so this can be called before one exists. UnderWay stays true
    // during a retry pause, so the wait covers pauses as well.
    bool Settled() {
        return RunUntil([] { return ReplayHandIn::instance && !ReplayHandIn::instance->UnderWay(); });
    }
    // The row views showing a verified mark, by row number.
    static std::vector<int> MarkedRows() {
        std::vector<int> marked;
        for (LeaderBoardItem* item : eng::World::FindObjectsOfType<LeaderBoardItem>())
            if (item->mVerified && item->mVerified->gameObject()->activeSelf())
                marked.push_back(item->mItemDataIndex);
        // Sorted so that the result does not depend on the order in which the views are found.
        std::sort(marked.begin(), marked.end());
        return marked;
    }
};

}  // namespace

TEST_F(ReplayHandInTest, ANewBestsReplayIsHandedInAndItsRowIsMarkedVerified) {
    Seed(3);
    OpenMenu();
    // 995 lies between the seeded 1000 and 990, so the player's row is expected at index 1 of
    // four.
    ReplayHandIn::instance->HandIn(10, 995, Playing(995));
    ASSERT_TRUE(Settled());
    const auto sends = UrlsOf(ReplayHandIn::PATH);
    ASSERT_EQ(sends.size(), 1u);
    EXPECT_NE(sends[0].find("&name_game=Block_quorvat_jewelcu&"), std::string::npos);
    EXPECT_NE(sends[0].find("&score=995&"), std::string::npos);
    EXPECT_TRUE(outbox().Waiting().empty());
    OpenBoardInMenu();
    ASSERT_EQ(rows().TotalItemCount(), 4);
    EXPECT_EQ(rows().GetItemDataByIndex(1)->mName, Data::namePlayer);
    EXPECT_TRUE(rows().GetItemDataByIndex(1)->mVerified);
    EXPECT_FALSE(rows().GetItemDataByIndex(0)->mVerified) << "a seeded score came without a replay";
    EXPECT_EQ(MarkedRows(), std::vector<int>{1});
}

TEST_F(ReplayHandInTest, OfflineTheReplayWaitsAndGoesLaterWithAGrowingPause) {
    OpenMenu();
    // Two 503s make the third send the one that succeeds.
    FailNext(ReplayHandIn::PATH, 2);
    ReplayHandIn::instance->HandIn(10, 40, Playing(40));
    // A URL is noted when its request starts, so the pending count must be 0 as well: by then the
    // failure has come back and the first pause can be timed.
    ASSERT_TRUE(RunUntil(
        [this] { return UrlsOf(ReplayHandIn::PATH).size() == 1 && eng::Http::PendingCount() == 0; }));
    EXPECT_TRUE(ReplayHandIn::instance->UnderWay());
    EXPECT_EQ(outbox().Waiting(), (std::vector<ReplayOutbox::Entry>{{10, 40}})) << "kept for a later run too";
    // Stops one second short of the pause, and the Run(2) after it ends one second past. With a
    // first pause of F seconds, the second send comes about F after the first failure and the
    // third about 2F after the second.
    Run(ReplayHandIn::FIRST_RETRY_SECONDS - 1);
    EXPECT_EQ(UrlsOf(ReplayHandIn::PATH).size(), 1u) << "not before the pause";
    Run(2);
    ASSERT_TRUE(RunUntil([this] { return UrlsOf(ReplayHandIn::PATH).size() == 2; }));
    Run(2 * ReplayHandIn::FIRST_RETRY_SECONDS - 1);
    EXPECT_EQ(UrlsOf(ReplayHandIn::PATH).size(), 2u) << "the second pause is twice as long";
    Run(2);
    ASSERT_TRUE(Settled());
    EXPECT_EQ(UrlsOf(ReplayHandIn::PATH).size(), 3u);
    EXPECT_TRUE(outbox().Waiting().empty());
}

TEST_F(ReplayHandInTest, WhatAnEarlierRunLeftIsHandedInAtStartAndARefusedReplayIsDropped) {
    ReplayOutbox left(ReplayOutbox::DefaultFolder());
    // Put into the outbox folder before the menu opens, because replays left waiting are picked up
    // at the start.
    ASSERT_TRUE(left.Put({10, 70}, Playing(70)));
    ASSERT_TRUE(left.Put({8, 600}, "play 8 someone-else 600\n"));
    OpenMenu();
    ASSERT_TRUE(Settled());
    EXPECT_EQ(UrlsOf(ReplayHandIn::PATH).size(), 2u);
    EXPECT_TRUE(left.Waiting().empty()) << "the verified one and the refused one are both done with";
    // Twice the longest pause is time enough for a retry to show itself.
    Run(2 * ReplayHandIn::LAST_RETRY_SECONDS);
    EXPECT_EQ(UrlsOf(ReplayHandIn::PATH).size(), 2u) << "a refused replay is not sent again";
    Data::TYPE_RANK = 2;
    DataServer::instance->Request(DataServer::ACTION_THREE_TAB, false);
    // Nothing was seeded in this test, so the 70 comes from the replay that was verified.
    ASSERT_TRUE(RunUntil([] { return RankTabs::listRanks[2].has_value(); }));
    EXPECT_EQ(RankTabs::listRanks[2]->score, 70);
}
