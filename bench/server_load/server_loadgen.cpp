// Load for the leaderboard server on loopback: fills a leaderboard with players, then sends a mix
// of send_score and three-tab reads at a fixed rate (open loop: each request has its moment, and
// its latency counts from that moment, so a server that falls behind shows it) or as fast as the
// connections allow (--rate 0). Prints throughput and latency percentiles. Bounded in count and
// time by its arguments.
#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Options {
    int port = 0;
    int players = 100000;
    bool fill = false;
    double rate = 2000;  // requests per second; 0 = as fast as possible
    double seconds = 10;
    int connections = 32;
    int writePercent = 20;
    int slow = 0;  // connections from another address that never finish a request
    std::string board = "Block_quorvat_jewelcu";
    int boards = 1;  // players spread over this many leaderboards (BOARD, BOARD_1, ...)
};

struct Result {
    std::vector<double> latenciesMs;
    long errors = 0;
};

// A fixed spread of scores; no draw is random, so runs are comparable.
long long ScoreOf(long long player) {
    return (player * 2654435761LL) % 1000000 + 1;
}

std::string PlayerId(long long player) {
    char id[64];
    std::snprintf(id, sizeof id, "bench-%08lld-0000-4000-8000-000000000000", player);
    return id;
}

// Player p plays on leaderboard p % boards.
std::string BoardOf(const Options& o, long long player) {
    long long board = player % o.boards;
    return board == 0 ? o.board : o.board + "_" + std::to_string(board);
}

std::string Target(const Options& o, bool write, long long player, long long score) {
    std::string path = write ? "/send_score" : "/get_send_score_three_tab";
    return path + "?ime=" + PlayerId(player) + "&name_game=" + BoardOf(o, player) +
           "&mode_game=Normal&score=" + std::to_string(score) + "&player_name=Player%20" +
           std::to_string(player) + "&avt=0&take=10&page=0&type=0&around=4";
}

bool Send(httplib::Client& client, const std::string& target) {
    auto res = client.Get(target.c_str());
    return res && res->status == 200;
}

httplib::Client MakeClient(int port) {
    httplib::Client client("127.0.0.1", port);
    client.set_keep_alive(true);
    client.set_tcp_nodelay(true);
    client.set_connection_timeout(5, 0);
    client.set_read_timeout(5, 0);
    return client;
}

void Fill(const Options& o) {
    std::atomic<long long> next{0};
    std::atomic<long> errors{0};
    std::vector<std::thread> threads;
    for (int c = 0; c < o.connections; ++c) {
        threads.emplace_back([&] {
            httplib::Client client = MakeClient(o.port);
            for (long long p = next++; p < o.players; p = next++) {
                if (!Send(client, Target(o, true, p, ScoreOf(p)))) ++errors;
            }
        });
    }
    for (std::thread& t : threads) t.join();
    std::printf("filled %d players (%ld errors)\n", o.players, errors.load());
}

// Connection `c` sends requests c, c + C, c + 2C, ... of the run.
Result RunConnection(const Options& o, int c, Clock::time_point start, Clock::time_point end,
                     long long total) {
    Result result;
    httplib::Client client = MakeClient(o.port);
    for (long long k = c; k < total; k += o.connections) {
        Clock::time_point due = o.rate > 0 ? start + std::chrono::duration_cast<Clock::duration>(
                                                         std::chrono::duration<double>(k / o.rate))
                                           : Clock::now();
        if (o.rate > 0) std::this_thread::sleep_until(due);
        if (Clock::now() >= end + std::chrono::seconds(5)) break;
        bool write = k % 100 < o.writePercent;
        long long player = (k * 7919 + 13) % o.players;
        // A three-tab read carries the player's best as it stands (as the game does); a sent
        // score is often a new best.
        long long score = write ? ScoreOf(player) + 1 + k % 5 : ScoreOf(player);
        if (!Send(client, Target(o, write, player, score))) ++result.errors;
        result.latenciesMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - due).count());
        if (o.rate <= 0 && Clock::now() >= end) break;
    }
    return result;
}

// Sockets from 127.0.0.2 that send a request's first bytes and then one byte a second, never
// finishing; one the server closes is opened again, so `count` stay open (or try to) throughout.
class SlowClients {
public:
    SlowClients(int port, int count) : port_(port), fds_(static_cast<size_t>(count), -1) {
        if (count > 0) thread_ = std::thread([this] { Trickle(); });
    }
    ~SlowClients() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        for (int fd : fds_) {
            if (fd >= 0) close(fd);
        }
    }

