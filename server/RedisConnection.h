#pragma once
#include <memory>
#include <string>
#include <vector>

struct redisContext;
struct redisReply;

namespace lbserver {

// One connection to Redis. Arguments travel as separate binary-safe strings, never spliced into
// a command line. Throws StoreError when Redis cannot be reached or answers with an error; after a
// connection failure `Broken()` is true and the connection is thrown away.
class RedisConnection {
public:
    struct ReplyDeleter {
        void operator()(redisReply* reply) const;
    };
    using Reply = std::unique_ptr<redisReply, ReplyDeleter>;

    RedisConnection(const std::string& host, int port);
    ~RedisConnection();
    RedisConnection(const RedisConnection&) = delete;
    RedisConnection& operator=(const RedisConnection&) = delete;

    Reply Command(const std::vector<std::string>& args);
    bool Broken() const { return broken_; }

private:
    redisContext* context_ = nullptr;
    bool broken_ = false;
};

}  // namespace lbserver
