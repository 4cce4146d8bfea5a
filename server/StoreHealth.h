#pragma once
#include <chrono>
#include <mutex>
#include <string>

#include "ScoreStore.h"

namespace lbserver {

// What /health says: whether the store answers and can write. A failed write, a request's or the
// probe's, makes the store unhealthy until a write succeeds again. /health probes with a write of
// its own at most once per PROBE_INTERVAL, so it stays cheap however often it is asked and still
// sees a store come back when no request writes (a balancer sends none to an unhealthy server).
class StoreHealth {
public:
    static constexpr std::chrono::seconds PROBE_INTERVAL{1};

    explicit StoreHealth(ScoreStore& store);

    void WriteSucceeded();
    void WriteFailed(const std::string& reason);

    // Empty when healthy; otherwise what is wrong.
    std::string Problem();

private:
    void ProbeIfDue();

    ScoreStore& store_;
    std::mutex mutex_;
    std::string writeFailure_;  // empty while the last write succeeded
    std::chrono::steady_clock::time_point lastProbe_{};
};

}  // namespace lbserver
