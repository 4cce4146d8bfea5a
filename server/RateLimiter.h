#pragma once
#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

namespace lbserver {

// Requests per minute per client address, as a token bucket: a client may burst up to the
// whole minute's allowance, then gets one request back every 60 / limit seconds. Applies to every
// address, loopback included. Memory is bounded: idle clients are forgotten, and while the table
// is full of active ones a new address is refused.
class RateLimiter {
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    static constexpr size_t MAX_CLIENTS = 100000;

    explicit RateLimiter(int perMinute);

    // True when `client` may make a request at `now` (which then counts).
    bool Allow(const std::string& client, TimePoint now);
    bool Allow(const std::string& client) { return Allow(client, std::chrono::steady_clock::now()); }

    // Whole seconds until `client` has a request again (for Retry-After).
    int SecondsUntilNext() const;

private:
    struct Bucket {
        double tokens = 0;
        TimePoint last;
    };

    void Refill(Bucket& bucket, TimePoint now) const;
    void ForgetIdle(TimePoint now);

    double capacity_;
    double perSecond_;
    std::mutex mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
};

}  // namespace lbserver
