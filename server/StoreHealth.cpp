/*
 * Keeps the result of the latest write, reported by callers or by a probe made here, and turns it
 * into a health answer. Problem() asks the store first, then runs a probe if one is due, then
 * reads the stored result under the mutex.
 */
#include "StoreHealth.h"

namespace lbserver {

StoreHealth::StoreHealth(ScoreStore& store) : store_(store) {}

void StoreHealth::WriteSucceeded() {
    std::lock_guard lock(mutex_);
    writeFailure_.clear();
}

void StoreHealth::WriteFailed(const std::string& reason) {
    std::lock_guard lock(mutex_);
    // An empty string stands for success, so a failure without a reason still needs some text.
    writeFailure_ = reason.empty() ? "unknown error" : reason;
}

void StoreHealth::ProbeIfDue() {
    {
        std::lock_guard lock(mutex_);
        auto now = std::chrono::steady_clock::now();
        if (now - lastProbe_ < PROBE_INTERVAL) return;
        // Stamped before the lock is released, so of several threads arriving together one probes.
        // The write itself runs unlocked, because WriteSucceeded and WriteFailed take this same
        // mutex.
        lastProbe_ = now;
    }
    try {
        store_.ProbeWrite();
        WriteSucceeded();
    } catch (const StoreError& e) {
        WriteFailed(e.what());
    }
}

std::string StoreHealth::Problem() {
    if (!store_.Healthy()) return "the leaderboard store is unavailable";
    ProbeIfDue();
    std::lock_guard lock(mutex_);
    return writeFailure_.empty() ? "" : "the leaderboard store cannot write: " + writeFailure_;
}

}  // namespace lbserver
