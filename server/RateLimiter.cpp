/*
 * Admits or refuses requests from one token bucket per client, all held in a map under one mutex.
 * Allow finds or creates the bucket, refills it for the time passed, then takes a token.
 */
#include "RateLimiter.h"

#include <algorithm>
#include <cmath>

namespace lbserver {

RateLimiter::RateLimiter(int perMinute)
    : capacity_(std::max(1, perMinute)), perSecond_(std::max(1, perMinute) / 60.0) {}

void RateLimiter::Refill(Bucket& bucket, TimePoint now) const {
    double seconds = std::chrono::duration<double>(now - bucket.last).count();
    if (seconds > 0) bucket.tokens = std::min(capacity_, bucket.tokens + seconds * perSecond_);
    bucket.last = now;
}

void RateLimiter::ForgetIdle(TimePoint now) {
    for (auto it = buckets_.begin(); it != buckets_.end();) {
        Refill(it->second, now);
        // A full bucket equals a new one, so erasing it loses nothing.
        it = it->second.tokens >= capacity_ ? buckets_.erase(it) : std::next(it);
    }
}

bool RateLimiter::Allow(const std::string& client, TimePoint now) {
    std::lock_guard lock(mutex_);
    auto it = buckets_.find(client);
    if (it == buckets_.end()) {
        if (buckets_.size() >= MAX_CLIENTS) ForgetIdle(now);
        if (buckets_.size() >= MAX_CLIENTS) return false;
        it = buckets_.emplace(client, Bucket{capacity_, now}).first;
    }
    Refill(it->second, now);
    // Fractions stay in the bucket, so refused calls don't delay the next token.
    if (it->second.tokens < 1) return false;
    it->second.tokens -= 1;
    return true;
}

int RateLimiter::SecondsUntilNext() const {
    // A limit of 7 gives 60 / 7 = 8.57, rounded up to 9.
    return std::max(1, static_cast<int>(std::ceil(1 / perSecond_)));
}

}  // namespace lbserver
