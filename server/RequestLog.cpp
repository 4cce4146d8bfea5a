#include "RequestLog.h"

#include <chrono>
#include <cstdio>

#include "Digest.h"
#include "Periods.h"

namespace lbserver {

namespace {

constexpr size_t TAG_BYTES = 6;
constexpr size_t MAX_LOGGED_PATH = 64;

// Keeps a log line on one line whatever the client sent as a path.
std::string Printable(const std::string& text) {
    std::string out;
    for (char c : text.substr(0, MAX_LOGGED_PATH)) {
        out += (c > 0x20 && c < 0x7F) ? c : '?';
    }
    return out;
}

}  // namespace

std::string PlayerTag(const std::string& ime) {
    return ime.empty() ? "-" : Sha256Hex(ime, TAG_BYTES);
}

void LogRequest(const std::string& client, const std::string& method, const std::string& path, int status,
                double milliseconds, const std::string& ime) {
    int64_t now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    // One fprintf per line: lines from several threads never interleave.
    std::fprintf(stderr, "%s %s %s %s %d %.2fms player=%s\n", UtcTimestamp(now).c_str(),
                 Printable(client).c_str(), Printable(method).c_str(), Printable(path).c_str(), status,
                 milliseconds, PlayerTag(ime).c_str());
}

}  // namespace lbserver
