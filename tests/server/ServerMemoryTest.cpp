// The server's in-memory parts on their own: the request limit, the rank index and the name cache.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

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
    using Entry = RankIndex::Entry;
    RankIndex index;
    index.Insert({50, 1});
    index.Insert({70, 2});
    index.Insert({50, 3});
    index.Insert({10, 4});
    index.Erase({50, 1});  // raised: her row is replaced
    index.Insert({60, 5});
    struct Case {
        Entry row;
        int64_t ahead;
    };
    const Case cases[] = {{{70, 2}, 0},
                          {{60, 5}, 1},
                          {{50, 3}, 2},
                          {{10, 4}, 3},
                          // rows not in it: the place they would take
                          {{50, 1}, 2},
                          {{50, 9}, 3},
                          {{99, 9}, 0},
                          {{1, 1}, 4}};
    for (const Case& c : cases) {
        EXPECT_EQ(index.CountAhead(c.row), c.ahead) << c.row.score << "@" << c.row.seq;
    }
    EXPECT_EQ(index.Size(), 4u);
    EXPECT_EQ(index.At(1), (Entry{60, 5}));
    EXPECT_EQ(index.At(3), (Entry{10, 4}));
    EXPECT_FALSE(index.At(4));
    EXPECT_FALSE(index.At(-1));
    index.Erase({50, 7});  // not there: nothing changes
    EXPECT_EQ(index.Size(), 4u);
}

// Enough rows for blocks to split and empty; every place checked against a sorted list.
TEST(RankIndexTest, ThousandsOfRowsInAndOutMatchASortedList) {
    using Entry = RankIndex::Entry;
    auto ahead = [](const Entry& a, const Entry& b) {
        return a.score > b.score || (a.score == b.score && a.seq < b.seq);
    };
    RankIndex index;
    std::vector<Entry> sorted;
    for (int64_t i = 0; i < 6000; ++i) {
        Entry row{(i * 7919) % 1000, i};  // many equal scores, arrivals in order
        index.Insert(row);
        sorted.insert(std::lower_bound(sorted.begin(), sorted.end(), row, ahead), row);
        if (i % 3 == 2) {  // some leave again, from anywhere in the order
            Entry gone = sorted[static_cast<size_t>((i * 104729) % static_cast<int64_t>(sorted.size()))];
            index.Erase(gone);
            sorted.erase(std::lower_bound(sorted.begin(), sorted.end(), gone, ahead));
        }
    }
    ASSERT_EQ(index.Size(), sorted.size());
    for (size_t i = 0; i < sorted.size(); i += 7) {
        EXPECT_EQ(index.At(static_cast<int64_t>(i)), sorted[i]) << i;
        EXPECT_EQ(index.CountAhead(sorted[i]), static_cast<int64_t>(i)) << i;
    }
    EXPECT_EQ(index.At(static_cast<int64_t>(sorted.size()) - 1), sorted.back());
    // Loading in order gives the same places.
    RankIndex loaded;
    for (const Entry& row : sorted) loaded.Append(row);
    for (size_t i = 0; i < sorted.size(); i += 13)
        EXPECT_EQ(loaded.CountAhead(sorted[i]), static_cast<int64_t>(i));
    EXPECT_LT(index.MemoryBytes(), sorted.size() * sizeof(Entry) * 2 + 4096);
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
