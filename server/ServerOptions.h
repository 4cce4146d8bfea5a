#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "RedisAddress.h"

namespace lbserver {

struct ServerOptions {
    std::string host = "127.0.0.1";
    int port = 8080;       // 0: any free port
    std::string portFile;  // written with the port once listening
    std::string store = "sqlite";
    std::string db;  // SQLite file; empty: leaderboard.sqlite in the data directory
    std::vector<RedisAddress> redis = {RedisAddress{}};  // leaderboards spread over all by name
    std::map<std::string, size_t> redisHomes;            // leaderboards placed by hand: index into `redis`
    int redisCacheMs = 1000;  // how long a page read from Redis may serve other reads; 0: never
    std::string clockFile;    // test clock; empty: the system clock
    int rateLimit = 600;      // requests per minute per client address
    std::string allowOrigin;
    int threads = 64;  // event loops, each on its thread; a thread waits only for the store
    int connectionsPerAddress = 32;
    int maxConnections = 10000;
    int requestTimeoutSeconds = 10;  // for a whole request, from the accept or the previous reply
    // Replays: checked by running `verifier` on each, in a process of its own under these caps.
    std::string verifier;  // empty: mirrowen-verify beside this program
    bool verifiedOnly = false;
    int dailyKeepDays = 30;  // days a daily board's ranking is kept after its day
    // The game type each board's replays are of; --board replaces the game's own boards.
    std::map<std::string, int> boards = {{"PravoliteTarnel", 8},
                                         {"PravoliteRTarnel", 9},
                                         {"Block_quorvat_jewelcu", 10},
                                         {"PravoliteBTarnel", 11}};
    bool boardsGiven = false;
    int replayMaxBytes = 131072;
    int verifyCpuSeconds = 2;
    int verifyMemoryMb = 256;         // resident memory, watched by the server
    int verifyAddressSpaceMb = 1024;  // the kernel's cap on the checker's address space; 0: none
    int verifyTimeoutSeconds = 5;     // wall clock
    int verifyWorkers = 2;            // checks running at once
    int verifyQueue = 32;             // checks waiting, in all
    int verifyPerAddress = 2;         // checks running or waiting for one client address
    bool help = false;
};

// Reads the command line (without the program name). On a bad or unknown option: none, and
// `error` says why.
std::optional<ServerOptions> ParseServerOptions(const std::vector<std::string>& args, std::string& error);

std::string ServerUsage();

// leaderboard.sqlite under $XDG_DATA_HOME/mirrowen (or ~/.local/share/mirrowen).
std::string DefaultDatabasePath();

// mirrowen-verify in the folder of the running program, else in the games folder beside that
// (PREFIX/games when the program is PREFIX/bin/mirrowen-leaderboard).
std::string DefaultVerifierPath();

}  // namespace lbserver
