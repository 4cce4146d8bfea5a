#pragma once
#include <functional>
#include <string>
#include <vector>

namespace eng {

enum class LogLevel { Info, Warning, Error };

// The engine's log. Lines go to stderr; tests may capture them with a sink.
class Log {
public:
    static void Info(const std::string& message);
    static void Warning(const std::string& message);
    static void Error(const std::string& message);
    static void Write(LogLevel level, const std::string& message);

    // A sink replaces stderr output until reset with an empty function.
    using Sink = std::function<void(LogLevel, const std::string&)>;
    static void SetSink(Sink sink);
    static void SetQuiet(bool quiet);
};

}  // namespace eng
