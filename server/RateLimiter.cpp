/*
 * Decides whether a key may make a request by spending one token from its bucket, which starts
 * full and is refilled from the elapsed time at each call.
 */
#include "server/RateLimiter.h"

#include <algorithm>

namespace zr::cloud {

bool RateLimiter::Allow(const std::string& key, Clock::time_point now) {
    if (perMinute_ <= 0) return true;
    const double perSecond = perMinute_ / 60.0;
    std::lock_guard lock(mutex_);
    if (now - lastSweep_ > std::chrono::minutes(1)) {
        // A bucket idle for a minute has refilled: forgetting it changes nothing.
        std::erase_if(buckets_,
                      [&](const auto& kv) { return now - kv.second.last > std::chrono::minutes(1); });
        lastSweep_ = now;
    }
    auto [it, fresh] = buckets_.try_emplace(key, Bucket{static_cast<double>(perMinute_), now});
    Bucket& b = it->second;
    if (!fresh) {
        const double elapsed = std::chrono::duration<double>(now - b.last).count();
        // At 120 a minute the refill is 2 tokens a second, so an empty bucket allows a request
        // after half a second.
        b.tokens = std::min<double>(perMinute_, b.tokens + elapsed * perSecond);
        b.last = now;
    }
    if (b.tokens < 1.0) return false;
    b.tokens -= 1.0;
    return true;
}

}  // namespace zr::cloud
