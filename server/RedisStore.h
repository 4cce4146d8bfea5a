#pragma once
#include <functional>
#include <string>
#include <vector>

#include "ConnectionPool.h"
#include "RedisConnection.h"
#include "ScoreStore.h"

namespace lbserver {

// Ranks in Redis, so the server itself keeps nothing and any number of instances can share one
// Redis. Per leaderboard and period a sorted set ("mw:{BOARD}:d:2026-12-25:z") holds one member
// per player, scored by minus the score so ascending order is best first; the member is the
// zero-padded arrival number followed by the device id, so equal scores order by who got there
// first. A hash beside it ("...:m") maps the device id to its member. Names and avatars live in
// "mw:{BOARD}:names" and "mw:{BOARD}:avt". Verified scores are ranked again in a pair of their own
// ("mw:{BOARD}:v:d:2026-12-25:z" and ":m"). Day and week keys expire on their own, their lifetimes counted on
// the server's clock. Every update and every read is one Lua script, atomic across instances; the braces keep
// a leaderboard's keys in one cluster slot.
class RedisStore : public ScoreStore {
public:
    RedisStore(std::string host, int port);

    bool Submit(const Submission& submission) override;
    std::vector<TabResult> ReadTabs(const std::string& board, const std::string& ime,
                                    const std::vector<std::string>& periodKeys, int64_t offset, int take,
                                    Ranking ranking) override;
    bool Healthy() override;
    void ProbeWrite() override;
    void DropExpired(int64_t) override {}

private:
    using Lease = ConnectionPool<RedisConnection>::Lease;

    // Runs `use` on a pooled connection; when the connection fails (not a reply of Redis), on a
    // new one once more, so a restart of Redis fails no request. Throws StoreError.
    RedisConnection::Reply WithRedis(const std::function<RedisConnection::Reply(RedisConnection&)>& use);

    ConnectionPool<RedisConnection> pool_;
};

}  // namespace lbserver
