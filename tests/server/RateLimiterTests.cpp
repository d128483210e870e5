#include <gtest/gtest.h>

#include "server/RateLimiter.h"

namespace zr::cloud {
namespace {

using namespace std::chrono_literals;

TEST(RateLimiter, AllowsAFullMinuteAtOnceThenRefillsSteadilyPerKey) {
    RateLimiter limiter(60);
    const auto t0 = RateLimiter::Clock::time_point{} + 1h;
    for (int i = 0; i < 60; ++i) ASSERT_TRUE(limiter.Allow("a", t0)) << i;
    EXPECT_FALSE(limiter.Allow("a", t0));
    // Other keys have buckets of their own.
    EXPECT_TRUE(limiter.Allow("b", t0));
    // One request a second comes back.
    EXPECT_FALSE(limiter.Allow("a", t0 + 500ms));
    EXPECT_TRUE(limiter.Allow("a", t0 + 1100ms));
    EXPECT_FALSE(limiter.Allow("a", t0 + 1200ms));
    // A long pause refills the bucket only to its size.
    const auto later = t0 + 10min;
    for (int i = 0; i < 60; ++i) ASSERT_TRUE(limiter.Allow("a", later)) << i;
    EXPECT_FALSE(limiter.Allow("a", later));
    RateLimiter off(0);
    for (int i = 0; i < 1000; ++i) ASSERT_TRUE(off.Allow("a", t0));
}

}  // namespace
}  // namespace zr::cloud
