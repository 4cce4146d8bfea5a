#pragma once
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ConnectionPool.h"
#include "RedisAddress.h"
#include "RedisConnection.h"

namespace lbserver {

// Several Redis servers, each holding whole leaderboards: every key of a leaderboard lives on
// the one its name picks, so each request talks to one of them and the load spreads over their
// cores. The pick is rendezvous hashing of the name with each server's place in the list: the
// same list always picks the same server, and a server added at the end takes over only the
// leaderboards it now wins (about one in N; their ranks start empty there). With few
// leaderboards the pick may be lopsided: `homes` places some by hand.
class RedisShards {
public:
    using Use = std::function<RedisConnection::Reply(RedisConnection&)>;

    // Connects to each (a PING), so a wrong address stops the server at start. Throws StoreError.
    RedisShards(const std::vector<RedisAddress>& addresses, std::map<std::string, size_t> homes = {});

    size_t Count() const { return pools_.size(); }
    size_t ShardOf(const std::string& board) const;
    static size_t ShardOf(std::string_view board, size_t count);

    // Runs `use` on a pooled connection to shard `shard`; when the connection fails (not a reply
    // of Redis), on a new one once more, so a restart of Redis fails no request. Throws StoreError.
    RedisConnection::Reply WithRedis(size_t shard, const Use& use);

private:
    using Pool = ConnectionPool<RedisConnection>;

    std::vector<std::unique_ptr<Pool>> pools_;
    std::map<std::string, size_t> homes_;
};

}  // namespace lbserver
