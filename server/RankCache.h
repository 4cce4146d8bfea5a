#pragma once
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "RowPage.h"

namespace lbserver {

// Pages of rows read from a store that other servers also write (Redis), shared by the reads of
// every thread for at most `maxAge`, so a busy leaderboard's first page costs the store one read
// per interval and not one per request. No page is served once it is `maxAge` old, counted from
// the moment its read began. A write this server makes forgets every page it may have changed at
// once; the writes of other servers show when the page ages out. A reader's own row is never
// taken from here (the store answers it fresh).
class RankCache {
public:
    using Clock = std::chrono::steady_clock;
    using Page = std::shared_ptr<const RowPage>;

    // Taken before the store is read; a page read under a ticket older than a forget is not kept.
    struct Ticket {
        uint64_t generation = 0;
        Clock::time_point start;
    };

    static constexpr size_t MAX_PAGES = 4096;

    explicit RankCache(std::chrono::milliseconds maxAge) : maxAge_(maxAge) {}

    bool Enabled() const { return maxAge_.count() > 0; }
    Ticket Begin() const;
    // The page of `take` rows from `offset` of (board, period), when one young enough is kept.
    Page Get(const std::string& board, const std::string& period, int64_t offset, int take,
             Clock::time_point now) const;
    void Put(const std::string& board, const std::string& period, int64_t offset, int take, Page rows,
             const Ticket& ticket);
    // A player of (board, period) now has `score`: forgets the pages it may enter or move in.
    void Raised(const std::string& board, const std::string& period, int64_t score);
    // A name or avatar on `board` changed: forgets all its pages.
    void Renamed(const std::string& board);

private:
    struct Entry {
        Page rows;
        int take = 0;
        Clock::time_point readAt;
    };

    static std::string Prefix(const std::string& board, const std::string& period);
    void DropOld(Clock::time_point now);

    std::chrono::milliseconds maxAge_;
    mutable std::mutex mutex_;
    std::map<std::string, Entry> pages_;  // by Prefix(board, period) + offset
    uint64_t generation_ = 0;
};

}  // namespace lbserver
