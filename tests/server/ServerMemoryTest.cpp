// The server's in-memory parts on their own: the request limit, the rank index and the name cache.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "NameCache.h"
#include "RankIndex.h"
#include "RateLimiter.h"

using lbserver::NameCache;
using lbserver::RankIndex;
using lbserver::RateLimiter;
using std::chrono::seconds;

TEST(RateLimiterTest, AMinutesAllowanceThenOneRequestPerShareOfAMinute) {
    RateLimiter limiter(5);
    RateLimiter::TimePoint t0{};
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(limiter.Allow("a", t0)) << i;
    EXPECT_FALSE(limiter.Allow("a", t0));
    EXPECT_TRUE(limiter.Allow("b", t0));  // another address has its own allowance
    EXPECT_FALSE(limiter.Allow("a", t0 + seconds(11)));
    EXPECT_TRUE(limiter.Allow("a", t0 + seconds(12)));  // 60 s / 5
    EXPECT_FALSE(limiter.Allow("a", t0 + seconds(12)));
    // A long pause refills no more than the minute's allowance.
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(limiter.Allow("a", t0 + seconds(3600))) << i;
    EXPECT_FALSE(limiter.Allow("a", t0 + seconds(3600)));
    EXPECT_EQ(limiter.SecondsUntilNext(), 12);
}

TEST(RateLimiterTest, AFullTableForgetsIdleClientsAndRefusesNewOnesWhileAllAreBusy) {
    RateLimiter limiter(1);
    RateLimiter::TimePoint t0{};
    for (size_t i = 0; i < RateLimiter::MAX_CLIENTS; ++i) ASSERT_TRUE(limiter.Allow(std::to_string(i), t0));
    EXPECT_FALSE(limiter.Allow("newcomer", t0));               // every known client is mid-minute
    EXPECT_TRUE(limiter.Allow("newcomer", t0 + seconds(61)));  // the idle ones were forgotten
    EXPECT_TRUE(limiter.Allow("0", t0 + seconds(61)));
}

TEST(RankIndexTest, PlacesAndPagesFollowScoreThenArrival) {
    RankIndex index;
    index.Set("ann", 50, 1);
    index.Set("bob", 70, 2);
    index.Set("cy", 50, 3);
    index.Set("dee", 10, 4);
    index.Set("ann", 60, 5);  // raised: replaces her entry
    struct Case {
        const char* ime;
        int64_t score;
        int64_t position;
    };
    const Case cases[] = {{"bob", 70, 1}, {"ann", 60, 2}, {"cy", 50, 3}, {"dee", 10, 4}};
    for (const Case& c : cases) {
        auto place = index.Find(c.ime);
        ASSERT_TRUE(place) << c.ime;
        EXPECT_EQ(place->score, c.score) << c.ime;
        EXPECT_EQ(place->position, c.position) << c.ime;
    }
    EXPECT_FALSE(index.Find("nobody"));
    EXPECT_EQ(index.Size(), 4u);
    auto page = index.Page(1, 2);
    ASSERT_EQ(page.size(), 2u);
    EXPECT_EQ(page[0].first, "ann");
    EXPECT_EQ(page[1].first, "cy");
    EXPECT_EQ(index.Page(3, 10).size(), 1u);
    EXPECT_TRUE(index.Page(4, 10).empty());
    EXPECT_TRUE(index.Page(-1, 10).empty());
}

TEST(NameCacheTest, AReaderNeverPutsBackANameOlderThanAWritersOne) {
    NameCache cache;
    uint64_t before = cache.Generation();
    cache.Put("b\nann", {"Anna", 1});          // a writer commits while a reader is in the file
    cache.Fill("b\nann", {"Ann", 0}, before);  // the reader found the old name
    EXPECT_EQ(cache.Get("b\nann")->name, "Anna");
    cache.Fill("b\nbob", {"Bob", 2}, before);
    EXPECT_EQ(cache.Get("b\nbob")->avt, 2);
    EXPECT_FALSE(cache.Get("b\ncy"));
}

TEST(NameCacheTest, AReaderFromBeforeAClearDoesNotFill) {
    NameCache cache;
    uint64_t stale = cache.Generation();
    for (size_t i = 0; i < NameCache::MAX_ENTRIES; ++i) cache.Put(std::to_string(i), {"x", 0});
    cache.Put("trigger", {"x", 0});  // full: everything is forgotten
    EXPECT_FALSE(cache.Get("0"));
    cache.Fill("ann", {"Old", 0}, stale);
    EXPECT_FALSE(cache.Get("ann"));
    cache.Fill("ann", {"New", 0}, cache.Generation());
    EXPECT_EQ(cache.Get("ann")->name, "New");
}
