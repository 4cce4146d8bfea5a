#pragma once
#include <memory>
#include <string>

#include "Clock.h"
#include "LeaderboardService.h"
#include "RateLimiter.h"
#include "ScoreStore.h"
#include "ServerOptions.h"

namespace httplib {
class Server;
}

namespace lbserver {

// The HTTP side: the three game paths and /health, the per-client limit, CORS and the log.
class LeaderboardServer {
public:
    LeaderboardServer(const ServerOptions& options, ScoreStore& store, const Clock& clock);
    ~LeaderboardServer();

    // Binds to the configured address; the port bound (the free one picked for port 0), or -1.
    int Bind();
    // Serves until Stop(); false when serving failed.
    bool Run();
    // Safe from any thread.
    void Stop();

private:
    void Install();

    ServerOptions options_;
    ScoreStore& store_;
    LeaderboardService service_;
    RateLimiter limiter_;
    std::unique_ptr<httplib::Server> http_;
    int listenSocket_ = -1;
};

}  // namespace lbserver
