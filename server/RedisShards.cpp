#include "RedisShards.h"

#include "ScoreStore.h"

namespace lbserver {

namespace {

// FNV-1a: fixed for good, as it decides where stored ranks are.
uint64_t Fnv1a(std::string_view text, uint64_t hash = 14695981039346656037ull) {
    constexpr uint64_t PRIME = 1099511628211ull;
    for (unsigned char c : text) hash = (hash ^ c) * PRIME;
    return hash;
}

// Spreads the bits of a hash, so shards' weights for one name do not move together.
uint64_t Mix(uint64_t x) {
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdull;
    x ^= x >> 33;
    x *= 0xc4ceb9fe1a85ec53ull;
    x ^= x >> 33;
    return x;
}

}  // namespace

RedisShards::RedisShards(const std::vector<RedisAddress>& addresses, std::map<std::string, size_t> homes)
    : homes_(std::move(homes)) {
    for (const RedisAddress& a : addresses) {
        pools_.push_back(
            std::make_unique<Pool>([a] { return std::make_unique<RedisConnection>(a.host, a.port); },
                                   [](const RedisConnection& c) { return !c.Broken(); }));
        Pool::Lease redis(*pools_.back());
        redis->Command({"PING"});
    }
}

size_t RedisShards::ShardOf(const std::string& board) const {
    auto home = homes_.find(board);
    return home != homes_.end() ? home->second : ShardOf(board, pools_.size());
}

size_t RedisShards::ShardOf(std::string_view board, size_t count) {
    uint64_t name = Fnv1a(board);
    size_t best = 0;
    uint64_t bestWeight = 0;
    for (size_t i = 0; i < count; ++i) {
        uint64_t weight = Mix(name ^ Mix(i + 1));
        if (i == 0 || weight > bestWeight) {
            best = i;
            bestWeight = weight;
        }
    }
    return best;
}

RedisConnection::Reply RedisShards::WithRedis(size_t shard, const Use& use) {
    Pool& pool = *pools_.at(shard);
    Pool::Lease redis(pool);
    try {
        return use(*redis);
    } catch (const StoreError&) {
        if (!redis->Broken()) throw;
    }
    // Redis went away, and may be back: every idle connection is as stale as this one was.
    pool.DropIdle();
    redis.Renew();
    return use(*redis);
}

}  // namespace lbserver
