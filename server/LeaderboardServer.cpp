#include "LeaderboardServer.h"

#include <httplib.h>
#include <sys/socket.h>

#include <chrono>

#include "Replies.h"
#include "RequestLog.h"

namespace lbserver {

namespace {

constexpr const char* JSON_TYPE = "application/json";
constexpr time_t READ_TIMEOUT_SECONDS = 5;
// Each open connection holds a request thread while it stays open, so idle ones are let go soon.
constexpr time_t KEEP_ALIVE_SECONDS = 2;
constexpr size_t KEEP_ALIVE_REQUESTS = 1000;
constexpr size_t MAX_BODY_BYTES = 1024;
// The library listens with a queue of 5; a burst of new players would then wait a second for
// the retried connection.
constexpr int LISTEN_BACKLOG = 1024;

// The worker thread that handles a request also logs it, so the start time can stay with it.
thread_local std::chrono::steady_clock::time_point requestStart;

std::string_view RawQuery(const std::string& target) {
    size_t q = target.find('?');
    return q == std::string::npos ? std::string_view() : std::string_view(target).substr(q + 1);
}

void SetJson(httplib::Response& res, int status, const std::string& body) {
    res.status = status;
    res.set_content(body, JSON_TYPE);
}

}  // namespace

LeaderboardServer::LeaderboardServer(const ServerOptions& options, ScoreStore& store, const Clock& clock)
    : options_(options),
      store_(store),
      service_(store, clock),
      limiter_(options.rateLimit),
      http_(std::make_unique<httplib::Server>()) {
    Install();
}

LeaderboardServer::~LeaderboardServer() = default;

void LeaderboardServer::Install() {
    httplib::Server& http = *http_;
    int threads = options_.threads;
    http.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
    // Replies go out at once instead of waiting for the client's delayed acknowledgement.
    http.set_tcp_nodelay(true);
    http.set_read_timeout(READ_TIMEOUT_SECONDS, 0);
    http.set_keep_alive_timeout(KEEP_ALIVE_SECONDS);
    http.set_keep_alive_max_count(KEEP_ALIVE_REQUESTS);
    http.set_payload_max_length(MAX_BODY_BYTES);
    httplib::Headers headers = {{"Cache-Control", "no-store"}};
    if (!options_.allowOrigin.empty()) {
        headers.emplace("Access-Control-Allow-Origin", options_.allowOrigin);
        headers.emplace("Vary", "Origin");
    }
    http.set_default_headers(headers);
    // Address reuse only (a restart need not wait), not port sharing: a second server on a
    // taken port fails instead of quietly splitting the traffic.
    http.set_socket_options([this](int sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        listenSocket_ = sock;
    });

    http.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        requestStart = std::chrono::steady_clock::now();
        // Health probes come from the load balancer, not players.
        if (req.path == "/health" || limiter_.Allow(req.remote_addr))
            return httplib::Server::HandlerResponse::Unhandled;
        res.set_header("Retry-After", std::to_string(limiter_.SecondsUntilNext()));
        SetJson(res, 429, ErrorReply(429, "too many requests; try again later"));
        return httplib::Server::HandlerResponse::Handled;
    });

    auto route = [this](RequestKind kind) {
        return [this, kind](const httplib::Request& req, httplib::Response& res) {
            ServiceReply reply = service_.Handle(kind, RawQuery(req.target));
            SetJson(res, reply.status, reply.body);
        };
    };
    http.Get("/send_score", route(RequestKind::SendScore));
    http.Get("/get_send_score_three_tab", route(RequestKind::ThreeTab));
    http.Get("/get_more_rank", route(RequestKind::MoreRank));
    http.Get("/health", [this](const httplib::Request&, httplib::Response& res) {
        bool ok = store_.Healthy();
        SetJson(res, ok ? 200 : 503,
                ok ? OkReply() : ErrorReply(503, "the leaderboard store is unavailable"));
    });

    http.set_error_handler([](const httplib::Request&, httplib::Response& res) {
        if (!res.body.empty()) return;
        std::string message = res.status == 404 ? "unknown path" : "bad request";
        SetJson(res, res.status, ErrorReply(res.status, message));
    });
    http.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
        SetJson(res, 500, ErrorReply(500, "internal error"));
    });
    http.set_logger([](const httplib::Request& req, const httplib::Response& res) {
        double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - requestStart)
                        .count();
        std::string ime = req.has_param("ime") ? req.get_param_value("ime") : "";
        LogRequest(req.remote_addr, req.method, req.path, res.status, ms, ime);
    });
}

int LeaderboardServer::Bind() {
    int port = options_.port == 0 ? http_->bind_to_any_port(options_.host)
                                  : (http_->bind_to_port(options_.host, options_.port) ? options_.port : -1);
    if (port > 0 && listenSocket_ >= 0) ::listen(listenSocket_, LISTEN_BACKLOG);
    return port;
}

bool LeaderboardServer::Run() {
    return http_->listen_after_bind();
}

void LeaderboardServer::Stop() {
    http_->stop();
}

}  // namespace lbserver
