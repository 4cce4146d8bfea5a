// The SQLite store's write-ahead log under a steady load of writes, against the real server.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "LeaderboardHarness.h"

namespace {

using namespace std::chrono_literals;

constexpr int WRITERS = 4;
constexpr auto WRITE_EVERY = 20ms;  // per writer: 200 writes a second in all
constexpr auto LOAD_TIME = 12s;
// A few MB the server lets the log reach, and what a second of this load adds meanwhile.
constexpr uintmax_t LOG_BOUND = 8u << 20;

uintmax_t FileSize(const std::string& path) {
    std::error_code ec;
    uintmax_t size = std::filesystem::file_size(path, ec);
    return ec ? 0 : size;
}

}  // namespace

TEST(LeaderboardSqliteLogTest, TheLogStaysSmallUnderSteadyWritesAndIsEmptiedWhenIdle) {
    LeaderboardHarness lb("sqlite", {"--rate-limit", "100000000"});
    ASSERT_TRUE(lb.ok());
    const std::string log = lb.DbFile() + "-wal";
    std::atomic<bool> stop{false};
    std::atomic<int> written{0};
    std::vector<std::thread> clients;
    for (int w = 0; w < WRITERS; ++w) {
        // Each a new player with a score: every request writes.
        clients.emplace_back([&, w] {
            auto next = std::chrono::steady_clock::now();
            for (int i = 0; !stop; ++i) {
                // Appended, not "w" + ...: GCC 12 warns falsely (-Wrestrict) on that at -O3.
                std::string ime = "w";
                ime += std::to_string(w) + "-" + std::to_string(i);
                if (lb.Get("/send_score", GameParams(ime, 1 + i, "Writer")).status == 200) ++written;
                std::this_thread::sleep_until(next += WRITE_EVERY);
            }
        });
    }
    // Readers keep snapshots of the file open now and then, as players looking at the tabs do.
    clients.emplace_back([&] {
        while (!stop) lb.Get("/get_send_score_three_tab", GameParams("reader", 0, "Reader"));
    });
    uintmax_t largest = 0;
    for (auto end = std::chrono::steady_clock::now() + LOAD_TIME; std::chrono::steady_clock::now() < end;) {
        largest = std::max(largest, FileSize(log));
        std::this_thread::sleep_for(50ms);
    }
    stop = true;
    for (std::thread& t : clients) t.join();
    EXPECT_GT(written.load(), 200);
    EXPECT_LE(largest, LOG_BOUND) << "the log grew to " << largest << " bytes for " << written << " writes";
    uintmax_t idle = FileSize(log);
    for (int i = 0; i < 50 && idle > 0; ++i) {
        std::this_thread::sleep_for(100ms);
        idle = FileSize(log);
    }
    EXPECT_EQ(idle, 0u) << "the log is not emptied when the server is idle";
    EXPECT_EQ(
        lb.Json("/get_more_rank", GameParams("reader", 0, "", {{"type", "2"}, {"take", "1"}}))["players"]
            .size(),
        1u);
}
