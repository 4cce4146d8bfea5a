/*
 * Keeps pages of rows in one sorted map whose keys begin with board and period, so a write finds
 * the pages it affects as one run of neighbours. A reader calls Begin, reads the store, then calls
 * Put with that ticket. Raised and Renamed advance the generation when they forget pages, which
 * makes Put reject reads begun earlier.
 */
#include "RankCache.h"

namespace lbserver {

// The newlines keep "a" + "bc" apart from "ab" + "c", so neither part may hold one itself.
std::string RankCache::Prefix(const std::string& board, const std::string& period) {
    std::string prefix = board;
    prefix += '\n';
    prefix += period;
    prefix += '\n';
    return prefix;
}

RankCache::Ticket RankCache::Begin() const {
    std::lock_guard lock(mutex_);
    return {generation_, Clock::now()};
}

RankCache::Page RankCache::Get(const std::string& board, const std::string& period, int64_t offset, int take,
                               Clock::time_point now) const {
    std::lock_guard lock(mutex_);
    auto it = pages_.find(Prefix(board, period) + std::to_string(offset));
    // A page stored for another `take` counts as a miss.
    if (it == pages_.end() || it->second.take != take || now - it->second.readAt >= maxAge_) return nullptr;
    return it->second.rows;
}

// The caller holds mutex_. If dropping old pages frees nothing, all go; readers keep theirs
// through the shared pointer.
void RankCache::DropOld(Clock::time_point now) {
    std::erase_if(pages_, [&](const auto& page) { return now - page.second.readAt >= maxAge_; });
    if (pages_.size() >= MAX_PAGES) pages_.clear();
}

void RankCache::Put(const std::string& board, const std::string& period, int64_t offset, int take, Page rows,
                    const Ticket& ticket) {
    if (!Enabled()) return;
    std::lock_guard lock(mutex_);
    if (ticket.generation != generation_) return;
    if (pages_.size() >= MAX_PAGES) DropOld(Clock::now());
    // The age counts from the ticket's start, so a slow read is already partly aged.
    pages_.insert_or_assign(Prefix(board, period) + std::to_string(offset),
                            Entry{std::move(rows), take, ticket.start});
}

void RankCache::Raised(const std::string& board, const std::string& period, int64_t score) {
    std::string prefix = Prefix(board, period);
    std::lock_guard lock(mutex_);
    // Reads under way may have missed this write and must not keep what they read: a page of this
    // period not kept now may be one of them.
    bool kept = false;
    for (auto it = pages_.lower_bound(prefix); it != pages_.end() && it->first.starts_with(prefix);) {
        // With a full page ending at 900, a score of 899 keeps it and 900 drops it.
        const std::vector<PlayerRow>& rows = it->second.rows->Rows();
        kept = true;
        // A score below a full page's last row moves nobody in it.
        if (static_cast<int>(rows.size()) >= it->second.take && score < rows.back().score) {
            ++it;
        } else {
            it = pages_.erase(it);
            ++generation_;
        }
    }
    if (!kept) ++generation_;
}

void RankCache::Renamed(const std::string& board) {
    std::string prefix = board + '\n';
    std::lock_guard lock(mutex_);
    for (auto it = pages_.lower_bound(prefix); it != pages_.end() && it->first.starts_with(prefix);)
        it = pages_.erase(it);
    ++generation_;
}

}  // namespace lbserver
