/*
 * Gives the time in epoch seconds, taken from a clock file when one is named and from the system
 * clock when none is named or the file yields no time.
 */
#include "Clock.h"

#include <chrono>
#include <fstream>
#include <iostream>
#include <optional>

#include "Periods.h"

namespace lbserver {

namespace {

constexpr std::streamsize MAX_CLOCK_FILE_BYTES = 64;

int64_t SystemSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::optional<int64_t> ReadClockFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text(MAX_CLOCK_FILE_BYTES, '\0');
    in.read(text.data(), MAX_CLOCK_FILE_BYTES);
    // Cuts off the zero bytes the read did not fill; ParseUtcTime would refuse the text with them.
    text.resize(static_cast<size_t>(in.gcount()));
    return ParseUtcTime(text);
}

}  // namespace

Clock::Clock(std::string clockFile) : file_(std::move(clockFile)) {}

int64_t Clock::NowSeconds() const {
    if (file_.empty()) return SystemSeconds();
    if (std::optional<int64_t> t = ReadClockFile(file_)) return *t;
    // The exchange lets one thread win, so concurrent requests print the warning once.
    if (!warned_.exchange(true)) {
        std::cerr << "clock file " << file_ << " holds no time; using the system clock\n";
    }
    return SystemSeconds();
}

}  // namespace lbserver
