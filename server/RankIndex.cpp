/*
 * Keeps two structures in step, a tree sorted by rank and a map from player to tree key, so Set
 * can replace an entry and Find can place a player without a scan.
 */
#include "RankIndex.h"

namespace lbserver {

void RankIndex::Set(const std::string& ime, int64_t score, int64_t seq) {
    auto it = byPlayer_.find(ime);
    if (it != byPlayer_.end()) {
        // The old key must leave the tree before the map forgets it.
        order_.erase(it->second);
        byPlayer_.erase(it);
    }
    // 500 at arrival 7 becomes {-500, 7}, ahead of {-500, 9} and {-400, 2}.
    Key key{-score, seq};
    order_.insert({key, ime});
    byPlayer_.emplace(ime, key);
}

std::optional<RankIndex::Place> RankIndex::Find(const std::string& ime) const {
    auto it = byPlayer_.find(ime);
    if (it == byPlayer_.end()) return std::nullopt;
    return Place{-it->second.first, static_cast<int64_t>(order_.order_of_key(it->second)) + 1};
}

std::vector<std::pair<std::string, int64_t>> RankIndex::Page(int64_t offset, int take) const {
    std::vector<std::pair<std::string, int64_t>> rows;
    if (offset < 0 || static_cast<size_t>(offset) >= order_.size()) return rows;
    for (auto it = order_.find_by_order(static_cast<size_t>(offset)); it != order_.end() && take > 0;
         ++it, --take) {
        rows.emplace_back(it->second, -it->first.first);
    }
    return rows;
}

}  // namespace lbserver
