#pragma once
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <memory>
#include <string>
#include <vector>

#include "Clock.h"
#include "ConnectionLimits.h"
#include "HttpSession.h"
#include "LeaderboardService.h"
#include "Metrics.h"
#include "RateLimiter.h"
#include "ReplayChecker.h"
#include "ReplayJudge.h"
#include "ScoreStore.h"
#include "ServerOptions.h"
#include "VerificationQueue.h"

namespace lbserver {

// The HTTP side: the three game paths, the replays (/send_replay, checked on workers of their
// own, so a check holds no event loop), /health and /metrics, the per-client limits, CORS and
// the log. `--threads` threads each run an event loop: reads and writes never block a thread (a
// slow client holds none), and a thread is busy only while it answers a whole request, store
// included.
class LeaderboardServer : public SessionHost {
public:
    LeaderboardServer(const ServerOptions& options, ScoreStore& store, const Clock& clock);
    ~LeaderboardServer() override;

    // Binds to the configured address; the port bound (the free one picked for port 0), or -1.
    int Bind();
    // Serves until Stop(); false when serving failed.
    bool Run();
    // Safe from any thread.
    void Stop();

    void Answer(HttpExchange exchange, Reply reply) override;
    uint64_t BodyLimit(std::string_view target) const override;
    void Ended(const std::string& client, int answered) override;

private:
    using TimePoint = std::chrono::steady_clock::time_point;

    void Accept();
    HttpAnswer Route(const HttpExchange& exchange, std::string& ime);
    // Answers at once when the replay cannot be checked; queues its check otherwise.
    void AnswerReplay(HttpExchange exchange, TimePoint start, Reply reply);
    void CheckReplay(const HttpExchange& exchange, const LeaderboardRequest& claim, TimePoint start,
                     const Reply& reply);
    void Finish(const HttpExchange& exchange, HttpAnswer answer, const std::string& ime, TimePoint start,
                const Reply& reply);
    std::optional<HttpAnswer> RateLimited(const std::string& client);
    HttpAnswer Health();
    void AddCommonHeaders(HttpAnswer& answer) const;

    ServerOptions options_;
    StoreHealth health_;
    LeaderboardService service_;
    RateLimiter limiter_;
    ConnectionLimits connections_;
    Metrics metrics_;
    HttpSession::Limits sessionLimits_;
    // One event loop per thread, each connection in one of them: no locks between a read, its
    // answer and its write. The acceptor lives in the first.
    std::vector<std::unique_ptr<boost::asio::io_context>> loops_;
    size_t nextLoop_ = 0;
    boost::asio::ip::tcp::acceptor acceptor_;
    ReplayChecker checker_;
    ReplayJudge judge_;
    // After the loops: its workers are joined before the loops their replies go to are gone.
    VerificationQueue verifications_;
};

}  // namespace lbserver
