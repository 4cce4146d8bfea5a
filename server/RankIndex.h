#pragma once
#include <cstdint>
#include <ext/pb_ds/assoc_container.hpp>
#include <ext/pb_ds/tree_policy.hpp>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace lbserver {

// The order of one period in memory: a balanced tree that knows the size of each subtree, so a
// player's place and the start of any page are found in O(log n). SQLite can only count a
// rank by walking every row ahead of it. Not locked: the owner guards it.
class RankIndex {
public:
    struct Place {
        int64_t score = 0;
        int64_t position = 0;  // 1 = best
    };

    // Puts `ime` at `score`, reached at arrival number `seq`, replacing its previous entry.
    void Set(const std::string& ime, int64_t score, int64_t seq);
    std::optional<Place> Find(const std::string& ime) const;
    // (ime, score) of places offset + 1 to offset + take.
    std::vector<std::pair<std::string, int64_t>> Page(int64_t offset, int take) const;
    size_t Size() const { return byPlayer_.size(); }

private:
    using Key = std::pair<int64_t, int64_t>;  // minus the score, then the arrival: best first
    using Tree = __gnu_pbds::tree<Key, std::string, std::less<Key>, __gnu_pbds::rb_tree_tag,
                                  __gnu_pbds::tree_order_statistics_node_update>;

    Tree order_;
    std::unordered_map<std::string, Key> byPlayer_;
};

}  // namespace lbserver