private:
    int Open() const {
        int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in from{}, to{};
        from.sin_family = to.sin_family = AF_INET;
        inet_pton(AF_INET, "127.0.0.2", &from.sin_addr);
        inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
        to.sin_port = htons(static_cast<uint16_t>(port_));
        if (bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0 ||
            connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0 ||
            send(fd, "GET /send_score?ime=", 20, MSG_NOSIGNAL) != 20) {
            close(fd);
            return -1;
        }
        return fd;
    }

    void Trickle() {
        while (!stop_) {
            for (int& fd : fds_) {
                if (fd >= 0 && send(fd, "x", 1, MSG_NOSIGNAL) != 1) {
                    close(fd);
                    fd = -1;
                }
                if (fd < 0) fd = Open();
            }
            for (int i = 0; i < 10 && !stop_; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }

    int port_;
    std::vector<int> fds_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

double Percentile(const std::vector<double>& sorted, double p) {
    if (sorted.empty()) return 0;
    size_t i = static_cast<size_t>(p * static_cast<double>(sorted.size() - 1));
    return sorted[i];
}

void Load(const Options& o) {
    SlowClients slow(o.port, o.slow);
    if (o.slow > 0) std::this_thread::sleep_for(std::chrono::seconds(2));
    long long total = o.rate > 0 ? static_cast<long long>(o.rate * o.seconds) : (1LL << 40);
    Clock::time_point start = Clock::now() + std::chrono::milliseconds(100);
    Clock::time_point end =
        start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(o.seconds));
    std::vector<Result> results(static_cast<size_t>(o.connections));
    std::vector<std::thread> threads;
    for (int c = 0; c < o.connections; ++c) {
        threads.emplace_back(
            [&, c] { results[static_cast<size_t>(c)] = RunConnection(o, c, start, end, total); });
    }
    for (std::thread& t : threads) t.join();
    double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    std::vector<double> all;
    long errors = 0;
    for (const Result& r : results) {
        all.insert(all.end(), r.latenciesMs.begin(), r.latenciesMs.end());
        errors += r.errors;
    }
    std::sort(all.begin(), all.end());
    std::printf(
        "%s%s: %zu requests in %.1f s = %.0f req/s, %ld errors; latency ms p50 %.2f p90 %.2f p99 %.2f max "
        "%.2f\n",
        o.rate > 0 ? "fixed rate" : "as fast as possible",
        o.slow > 0 ? (" with " + std::to_string(o.slow) + " slow connections open").c_str() : "", all.size(),
        elapsed, static_cast<double>(all.size()) / elapsed, errors, Percentile(all, 0.5),
        Percentile(all, 0.9), Percentile(all, 0.99), all.empty() ? 0 : all.back());
}

bool ParseArgs(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--fill") {
            o.fill = true;
            continue;
        }
        if (i + 1 >= argc) return false;
        std::string v = argv[++i];
        if (a == "--port")
            o.port = std::atoi(v.c_str());
        else if (a == "--players")
            o.players = std::max(1, std::atoi(v.c_str()));
        else if (a == "--rate")
            o.rate = std::max(0.0, std::atof(v.c_str()));
        else if (a == "--seconds")
            o.seconds = std::clamp(std::atof(v.c_str()), 0.1, 600.0);
        else if (a == "--connections")
            o.connections = std::clamp(std::atoi(v.c_str()), 1, 512);
        else if (a == "--slow")
            o.slow = std::clamp(std::atoi(v.c_str()), 0, 5000);
        else if (a == "--boards")
            o.boards = std::clamp(std::atoi(v.c_str()), 1, 64);
        else if (a == "--write-percent")
            o.writePercent = std::clamp(std::atoi(v.c_str()), 0, 100);
        else
            return false;
    }
    return o.port > 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!ParseArgs(argc, argv, o)) {
        std::fprintf(stderr,
                     "usage: server_loadgen --port N [--fill] [--players N] [--rate R|0] [--seconds S]\n"
                     "                      [--connections C] [--write-percent P] [--slow N] [--boards K]\n");
        return 2;
    }
    if (o.fill) {
        Fill(o);
    } else {
        Load(o);
    }
    return 0;
}
