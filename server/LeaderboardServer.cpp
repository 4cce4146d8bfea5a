#include "LeaderboardServer.h"

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/ip/address.hpp>
#include <chrono>
#include <exception>
#include <thread>
#include <vector>

#include "Replies.h"
#include "RequestLog.h"

namespace lbserver {

namespace {

namespace net = boost::asio;
using tcp = net::ip::tcp;

constexpr int REQUESTS_PER_CONNECTION = 1000;
constexpr const char* METRICS_TYPE = "text/plain; version=0.0.4";
constexpr uint32_t MAX_HEADER_BYTES = 8192;
constexpr uint64_t MAX_BODY_BYTES = 1024;
// The library's default is small; a burst of new players would then wait for retried connects.
constexpr int LISTEN_BACKLOG = 1024;

std::vector<std::unique_ptr<net::io_context>> MakeLoops(int count) {
    std::vector<std::unique_ptr<net::io_context>> loops;
    for (int i = 0; i < count; ++i) loops.push_back(std::make_unique<net::io_context>(1));
    return loops;
}

std::string_view PathOf(std::string_view target) {
    return target.substr(0, target.find('?'));
}

std::string_view QueryOf(std::string_view target) {
    size_t q = target.find('?');
    return q == std::string_view::npos ? std::string_view() : target.substr(q + 1);
}

std::optional<RequestKind> KindOf(std::string_view path) {
    if (path == "/send_score") return RequestKind::SendScore;
    if (path == "/get_send_score_three_tab") return RequestKind::ThreeTab;
    if (path == "/get_more_rank") return RequestKind::MoreRank;
    return std::nullopt;
}

}  // namespace

LeaderboardServer::LeaderboardServer(const ServerOptions& options, ScoreStore& store, const Clock& clock)
    : options_(options),
      health_(store),
      service_(store, clock, health_),
      limiter_(options.rateLimit),
      connections_(options.connectionsPerAddress, options.maxConnections),
      sessionLimits_{std::chrono::milliseconds(options.requestTimeoutSeconds * 1000), REQUESTS_PER_CONNECTION,
                     MAX_HEADER_BYTES, MAX_BODY_BYTES},
      loops_(MakeLoops(options.threads)),
      acceptor_(*loops_[0]) {}

LeaderboardServer::~LeaderboardServer() {
    Stop();
}

int LeaderboardServer::Bind() {
    boost::system::error_code ec;
    net::ip::address address = net::ip::make_address(options_.host, ec);
    if (ec) return -1;
    tcp::endpoint endpoint(address, static_cast<unsigned short>(options_.port));
    // Address reuse only (a restart need not wait), not port sharing: a second server on a
    // taken port fails instead of quietly splitting the traffic.
    acceptor_.open(endpoint.protocol(), ec);
    if (!ec) acceptor_.set_option(net::socket_base::reuse_address(true), ec);
    if (!ec) acceptor_.bind(endpoint, ec);
    if (!ec) acceptor_.listen(LISTEN_BACKLOG, ec);
    if (ec) return -1;
    return acceptor_.local_endpoint().port();
}

bool LeaderboardServer::Run() {
    if (!acceptor_.is_open()) return false;
    Accept();
    std::vector<std::thread> network;
    std::vector<net::executor_work_guard<net::io_context::executor_type>> keep;
    for (auto& loop : loops_) keep.push_back(net::make_work_guard(*loop));
    for (size_t i = 1; i < loops_.size(); ++i) network.emplace_back([this, i] { loops_[i]->run(); });
    loops_[0]->run();
    for (std::thread& t : network) t.join();
    return true;
}

void LeaderboardServer::Stop() {
    for (auto& loop : loops_) loop->stop();
}

void LeaderboardServer::Accept() {
    net::io_context& loop = *loops_[nextLoop_++ % loops_.size()];
    acceptor_.async_accept(loop, [this](boost::system::error_code ec, tcp::socket socket) {
        if (ec == net::error::operation_aborted) return;
        if (!ec) {
            boost::system::error_code peerError;
            tcp::endpoint peer = socket.remote_endpoint(peerError);
            std::string client = peerError ? std::string("?") : peer.address().to_string();
            // A refused connection is closed at once, and counts against its address's requests.
            if (connections_.TryOpen(client) == ConnectionLimits::Verdict::Open) {
                socket.set_option(tcp::no_delay(true), peerError);
                std::make_shared<HttpSession>(std::move(socket), client, *this, sessionLimits_)->Start();
            } else {
                limiter_.Allow(client);
                metrics_.ConnectionRefused();
                socket.close(peerError);
            }
        }
        Accept();
    });
}

HttpAnswer LeaderboardServer::Answer(const HttpExchange& exchange) {
    auto start = std::chrono::steady_clock::now();
    std::string ime;
    HttpAnswer answer;
    try {
        answer = Route(exchange, ime);
    } catch (const std::exception&) {
        answer = {500, ErrorReply(500, "internal error"), {}};
    }
    AddCommonHeaders(answer);
    std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    std::string path(PathOf(exchange.target));
    metrics_.Request(path, answer.status, took.count());
    LogRequest(exchange.client, exchange.method, path, answer.status, took.count() * 1000, ime);
    return answer;
}

void LeaderboardServer::Ended(const std::string& client, int answered) {
    connections_.Close(client);
    // A connection that never finished a request still counts as one, so slow clients are limited too.
    if (answered == 0) limiter_.Allow(client);
}

HttpAnswer LeaderboardServer::Route(const HttpExchange& exchange, std::string& ime) {
    std::string_view path = PathOf(exchange.target);
    if (exchange.method != "GET") return {405, ErrorReply(405, "only GET is served"), {}};
    // Health probes come from the load balancer, not players.
    if (path == "/health") return Health();
    if (!limiter_.Allow(exchange.client)) {
        metrics_.RateLimited();
        return {429,
                ErrorReply(429, "too many requests; try again later"),
                {{"Retry-After", std::to_string(limiter_.SecondsUntilNext())}}};
    }
    std::optional<RequestKind> kind = KindOf(path);
    if (path == "/metrics")
        return {200, metrics_.Text(connections_.Open()), {{"Content-Type", METRICS_TYPE}}};
    if (!kind) return {404, ErrorReply(404, "unknown path"), {}};
    ServiceReply reply = service_.Handle(*kind, QueryOf(exchange.target));
    ime = reply.ime;
    if (reply.status == 503) metrics_.StoreError();
    return {reply.status, std::move(reply.body), {}};
}

HttpAnswer LeaderboardServer::Health() {
    std::string problem = health_.Problem();
    if (problem.empty()) return {200, OkReply(), {}};
    return {503, ErrorReply(503, problem), {}};
}

void LeaderboardServer::AddCommonHeaders(HttpAnswer& answer) const {
    answer.headers.emplace_back("Cache-Control", "no-store");
    if (!options_.allowOrigin.empty()) {
        answer.headers.emplace_back("Access-Control-Allow-Origin", options_.allowOrigin);
        answer.headers.emplace_back("Vary", "Origin");
    }
}

}  // namespace lbserver
