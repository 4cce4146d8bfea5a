#include "engine/core/Log.h"

#include <unistd.h>

#include <cerrno>

namespace eng {

namespace {
Log::Sink& CurrentSink() {
    static Log::Sink sink;
    return sink;
}
bool quietLog = false;
const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

// One write() for the whole line, straight to the descriptor: stdio splits a long line into
// several writes, and anything else writing standard error (another process sharing it, a
// library's own message, a sanitizer report) could land between them. A message from outside
// (a file, a reply) cannot start a line of its own: control characters become spaces.
void WriteLine(std::string line) {
    for (char& c : line)
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t') c = ' ';
    line += '\n';
    const char* p = line.data();
    size_t left = line.size();
    while (left > 0) {
        const ssize_t n = ::write(STDERR_FILENO, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        p += n;
        left -= static_cast<size_t>(n);
    }
}
}  // namespace

void Log::Info(const std::string& message) { Write(LogLevel::Info, message); }
void Log::Warning(const std::string& message) { Write(LogLevel::Warning, message); }
void Log::Error(const std::string& message) { Write(LogLevel::Error, message); }

void Log::Write(LogLevel level, const std::string& message) {
    if (CurrentSink()) {
        CurrentSink()(level, message);
        return;
    }
    if (quietLog && level == LogLevel::Info) return;
    WriteLine(std::string("[") + LevelName(level) + "] " + message);
}

void Log::SetSink(Sink sink) { CurrentSink() = std::move(sink); }
void Log::SetQuiet(bool quiet) { quietLog = quiet; }

}  // namespace eng
