#pragma once
#include <string>
#include <vector>

namespace lbserver {

// `mirrowen-leaderboard backup --db FILE OUT`: copies the SQLite store with SQLite's online
// backup, one consistent snapshot taken while a server may go on writing (in WAL mode a reader
// never stops the writer). OUT appears whole or not at all (a temporary file, then a rename).
// Returns the exit status: 0 done, 1 failed (the reason on standard error), 2 bad usage.
int RunBackup(const std::vector<std::string>& args);

}  // namespace lbserver
