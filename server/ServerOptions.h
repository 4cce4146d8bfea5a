#pragma once
#include <optional>
#include <string>
#include <vector>

namespace lbserver {

struct ServerOptions {
    std::string host = "127.0.0.1";
    int port = 8080;       // 0: any free port
    std::string portFile;  // written with the port once listening
    std::string store = "sqlite";
    std::string db;  // SQLite file; empty: leaderboard.sqlite in the data directory
    std::string redisHost = "127.0.0.1";
    int redisPort = 6379;
    std::string clockFile;  // test clock; empty: the system clock
    int rateLimit = 600;    // requests per minute per client address
    std::string allowOrigin;
    int threads = 64;  // event loops, each on its thread; a thread waits only for the store
    int connectionsPerAddress = 32;
    int maxConnections = 10000;
    int requestTimeoutSeconds = 10;  // for a whole request, from the accept or the previous reply
    bool help = false;
};

// Reads the command line (without the program name). On a bad or unknown option: none, and
// `error` says why.
std::optional<ServerOptions> ParseServerOptions(const std::vector<std::string>& args, std::string& error);

std::string ServerUsage();

// leaderboard.sqlite under $XDG_DATA_HOME/mirrowen (or ~/.local/share/mirrowen).
std::string DefaultDatabasePath();

}  // namespace lbserver
