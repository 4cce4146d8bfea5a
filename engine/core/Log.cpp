#include "engine/core/Log.h"

#include <cstdio>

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
    std::fprintf(stderr, "[%s] %s\n", LevelName(level), message.c_str());
}

void Log::SetSink(Sink sink) { CurrentSink() = std::move(sink); }
void Log::SetQuiet(bool quiet) { quietLog = quiet; }

}  // namespace eng
