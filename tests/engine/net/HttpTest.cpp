/*
 * Drives the static Http interface against a local canned server, and once against a counting
 * backend, to pin down when requests start and when callbacks run. Http::Get only queues a
 * request; Http::Poll passes queued requests to the backend and hands finished replies to their
 * callbacks. The queue and the backend are shared by the whole process, so a test must not leave
 * requests or its own backend behind.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/Http.h"
#include "support/CannedHttpServer.h"

namespace {

using namespace std::chrono_literals;
using eng::Http;
using eng::HttpRequest;
using eng::HttpResponse;

class HttpTest : public ::testing::Test {
protected:
    // The callbacks capture locals of the test by reference. Cancelling here drops requests that a
    // failed assertion left open, before a poll in a later test could call into locals that are
    // gone.
    ~HttpTest() override { Http::CancelAll(); }

    // Polls as a frame loop would until the request ended (at most about ten seconds).
    static void PollUntilDone(const std::optional<HttpResponse>& reply) {
        for (int i = 0; i < 2000 && !reply; ++i) {
            Http::Poll();
            // The callback fills the caller's optional during Poll, so it is looked at again here
            // to avoid a needless sleep after the last poll.
            if (!reply) std::this_thread::sleep_for(5ms);
        }
    }
    // Returns an empty optional when the request did not end in time, which is why callers assert
    // on the reply before reading it.
    static std::optional<HttpResponse> Fetch(const HttpRequest& request) {
        std::optional<HttpResponse> reply;
        Http::Get(request, [&](const HttpResponse& r) { reply = r; });
        PollUntilDone(reply);
        return reply;
    }
};

TEST_F(HttpTest, AReplyIsHandedOverOnlyFromPoll) {
    CannedHttpServer server(R"({"ok":1})");
    std::optional<HttpResponse> reply;
    Http::Get({server.BaseUrl() + "health", 5}, [&](const HttpResponse& r) { reply = r; });
    // A local server could answer well within this wait, so a reply that is still empty shows that
    // delivery waits for Poll.
    std::this_thread::sleep_for(100ms);
    EXPECT_FALSE(reply) << "nothing happens between polls";
    EXPECT_EQ(Http::PendingCount(), 1u);
    PollUntilDone(reply);
    ASSERT_TRUE(reply);
    EXPECT_TRUE(reply->Succeeded());
    EXPECT_EQ(reply->status, 200);
    EXPECT_EQ(reply->body, R"({"ok":1})");
    EXPECT_EQ(Http::PendingCount(), 0u);
}

TEST_F(HttpTest, FailuresAreReportedAsFailures) {
    struct Case {
        const char* what;
        int status;
        std::string body;
        std::chrono::milliseconds delay;
        double timeLimit;
        size_t maxBytes;
        bool timedOut;
    };
    // Each row fails for one reason: a 503 status, 300000 bytes against a bound of 100000, or a
    // server that waits 3 seconds against a limit of 0.3. Only the last may set timedOut.
    const Case cases[] = {
        {"an error status", 503, R"({"status":503})", 0ms, 5, 1 << 20, false},
        {"a reply over the size bound", 200, std::string(300000, 'x'), 0ms, 5, 100000, false},
        {"a server that never answers in time", 200, "{}", 3000ms, 0.3, 1 << 20, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CannedHttpServer server(c.body, c.status, c.delay);
        std::optional<HttpResponse> reply = Fetch({server.BaseUrl() + "x", c.timeLimit, c.maxBytes});
        ASSERT_TRUE(reply);
        EXPECT_FALSE(reply->Succeeded());
        EXPECT_EQ(reply->timedOut, c.timedOut);
        EXPECT_LE(reply->body.size(), c.maxBytes) << "nothing beyond the bound is kept";
    }
}

TEST_F(HttpTest, NoServerAndNoHttpAreFailuresToo) {
    int closedPort = 0;
    {
        // The server lives just long enough to give its port number. The scope ends it before the
        // requests go out, so nothing should be listening there any more.
        CannedHttpServer gone("{}");
        closedPort = gone.port;
    }
    // A refused connection, a scheme other than HTTP and text that is no URL must all end in a
    // callback with an error text. The file URL names a file that normally exists on Linux, so the
    // empty body shows it was not read.
    for (const std::string& url : {"http://127.0.0.1:" + std::to_string(closedPort) + "/x",
                                   std::string("file:///etc/passwd"), std::string("not a url")}) {
        SCOPED_TRACE(url);
        std::optional<HttpResponse> reply = Fetch({url, 5});
        ASSERT_TRUE(reply);
        EXPECT_FALSE(reply->Succeeded());
        EXPECT_FALSE(reply->error.empty());
        EXPECT_TRUE(reply->body.empty());
    }
}

TEST_F(HttpTest, ACallbackMayStartTheNextRequestAndCancelledOnesAreNeverReported) {
    CannedHttpServer server("{}");
    int calls = 0;
    std::optional<HttpResponse> second;
    Http::Get({server.BaseUrl() + "a", 5}, [&](const HttpResponse&) {
        ++calls;
        // This Get runs inside a callback, and so inside Http::Poll, which must cope with a new
        // request arriving while it hands out replies.
        Http::Get({server.BaseUrl() + "b", 5}, [&](const HttpResponse& r) { second = r; });
    });
    PollUntilDone(second);
    ASSERT_TRUE(second);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(server.Targets(), (std::vector<std::string>{"/a", "/b"}));

    bool reported = false;
    Http::Get({server.BaseUrl() + "c", 5}, [&](const HttpResponse&) { reported = true; });
    Http::CancelAll();
    // 40 rounds of 5 ms give a stray reply about 200 ms to show up after the cancel.
    for (int i = 0; i < 40; ++i) {
        Http::Poll();
        std::this_thread::sleep_for(5ms);
    }
    EXPECT_FALSE(reported);
    EXPECT_EQ(Http::PendingCount(), 0u);
}

// Counts what reaches the backend; every request ends at the first poll it is seen in.
class CountingBackend : public eng::HttpBackend {
public:
    // Http owns the backend once it is set, so the ids go into a vector of the test, which can
    // read them at any time.
    explicit CountingBackend(std::vector<uint64_t>* started) : started_(started) {}
    void Start(uint64_t id, const HttpRequest&) override {
        started_->push_back(id);
        open_.push_back(id);
    }
    void Poll(std::vector<std::pair<uint64_t, HttpResponse>>& finished) override {
        // Every open request is answered with status 200, and the list is then cleared so that
        // none is reported twice.
        for (uint64_t id : open_) finished.push_back({id, HttpResponse{200, "{}", "", false}});
        open_.clear();
    }
    void CancelAll() override { open_.clear(); }

private:
    std::vector<uint64_t>* started_;
    std::vector<uint64_t> open_;
};

TEST_F(HttpTest, ARequestReachesTheBackendAtTheNextPollAndACancelledOneNever) {
    std::vector<uint64_t> started;
    Http::SetBackend(std::make_unique<CountingBackend>(&started));
    int replies = 0;
    const uint64_t a = Http::Get({"http://127.0.0.1:9/a", 5}, [&](const HttpResponse&) { ++replies; });
    const uint64_t b = Http::Get({"http://127.0.0.1:9/b", 5}, [&](const HttpResponse&) { ++replies; });
    EXPECT_TRUE(started.empty()) << "nothing starts between polls";
    // One poll both starts the two requests and collects their replies. Http::Poll must therefore
    // call Start before it polls the backend, or replies would still be 0 below.
    Http::Poll();
    EXPECT_EQ(started, (std::vector<uint64_t>{a, b})) << "in the order they were asked for";
    EXPECT_EQ(replies, 2);

    Http::Get({"http://127.0.0.1:9/c", 5}, [&](const HttpResponse&) { ++replies; });
    Http::CancelAll();
    Http::Poll();
    EXPECT_EQ(started.size(), 2u) << "a request cancelled before its poll never goes out";
    EXPECT_EQ(replies, 2);
    // The backend points at the local vector started, so it is taken out before that vector goes
    // away.
    Http::SetBackend(nullptr);
}

}  // namespace
