#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <utility>

#include "ReplayJudge.h"

namespace lbserver {

// Counters for /metrics, in the Prometheus text format: requests by path and status, a latency
// histogram, store errors, rate-limited requests and refused connections. Paths outside the
// served ones count as "other", so clients cannot grow the table. Replay checks by outcome.
class Metrics {
public:
    void Request(const std::string& path, int status, double seconds);
    void StoreError() { ++storeErrors_; }
    void RateLimited() { ++rateLimited_; }
    void ConnectionRefused() { ++connectionsRefused_; }
    // One handed-in replay's outcome and the CPU time its checker used.
    void Verification(VerifyOutcome outcome, double cpuSeconds);

    // What the replay checks are doing now, for the gauges.
    struct Checks {
        int running = 0;
        int waiting = 0;
    };
    std::string Text(int connectionsOpen, Checks checks) const;

private:
    static constexpr std::array<double, 12> BUCKETS = {0.0005, 0.001, 0.0025, 0.005, 0.01, 0.025,
                                                       0.05,   0.1,   0.25,   0.5,   1,    2.5};

    mutable std::mutex mutex_;
    std::map<std::pair<std::string, int>, uint64_t> requests_;
    std::array<uint64_t, BUCKETS.size()> buckets_{};  // each counts durations up to its bound
    uint64_t durations_ = 0;
    double durationSum_ = 0;
    std::atomic<uint64_t> storeErrors_{0};
    std::atomic<uint64_t> rateLimited_{0};
    std::atomic<uint64_t> connectionsRefused_{0};
    std::array<uint64_t, VERIFY_OUTCOMES> verifications_{};
    double verifyCpuSeconds_ = 0;
};

}  // namespace lbserver
