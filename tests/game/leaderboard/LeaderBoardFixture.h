#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/CurlHttpBackend.h"
#include "engine/net/Http.h"
#include "engine/net/Network.h"
#include "engine/net/Url.h"
#include "engine/platform/Application.h"
#include "engine/ui/RecyclingListView.h"
#include "game/screens/ScreensFixture.h"
#include "leaderboard/DataServer.h"
#include "leaderboard/LeaderBoard.h"
#include "leaderboard/LeaderBoardDataSource.h"
#include "leaderboard/LeaderBoardListView.h"
#include "leaderboard/RankTabs.h"
#include "support/LeaderboardServerProcess.h"
#include "support/SettingScope.h"

// Requests go over the network as usual; their URLs are noted on the way out. A test may hold
// the replies back (to let them arrive when it chooses) or answer the next requests under a
// path with a 503 without asking the server.
class RecordingHttpBackend : public eng::HttpBackend {
public:
    explicit RecordingHttpBackend(std::vector<std::string>* urls) : urls_(urls) {}
    void Start(uint64_t id, const eng::HttpRequest& request) override {
        urls_->push_back(request.url);
        if (failNext > 0 && request.url.find("/" + failPath + "?") != std::string::npos) {
            --failNext;
            eng::HttpResponse busy;
            busy.status = 503;
            arrived_.emplace_back(id, busy);
            return;
        }
        curl_.Start(id, request);
    }
    void Poll(std::vector<std::pair<uint64_t, eng::HttpResponse>>& finished) override {
        curl_.Poll(arrived_);
        if (hold) return;
        if (newestFirst && !arrived_.empty()) {
            finished.push_back(std::move(arrived_.back()));
            arrived_.pop_back();
            return;
        }
        for (auto& f : arrived_) finished.push_back(std::move(f));
        arrived_.clear();
    }
    void CancelAll() override {
        curl_.CancelAll();
        arrived_.clear();
    }
    // Replies that came back while held.
    size_t HeldCount() const { return arrived_.size(); }

    bool hold = false;
    // Held replies arrive one a frame, newest first (a slow server answers an old request last).
    bool newestFirst = false;
    int failNext = 0;
    std::string failPath;

private:
    std::vector<std::string>* urls_;
    eng::CurlHttpBackend curl_;
    std::vector<std::pair<uint64_t, eng::HttpResponse>> arrived_;
};

// Both scenes headless against the real leaderboard server on 127.0.0.1, with its own
// SQLite file; the system's network counts as up.
class LeaderBoardFixture : public ScreensFixture {
protected:
    LeaderBoardFixture() {
        auto backend = std::make_unique<RecordingHttpBackend>(&urls);
        http = backend.get();
        eng::Http::SetBackend(std::move(backend));
        eng::Network::SetReachableForTests(true);
    }
    ~LeaderBoardFixture() override {
        eng::Http::SetBackend(nullptr);
        eng::Network::SetReachableForTests(std::nullopt);
    }
    void SetUp() override { ASSERT_GT(server.port, 0) << "the leaderboard server did not start"; }

    // Frames (with a little real time for the network between them) until `done` holds;
    // false after about ten seconds.
    bool RunUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 2500; ++i) {
            if (done()) return true;
            host.Frame(FRAME);
            std::this_thread::sleep_for(std::chrono::milliseconds(4));
        }
        return done();
    }
    bool Idle() {
        return RunUntil([] { return eng::Http::PendingCount() == 0; });
    }

    // `n` other players with scores 1000, 990, ... sent straight to the server, one after
    // the other over one connection.
    void Seed(int n, const std::string& nameGame = "Block_quorvat_jewelcu") {
        for (int k = 0; k < n; ++k) {
            DataServer::UrlParams p;
            p.domain = server.BaseUrl();
            p.path = "send_score";
            p.ime = "seed-device-" + std::to_string(k);
            p.nameGame = nameGame;
            p.playerName = "Seed " + std::to_string(k);
            p.score = 1000 - 10 * k;
            eng::Http::Get({DataServer::BuildUrl(p), 10}, [](const eng::HttpResponse&) {});
            ASSERT_TRUE(Idle());
        }
    }
    // URLs asked for under a path, in order.
    std::vector<std::string> UrlsOf(const std::string& path) const {
        std::vector<std::string> out;
        for (const auto& u : urls)
            if (u.rfind(server.BaseUrl() + path + "?", 0) == 0) out.push_back(u);
        return out;
    }
    // The menu with the leaderboard opened and its first reply shown.
    void OpenBoardInMenu() {
        OpenMenu();
        ASSERT_TRUE(DataServer::instance);
        DataServer::instance->Request(DataServer::ACTION_THREE_TAB, true);
        ASSERT_TRUE(RunUntil([] { return RankTabs::listRanks[0].has_value(); }));
        Run(0.5f);
    }
    static LeaderBoard& board() { return *LeaderBoard::instance; }
    static LeaderBoardListView& listView() { return *LeaderBoardListView::Get(); }
    static LeaderBoardDataSource& rows() { return *LeaderBoardDataSource::Get(); }

    // The next `n` requests under `path` fail with a 503.
    void FailNext(const std::string& path, int n = 1) {
        http->failPath = path;
        http->failNext = n;
    }
    // Replies are kept back from now on; WaitForHeldReplies runs frames until `n` have come
    // back, ReleaseReplies lets them arrive in the next frame.
    void HoldReplies() { http->hold = true; }
    bool WaitForHeldReplies(size_t n = 1) {
        return RunUntil([this, n] { return http->HeldCount() >= n; });
    }
    void ReleaseReplies(bool newestFirst = false) {
        http->newestFirst = newestFirst;
        http->hold = false;
    }

    std::vector<std::string> urls;
    RecordingHttpBackend* http = nullptr;
    LeaderboardServerProcess server{temp.root + "/server"};
    SettingScope url{"leaderboard_url", server.BaseUrl(), "http://127.0.0.1:8731/"};
};
