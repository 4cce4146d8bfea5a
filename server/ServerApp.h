#pragma once
#include <string>
#include <vector>

namespace lbserver {

// The whole program: reads the options, opens the store, listens, prints "listening on
// HOST:PORT" and serves until SIGINT or SIGTERM. Returns the exit status (2 for a bad command line,
// 1 when the store or the port cannot be opened).
int RunServer(const std::vector<std::string>& args);

}  // namespace lbserver
