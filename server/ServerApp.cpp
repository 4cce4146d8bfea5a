#include "ServerApp.h"

#include <signal.h>
#include <sys/resource.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <thread>

#include "Clock.h"
#include "DatabaseBackup.h"
#include "LeaderboardServer.h"
#include "RedisStore.h"
#include "ServerOptions.h"
#include "SqliteStore.h"

namespace lbserver {

namespace {

std::unique_ptr<ScoreStore> OpenStore(const ServerOptions& options) {
    if (options.store == "redis") {
        return std::make_unique<RedisStore>(options.redis, options.redisHomes,
                                            std::chrono::milliseconds(options.redisCacheMs));
    }
    std::string path = options.db.empty() ? DefaultDatabasePath() : options.db;
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    std::error_code ec;
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    return std::make_unique<SqliteStore>(path, options.dailyKeepDays);
}

// Through a temporary file and a rename, so a reader never sees a half-written port.
bool WritePortFile(const std::string& path, int port) {
    // Beside the target, so the rename stays within one file system.
    std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::trunc);
        out << port << "\n";
        if (!out) return false;
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    return !ec;
}

// Raises the open-file limit as far as the system lets this process, and keeps the connection
// cap inside it with room for the store's files and sockets.
void FitConnectionsToFileLimit(ServerOptions& options) {
    constexpr rlim_t RESERVED_FILES = 64;
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return;
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
    getrlimit(RLIMIT_NOFILE, &limit);
    if (limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur <= RESERVED_FILES) return;
    rlim_t fit = limit.rlim_cur - RESERVED_FILES;
    if (static_cast<rlim_t>(options.maxConnections) > fit) options.maxConnections = static_cast<int>(fit);
}

// SIGINT and SIGTERM are taken by one thread that stops the server; the others never see them.
sigset_t BlockStopSignals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    signal(SIGPIPE, SIG_IGN);
    return set;
}

}  // namespace

int RunServer(const std::vector<std::string>& args) {
    if (!args.empty() && args[0] == "backup") return RunBackup({args.begin() + 1, args.end()});
    std::string error;
    std::optional<ServerOptions> options = ParseServerOptions(args, error);
    if (!options) {
        std::cerr << "mirrowen-leaderboard: " << error << "\n" << ServerUsage();
        return 2;
    }
    if (options->help) {
        std::cout << ServerUsage();
        return 0;
    }
    sigset_t stopSignals = BlockStopSignals();
    FitConnectionsToFileLimit(*options);
    std::unique_ptr<ScoreStore> store;
    try {
        store = OpenStore(*options);
    } catch (const StoreError& e) {
        std::cerr << "mirrowen-leaderboard: " << e.what() << "\n";
        return 1;
    }
    Clock clock(options->clockFile);
    if (clock.IsTestClock()) std::cerr << "test clock: the time is read from " << options->clockFile << "\n";
    LeaderboardServer server(*options, *store, clock);
    int port = server.Bind();
    if (port <= 0) {
        std::cerr << "mirrowen-leaderboard: cannot listen on " << options->host << ":" << options->port
                  << "\n";
        return 1;
    }
    if (!options->portFile.empty() && !WritePortFile(options->portFile, port)) {
        std::cerr << "mirrowen-leaderboard: cannot write " << options->portFile << "\n";
        return 1;
    }
    std::cout << "listening on " << options->host << ":" << port << std::endl;
    std::thread stopper([&server, stopSignals] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        server.Stop();
    });
    bool served = server.Run();
    // Run also returns when listening fails; wake the signal thread so it can end.
    pthread_kill(stopper.native_handle(), SIGTERM);
    stopper.join();
    return served ? 0 : 1;
}

}  // namespace lbserver
