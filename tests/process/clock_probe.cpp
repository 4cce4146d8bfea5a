// Prints what this process is told the time is, for CI's shifted-clock runs to check that the
// shift reaches a program built like the game (sanitizers and all):
//   utc=YYYY-MM-DD offset=+HHMM monotonic=SECONDS
// offset is the local time zone's distance from UTC now; monotonic the steady clock, which
// the shift must leave alone (timeouts and frame times run on it).
#include <chrono>
#include <cstdio>
#include <ctime>

int main() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{}, local{};
    gmtime_r(&now, &utc);
    localtime_r(&now, &local);
    char day[16], offset[8];
    std::strftime(day, sizeof day, "%Y-%m-%d", &utc);
    std::strftime(offset, sizeof offset, "%z", &local);
    const auto steady = std::chrono::steady_clock::now().time_since_epoch();
    std::printf("utc=%s offset=%s monotonic=%lld\n", day, offset,
                static_cast<long long>(std::chrono::duration_cast<std::chrono::seconds>(steady).count()));
    return 0;
}
