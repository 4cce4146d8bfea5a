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
#include "ScoreStore.h"
#include "ServerOptions.h"

namespace lbserver {

// The HTTP side: the three game paths, /health and /metrics, the per-client limits, CORS and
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

    HttpAnswer Answer(const HttpExchange& exchange) override;
    void Ended(const std::string& client, int answered) override;

private:
    void Accept();
    HttpAnswer Route(const HttpExchange& exchange, std::string& ime);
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
};

}  // namespace lbserver
