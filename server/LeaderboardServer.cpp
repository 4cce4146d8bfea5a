/*
 * Accepts connections, turns each whole request into one answer, and counts and logs it on the way
 * out. Bind has to succeed before Run, which starts accepting and deals connections out over the
 * event loops. Requests come back through Answer: most go through Route and finish on the calling
 * thread, while a posted replay passes AnswerReplay's checks and is then finished by a queue
 * worker in CheckReplay. Both ways end in Finish, so headers, metrics, log line and reply stay in
 * one place.
 */
#include "LeaderboardServer.h"

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/ip/address.hpp>
#include <chrono>
#include <exception>
#include <thread>
#include <vector>

#include "QueryParser.h"
#include "Replies.h"
#include "RequestLog.h"

namespace lbserver {

namespace {

namespace net = boost::asio;
using tcp = net::ip::tcp;

constexpr int REQUESTS_PER_CONNECTION = 1000;
constexpr const char* METRICS_TYPE = "text/plain; version=0.0.4";
constexpr uint32_t MAX_HEADER_BYTES = 8192;
// Applies to paths other than the replay one. The sessions' overall ceiling is the larger of this
// and the configured replay size.
constexpr uint64_t MAX_BODY_BYTES = 1024;
constexpr const char* REPLAY_PATH = "/send_replay";
// A fixed wait for replays the queue turns away; the rate limit computes its own.
constexpr int BUSY_RETRY_SECONDS = 30;
// The library's default is small; a burst of new players would then wait for retried connects.
constexpr int LISTEN_BACKLOG = 1024;

// Each loop is run by one thread, hence the hint of 1, and is held by pointer because an
// io_context cannot be moved. The count must be at least 1: the acceptor lives in loop 0 and
// Accept divides by the number of loops.
std::vector<std::unique_ptr<net::io_context>> MakeLoops(int count) {
    std::vector<std::unique_ptr<net::io_context>> loops;
    for (int i = 0; i < count; ++i) loops.push_back(std::make_unique<net::io_context>(1));
    return loops;
}

// "/get_more_rank?page=2" gives "/get_more_rank"; without a '?' the whole target is the path. The
// result is a view into the target, which must outlive it.
std::string_view PathOf(std::string_view target) {
    return target.substr(0, target.find('?'));
}

// Only the first '?' splits, so "/x?a=1?b" gives "a=1?b", and a target without one gives an empty
// query.
std::string_view QueryOf(std::string_view target) {
    size_t q = target.find('?');
    return q == std::string_view::npos ? std::string_view() : target.substr(q + 1);
}

// Matches exactly. The replay path is left out because Answer and Route deal with it before asking
// for a kind.
std::optional<RequestKind> KindOf(std::string_view path) {
    if (path == "/send_score") return RequestKind::SendScore;
    if (path == "/get_send_score_three_tab") return RequestKind::ThreeTab;
    if (path == "/get_more_rank") return RequestKind::MoreRank;
    return std::nullopt;
}

CheckerLimits LimitsOf(const ServerOptions& o) {
    CheckerLimits limits;
    limits.cpuSeconds = o.verifyCpuSeconds;
    limits.memoryMb = o.verifyMemoryMb;
    limits.addressSpaceMb = o.verifyAddressSpaceMb;
    limits.wallClock = std::chrono::seconds(o.verifyTimeoutSeconds);
    return limits;
}

// Governs the ordinary boards only; the daily board is read as verified only whatever this says.
Ranking RankingOf(const ServerOptions& o) {
    return o.verifiedOnly ? Ranking::VerifiedOnly : Ranking::All;
}

}  // namespace

// Members are built in the order the header declares them, which this list relies on: service_
// takes health_, and acceptor_ needs loops_ filled.
LeaderboardServer::LeaderboardServer(const ServerOptions& options, ScoreStore& store, const Clock& clock)
    : options_(options),
      health_(store),
      service_(store, clock, health_, RankingOf(options), options.dailyKeepDays),
      limiter_(options.rateLimit),
      connections_(options.connectionsPerAddress, options.maxConnections),
      sessionLimits_{std::chrono::milliseconds(options.requestTimeoutSeconds * 1000), REQUESTS_PER_CONNECTION,
                     MAX_HEADER_BYTES,
                     std::max<uint64_t>(MAX_BODY_BYTES, static_cast<uint64_t>(options.replayMaxBytes))},
      loops_(MakeLoops(options.threads)),
      acceptor_(*loops_[0]),
      checker_(options.verifier.empty() ? DefaultVerifierPath() : options.verifier, LimitsOf(options)),
      judge_(options.boards),
      verifications_(options.verifyWorkers, options.verifyQueue, options.verifyPerAddress) {}

// Stops the loops but does not wait for Run, which must have returned first because its threads
// use these members.
LeaderboardServer::~LeaderboardServer() {
    Stop();
}

// Each step runs only while ec is clear, so the first failure falls through to -1. The host must
// be a numeric address, since no name is looked up: "localhost" fails. Callers must check for -1
// before Run, which tests only that the acceptor is open.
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

// The calling thread runs loop 0 and new threads run the rest, so 4 loops start 3 threads. Returns
// once all of them have ended.
bool LeaderboardServer::Run() {
    if (!acceptor_.is_open()) return false;
    Accept();
    std::vector<std::thread> network;
    std::vector<net::executor_work_guard<net::io_context::executor_type>> keep;
    // A loop without a connection has no work, and its run() would return at once. The guards keep
    // idle loops waiting until Stop.
    for (auto& loop : loops_) keep.push_back(net::make_work_guard(*loop));
    for (size_t i = 1; i < loops_.size(); ++i) network.emplace_back([this, i] { loops_[i]->run(); });
    loops_[0]->run();
    for (std::thread& t : network) t.join();
    return true;
}

// A stopped loop stays stopped, so a Run after this returns without serving.
void LeaderboardServer::Stop() {
    for (auto& loop : loops_) loop->stop();
}

// Keeps one accept pending: the handler calls this again when it is done. Handlers run on the
// acceptor's loop, so nextLoop_ needs no lock.
void LeaderboardServer::Accept() {
    // Round robin: with 4 loops, connections go to 0, 1, 2, 3, then 0 again.
    net::io_context& loop = *loops_[nextLoop_++ % loops_.size()];
    acceptor_.async_accept(loop, [this](boost::system::error_code ec, tcp::socket socket) {
        // The accept was cancelled, so no new one is started. Other errors concern one connection
        // and accepting goes on.
        if (ec == net::error::operation_aborted) return;
        if (!ec) {
            boost::system::error_code peerError;
            tcp::endpoint peer = socket.remote_endpoint(peerError);
            // A peer that is already gone has no address; such clients share the name "?" and so
            // its limits.
            std::string client = peerError ? std::string("?") : peer.address().to_string();
            // A refused connection is closed at once, and counts against its address's requests.
            if (connections_.TryOpen(client) == ConnectionLimits::Verdict::Open) {
                // Small replies go out without waiting to be merged. Passing peerError keeps a
                // failure here from throwing.
                socket.set_option(tcp::no_delay(true), peerError);
                // The place TryOpen took is given back in Ended, under this same client string.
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

void LeaderboardServer::Answer(HttpExchange exchange, Reply reply) {
    TimePoint start = std::chrono::steady_clock::now();
    // Other methods on the replay path go on to Route, which answers 405.
    if (PathOf(exchange.target) == REPLAY_PATH && exchange.method == "POST") {
        return AnswerReplay(std::move(exchange), start, std::move(reply));
    }
    std::string ime;
    HttpAnswer answer;
    // An exception becomes a plain 500 without its details, and Finish still counts, logs and
    // answers the request.
    try {
        answer = Route(exchange, ime);
    } catch (const std::exception&) {
        answer = {500, ErrorReply(500, "internal error"), {}};
    }
    Finish(exchange, std::move(answer), ime, start, reply);
}

// Decided by the path alone, so the method makes no difference to the limit.
uint64_t LeaderboardServer::BodyLimit(std::string_view target) const {
    return PathOf(target) == REPLAY_PATH ? static_cast<uint64_t>(options_.replayMaxBytes) : MAX_BODY_BYTES;
}

// Call once per request. The status is counted and logged before the answer is moved into the
// reply. For a replay the time includes its wait in the queue, since start was taken in Answer.
// Metrics get seconds and the log milliseconds: 0.25 and 250.
void LeaderboardServer::Finish(const HttpExchange& exchange, HttpAnswer answer, const std::string& ime,
                               TimePoint start, const Reply& reply) {
    AddCommonHeaders(answer);
    std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    std::string path(PathOf(exchange.target));
    metrics_.Request(path, answer.status, took.count());
    LogRequest(exchange.client, exchange.method, path, answer.status, took.count() * 1000, ime);
    reply(std::move(answer));
}

// Nothing returned means go on. Each call counts as a request, so ask once per request.
std::optional<HttpAnswer> LeaderboardServer::RateLimited(const std::string& client) {
    if (limiter_.Allow(client)) return std::nullopt;
    metrics_.RateLimited();
    return HttpAnswer{429,
                      ErrorReply(429, "too many requests; try again later"),
                      {{"Retry-After", std::to_string(limiter_.SecondsUntilNext())}}};
}

// The checks run in order and the first refusal wins, so a replay reaches the queue only with a
// valid query and a board the judge knows.
void LeaderboardServer::AnswerReplay(HttpExchange exchange, TimePoint start, Reply reply) {
    std::optional<HttpAnswer> refused = RateLimited(exchange.client);
    QueryParseResult parsed;
    if (!refused) {
        parsed = ParseLeaderboardQuery(RequestKind::SendReplay, QueryOf(exchange.target));
        if (!parsed.request) refused = HttpAnswer{400, ErrorReply(400, parsed.error), {}};
    }
    if (!refused && !judge_.Knows(parsed.request->nameGame))
        refused = HttpAnswer{422, ErrorReply(422, "no replays are checked for this board"), {}};
    if (refused) return Finish(exchange, std::move(*refused), "", start, reply);
    LeaderboardRequest claim = *parsed.request;
    std::string client = exchange.client;
    // The job holds copies: it may run after this method has returned, and the originals are still
    // needed below if the queue refuses it.
    auto job = [this, exchange, claim, start, reply] { CheckReplay(exchange, claim, start, reply); };
    VerificationQueue::Admission admission = verifications_.Submit(client, std::move(job));
    // The job now owes the reply; finishing here as well would answer twice.
    if (admission == VerificationQueue::Admission::Accepted) return;
    metrics_.Verification(VerifyOutcome::Busy, 0);
    // 429 when this address has its own replays pending, 503 when the queue is full for everyone.
    bool mine = admission == VerificationQueue::Admission::AddressBusy;
    HttpAnswer busy{
        mine ? 429 : 503,
        ErrorReply(mine ? 429 : 503, mine ? "your replays are still being checked; try again later"
                                          : "too many replays are being checked; try again later"),
        {{"Retry-After", std::to_string(BUSY_RETRY_SECONDS)}}};
    Finish(exchange, std::move(busy), claim.ime, start, reply);
}

// Runs on a queue worker, from which the reply is also sent.
void LeaderboardServer::CheckReplay(const HttpExchange& exchange, const LeaderboardRequest& claim,
                                    TimePoint start, const Reply& reply) {
    CheckRun run = checker_.Run(exchange.body);
    Judgement judgement = judge_.Judge(claim, run);
    metrics_.Verification(judgement.outcome, run.cpuSeconds);
    // Starts as the judge's refusal and is replaced only when the replay is verified.
    HttpAnswer answer{judgement.status, ErrorReply(judgement.status, judgement.reason), {}};
    if (judgement.outcome == VerifyOutcome::Verified) {
        LeaderboardRequest checked = claim;
        // The day comes from the judgement, not the claim; the daily board files the score under
        // it.
        checked.daily = judgement.daily;
        // Recording can still refuse a verified replay, for example a late daily one with 422. The
        // metric above keeps the outcome Verified.
        ServiceReply recorded = service_.RecordVerified(checked);
        if (recorded.status == 503) metrics_.StoreError();
        answer = {recorded.status, std::move(recorded.body), {}};
    }
    Finish(exchange, std::move(answer), claim.ime, start, reply);
}

void LeaderboardServer::Ended(const std::string& client, int answered) {
    connections_.Close(client);
    // A connection that never finished a request still counts as one, so slow clients are limited too.
    if (answered == 0) limiter_.Allow(client);
}

// The order matters: the replay path comes before the method test to get its own message, and
// health before the rate limit so probes are not refused. Metrics and unknown paths do count
// against the limit. ime is set only for the game paths.
HttpAnswer LeaderboardServer::Route(const HttpExchange& exchange, std::string& ime) {
    std::string_view path = PathOf(exchange.target);
    if (path == REPLAY_PATH) return {405, ErrorReply(405, "a replay is sent with POST"), {}};
    if (exchange.method != "GET") return {405, ErrorReply(405, "only GET is served"), {}};
    // Health probes come from the load balancer, not players.
    if (path == "/health") return Health();
    if (std::optional<HttpAnswer> limited = RateLimited(exchange.client)) return *limited;
    std::optional<RequestKind> kind = KindOf(path);
    // Has no kind, so it must be handled before the 404 below.
    if (path == "/metrics") {
        Metrics::Checks checks{verifications_.Running(), verifications_.Waiting()};
        return {200, metrics_.Text(connections_.Open(), checks), {{"Content-Type", METRICS_TYPE}}};
    }
    if (!kind) return {404, ErrorReply(404, "unknown path"), {}};
    ServiceReply reply = service_.Handle(*kind, QueryOf(exchange.target));
    ime = reply.ime;
    if (reply.status == 503) metrics_.StoreError();
    return {reply.status, std::move(reply.body), {}};
}

// An empty problem means healthy; otherwise its text is the error of a 503.
HttpAnswer LeaderboardServer::Health() {
    std::string problem = health_.Problem();
    if (problem.empty()) return {200, OkReply(), {}};
    return {503, ErrorReply(503, problem), {}};
}

void LeaderboardServer::AddCommonHeaders(HttpAnswer& answer) const {
    answer.headers.emplace_back("Cache-Control", "no-store");
    // The answer names an allowed origin only when one is configured, and Vary goes with it.
    if (!options_.allowOrigin.empty()) {
        answer.headers.emplace_back("Access-Control-Allow-Origin", options_.allowOrigin);
        answer.headers.emplace_back("Vary", "Origin");
    }
}

}  // namespace lbserver
