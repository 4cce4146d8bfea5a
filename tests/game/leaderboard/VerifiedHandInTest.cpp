// A whole game played in the real scenes to its end hands its replay in by itself to a real
// leaderboard server that shows verified scores only and checks each replay with the game's own
// checker: the player's row comes up, marked verified. Offline at the game's end, the replay
// waits on disk and goes at the next start.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <optional>
#include <thread>

#include "board/Cells.h"
#include "engine/net/CurlHttpBackend.h"
#include "engine/net/Http.h"
#include "engine/net/Network.h"
#include "engine/ui/RecyclingListView.h"
#include "game/screens/ScreensFixture.h"
#include "leaderboard/DataServer.h"
#include "leaderboard/LeaderBoardDataSource.h"
#include "leaderboard/ReplayHandIn.h"
#include "pieces/Block.h"
#include "replay/ReplayRecorder.h"
#include "screens/SaveMe.h"
#include "support/LeaderboardServerProcess.h"
#include "support/SettingScope.h"

#if defined(MIRROWEN_VERIFY_BINARY) && defined(MIRROWEN_LEADERBOARD_SERVER)

namespace {

// A port on 127.0.0.1 that nothing listens on: a server that is down.
int ClosedPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    ::close(fd);
    return port;
}

class VerifiedHandInTest : public ScreensFixture {
protected:
    VerifiedHandInTest() {
        eng::Http::SetBackend(std::make_unique<eng::CurlHttpBackend>());
        eng::Network::SetReachableForTests(true);
    }
    ~VerifiedHandInTest() override {
        eng::Http::SetBackend(nullptr);
        eng::Network::SetReachableForTests(std::nullopt);
        ReplayRecorder::ResetForTests();
    }

    // The checker here is the sanitizer build's, on a machine that may run the whole suite at
    // once: several times slower than the one a server runs.
    std::unique_ptr<LeaderboardServerProcess> StartServer() {
        auto s = std::make_unique<LeaderboardServerProcess>(
            temp.root + "/server",
            std::vector<std::string>{"--verified-only", "--verify-cpu-seconds", "30", "--verify-timeout",
                                     "120"},
            MIRROWEN_VERIFY_BINARY);
        EXPECT_GT(s->port, 0) << "the leaderboard server did not start";
        return s;
    }

    // Frames with a little real time between them (the network and the checker run outside the
    // frames) until `done` holds; false after about a minute.
    bool RunUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 12000; ++i) {
            if (done()) return true;
            host.Frame(FRAME);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return done();
    }

    // First-fit drops a third of a second apart, the continue offer declined, until the
    // game-over screen opens; the game's score.
    int PlayToTheEnd() {
        for (int frame = 0; frame < 40000 && Data::idPopup != DialogId::GAME_OVER; ++frame) {
            if (Data::idPopup == DialogId::CONTINUE_OFFER && frame % 30 == 0 && SaveMe::instance)
                SaveMe::instance->ButtonNoThank();
            else if (frame % 20 == 0)
                DropFirstFit();
            host.Frame(FRAME);
        }
        EXPECT_EQ(Data::idPopup, DialogId::GAME_OVER) << "the game did not end";
        return Manager::instance ? Manager::instance->score : -1;
    }
    void DropFirstFit() {
        if (Data::isPauseGame || Data::isGameOver || !Manager::instance) return;
        for (Block* b : Manager::instance->LiveBlocks())
            for (int i = 0; i < Data::MATRIX_N; ++i)
                for (int j = 0; j < Data::MATRIX_N; ++j)
                    if (!Cells::instance->IsActiveCell(i, j) &&
                        Manager::instance->DropPiece(b->idPosInBot, i, j))
                        return;
    }

    static bool Settled() { return ReplayHandIn::instance && !ReplayHandIn::instance->UnderWay(); }
    static std::vector<ReplayOutbox::Entry> Waiting() {
        return ReplayOutbox(ReplayOutbox::DefaultFolder()).Waiting();
    }

    // The all-time rows the leaderboard screen shows, once the menu has asked for them.
    std::vector<LeaderBoardItemData> AllTimeRows() {
        OpenMenu();
        std::vector<LeaderBoardItemData> rows;
        if (!DataServer::instance) return rows;
        Data::TYPE_RANK = 2;
        DataServer::instance->Request(DataServer::ACTION_THREE_TAB, true);
        if (!RunUntil([] { return RankTabs::listRanks[2].has_value(); })) return rows;
        Run(0.5f);
        LeaderBoardDataSource& source = *LeaderBoardDataSource::Get();
        for (int k = 0; k < source.TotalItemCount(); ++k) rows.push_back(*source.GetItemDataByIndex(k));
        return rows;
    }

    SettingScope noAds{"ads_enabled", "false", "true"};
};

}  // namespace

TEST_F(VerifiedHandInTest, AGamePlayedToItsEndAppearsVerifiedOnAVerifiedOnlyServer) {
    auto server = StartServer();
    SettingScope url{"leaderboard_url", server->BaseUrl(), "http://127.0.0.1:8731/"};
    OpenGame(10);
    const int score = PlayToTheEnd();
    ASSERT_GT(score, 0);
    ASSERT_TRUE(RunUntil([] { return Settled(); })) << "the replay was not handed in";
    EXPECT_TRUE(Waiting().empty()) << "the server answered for good";
    const std::vector<LeaderBoardItemData> rows = AllTimeRows();
    ASSERT_EQ(rows.size(), 1u) << "only the checked score is shown";
    EXPECT_EQ(rows[0].mName, Data::namePlayer);
    EXPECT_EQ(rows[0].mScore, score);
    EXPECT_TRUE(rows[0].mVerified);
}

TEST_F(VerifiedHandInTest, OfflineAtTheGamesEndTheReplayWaitsAndGoesAtTheNextStart) {
    std::optional<SettingScope> down;
    down.emplace("leaderboard_url", "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/",
                 "http://127.0.0.1:8731/");
    OpenGame(8);
    const int score = PlayToTheEnd();
    ASSERT_GT(score, 0);
    ASSERT_TRUE(RunUntil([] { return !Waiting().empty() && eng::Http::PendingCount() == 0; }));
    EXPECT_EQ(Waiting(), (std::vector<ReplayOutbox::Entry>{{8, score}})) << "kept on disk for later";
    EXPECT_TRUE(ReplayHandIn::instance->UnderWay()) << "to be tried again";

    // The game is closed; the server comes up; the next start hands the replay in.
    eng::World::Reset();
    down.reset();
    auto server = StartServer();
    SettingScope url{"leaderboard_url", server->BaseUrl(), "http://127.0.0.1:8731/"};
    OpenMenu();
    ASSERT_TRUE(RunUntil([] { return Settled() && Waiting().empty(); })) << "the waiting replay did not go";
    const std::vector<LeaderBoardItemData> rows = AllTimeRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].mScore, score);
    EXPECT_TRUE(rows[0].mVerified);
}

#endif
