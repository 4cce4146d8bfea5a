#pragma once
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/thread_pool.hpp>
#include <memory>
#include <string>

#include "Clock.h"
#include "ConnectionLimits.h"
#include "HttpSession.h"
#include "LeaderboardService.h"
#include "Metrics.h"
#include "RateLimiter.h"
#include "ScoreStore.h"
#include "ServerOptions.h"

namespace lbserver {

// The HTTP side: the three game paths and /health, the per-client limits, CORS and the log.
// Network threads accept and read requests without blocking (a slow client holds no thread);
// whole requests are answered on a pool of worker threads, which are the ones that wait for
// the store.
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

    void Dispatch(HttpExchange exchange, std::function<void(HttpAnswer)> reply) override;
    void Ended(const std::string& client, int answered) override;

private:
    void Accept();
    HttpAnswer Answer(const HttpExchange& exchange, std::string& ime);
    HttpAnswer Health();
    void AddCommonHeaders(HttpAnswer& answer) const;

    ServerOptions options_;
    StoreHealth health_;
    LeaderboardService service_;
    RateLimiter limiter_;
    ConnectionLimits connections_;
    Metrics metrics_;
    HttpSession::Limits sessionLimits_;
    boost::asio::io_context io_;
    boost::asio::ip::tcp::acceptor acceptor_;
    // Last: its threads end before the rest goes.
    boost::asio::thread_pool workers_;
};

}  // namespace lbserver
