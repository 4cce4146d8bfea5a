#pragma once
#include <string>

namespace lbserver {

// A short stand-in for a player's device identifier in the logs: the first 12 hex digits of its
// SHA-256, so one player's requests can be followed without the identifier being written down.
std::string PlayerTag(const std::string& ime);

// One line on standard error: time, client, method, path (never the query), status, duration.
void LogRequest(const std::string& client, const std::string& method, const std::string& path, int status,
                double milliseconds, const std::string& ime);

}  // namespace lbserver
