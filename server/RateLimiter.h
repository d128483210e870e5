#pragma once
// Requests allowed per key (a user, an address) in a sliding minute: a token bucket that holds
// up to `perMinute` requests and refills continuously. Thread-safe. Buckets left full are
// forgotten now and then, so a stream of new addresses cannot grow the table for ever.

#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

namespace zr::cloud {

class RateLimiter {
public:
    using Clock = std::chrono::steady_clock;
    // perMinute <= 0 allows everything.
    explicit RateLimiter(int perMinute) : perMinute_(perMinute) {}
    // True when key may make one more request now (and counts it).
    bool Allow(const std::string& key, Clock::time_point now = Clock::now());

private:
    struct Bucket {
        double tokens;
        Clock::time_point last;
    };
    int perMinute_;
    std::mutex mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
    Clock::time_point lastSweep_{};
};

}  // namespace zr::cloud
