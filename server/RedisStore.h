#pragma once
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "RankCache.h"
#include "RedisShards.h"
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
// a leaderboard's keys in one cluster slot, and RedisShards keeps them on one of several servers.
// Pages of rows come from a RankCache shared by the reads when one is young enough; the reader's
// own score and place always come from Redis.
class RedisStore : public ScoreStore {
public:
    RedisStore(const std::vector<RedisAddress>& addresses, std::map<std::string, size_t> homes,
               std::chrono::milliseconds cacheAge);

    bool Submit(const Submission& submission) override;
    std::vector<TabResult> ReadTabs(const std::string& board, const std::string& ime,
                                    const std::vector<std::string>& periodKeys, int64_t offset, int take,
                                    Ranking ranking) override;
    std::vector<TabResult> SubmitAndRead(const Submission& submission,
                                         const std::vector<std::string>& periodKeys, int take,
                                         Ranking ranking, bool& wrote) override;
    bool Healthy() override;
    void ProbeWrite() override;
    void DropExpired(int64_t) override {}

private:
    // Answers the read part of a script's reply, given which periods it is to read the rows of.
    using ReadFirst = std::function<RedisConnection::Reply(const std::vector<bool>& withRows)>;

    // Pages from the cache where it keeps them, the rest and every own row through `readFirst`;
    // a kept page the reader is on is read again.
    std::vector<TabResult> ReadThrough(const std::string& board, const std::string& ime,
                                       const std::vector<std::string>& periodKeys, int64_t offset, int take,
                                       Ranking ranking, const ReadFirst& readFirst);
    // Forgets the kept pages a submission changed, from the submit script's answer; true when
    // it wrote anything.
    bool Forget(const Submission& submission, const redisReply* submitted);
    // One read script: the own row of each period, and its page where `withRows` says.
    RedisConnection::Reply Read(const std::string& board, const std::string& ime,
                                const std::vector<std::string>& periodKeys, int64_t offset, int take,
                                Ranking ranking, const std::vector<bool>& withRows);

    RedisShards shards_;
    RankCache cache_;
};

}  // namespace lbserver
