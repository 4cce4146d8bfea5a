#pragma once
#include <atomic>
#include <cstdint>
#include <string>

namespace lbserver {

// The server's idea of the current UTC time. Normally the system clock; with a clock file (tests
// only) the time written in that file, read again at every call so a test can move it between
// requests. A file that cannot be read or parsed falls back to the system clock with one warning.
class Clock {
public:
    explicit Clock(std::string clockFile = "");

    int64_t NowSeconds() const;
    bool IsTestClock() const { return !file_.empty(); }

private:
    std::string file_;
    mutable std::atomic<bool> warned_{false};
};

}  // namespace lbserver
