// Slow and many connections against the real server: none may keep other clients from being
// answered, with the server's default options.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "LeaderboardHarness.h"

namespace {

using namespace std::chrono_literals;

constexpr auto TRICKLE_STEP = 250ms;

std::string Source(int i) {
    return "127.0.0." + std::to_string(10 + i);
}

// Connections that each started a request and add one byte of it now and then, never finishing.
class Tricklers {
public:
    Tricklers(int port, int addresses, int perAddress) {
        for (int a = 0; a < addresses; ++a) {
            for (int i = 0; i < perAddress; ++i) {
                connections_.push_back(std::make_unique<HttpConnection>(port, Source(a)));
                connections_.back()->Send("GET /send_score?ime=slow");
            }
        }
        thread_ = std::thread([this] {
            while (!stop_) {
                for (auto& c : connections_) c->Send("x");
                std::this_thread::sleep_for(TRICKLE_STEP);
            }
        });
    }
    ~Tricklers() {
        stop_ = true;
        thread_.join();
    }

private:
    std::vector<std::unique_ptr<HttpConnection>> connections_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace

TEST(LeaderboardSlowClientTest, HundredsOfSlowConnectionsLeaveOtherClientsAnswered) {
    struct Case {
        const char* what;
        int addresses;
        int perAddress;
    };
    const Case cases[] = {
        {"300 from one address", 1, 300},
        {"30 from each of ten addresses", 10, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LeaderboardHarness lb("sqlite");
        ASSERT_TRUE(lb.ok());
        Tricklers slow(lb.port, c.addresses, c.perAddress);
        std::this_thread::sleep_for(TRICKLE_STEP * 2);
        for (int i = 0; i < 5; ++i) {
            HttpReply reply = lb.Get("/send_score", GameParams("dev-1", 10 + i, "Ann"), "127.0.0.2");
            EXPECT_EQ(reply.status, 200) << "request " << i << " of a normal client";
        }
    }
}

TEST(LeaderboardSlowClientTest, ARequestNotWholeWithinItsDeadlineIsCutOff) {
    LeaderboardHarness lb("sqlite");
    ASSERT_TRUE(lb.ok());
    HttpConnection slow(lb.port);
    ASSERT_TRUE(slow.Send("GET /send_score?ime=slow"));
    // Each byte comes well within any read time-out; only a deadline for the whole request ends it.
    bool cut = false;
    for (auto start = std::chrono::steady_clock::now();
         !cut && std::chrono::steady_clock::now() - start < 40s;) {
        slow.Send("x");
        cut = slow.ClosedWithin(TRICKLE_STEP);
    }
    EXPECT_TRUE(cut) << "the server still waits for a request that has taken 40 s";
}

TEST(LeaderboardSlowClientTest, OpenConnectionsAreCappedPerAddressAndInTotal) {
    LeaderboardHarness lb("sqlite", {"--connections-per-address", "4", "--max-connections", "10"});
    ASSERT_TRUE(lb.ok());
    std::vector<std::unique_ptr<HttpConnection>> held;
    // Opens a connection from `source` and asks for /health on it, keeping it open.
    auto open = [&](const std::string& source) {
        held.push_back(std::make_unique<HttpConnection>(lb.port, source));
        held.back()->Send(KeepAliveRequest("/health"));
        return held.back()->Read().status;
    };
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(open(Source(0)), 200) << "connection " << i << " of the first address";
    EXPECT_EQ(open(Source(0)), 0) << "a fifth connection from one address is answered";
    EXPECT_TRUE(held.back()->ClosedWithin(3s));
    held.pop_back();
    for (int i = 0; i < 6; ++i) EXPECT_EQ(open(Source(1 + i / 4)), 200) << "connection " << i << " of others";
    EXPECT_EQ(open(Source(5)), 0) << "an eleventh connection is answered";
    held.pop_back();
    held.erase(held.begin());
    // The server notices the closed connection on its own time: a new one is let in soon after.
    int status = 0;
    for (int attempt = 0; attempt < 50 && status != 200; ++attempt) {
        status = HttpGet(lb.port, "/health", Source(5)).status;
        if (status != 200) std::this_thread::sleep_for(100ms);
    }
    EXPECT_EQ(status, 200) << "a place freed by a closed connection is not given again";
}
