/*
 * Opens a hiredis connection with time limits and turns its failures into StoreError, while
 * replies are owned by a unique_ptr that frees them.
 */
#include "RedisConnection.h"

#include <hiredis.h>
#include <sys/time.h>

#include "ScoreStore.h"

namespace lbserver {

namespace {

constexpr timeval CONNECT_TIMEOUT = {1, 0};
constexpr timeval COMMAND_TIMEOUT = {2, 0};

}  // namespace

void RedisConnection::ReplyDeleter::operator()(redisReply* reply) const {
    freeReplyObject(reply);
}

RedisConnection::RedisConnection(const std::string& host, int port) {
    context_ = redisConnectWithTimeout(host.c_str(), port, CONNECT_TIMEOUT);
    if (!context_ || context_->err) {
        // The text is copied first because errstr lives inside the context freed next. The
        // destructor won't run after a throwing constructor, so the context is freed here.
        std::string message = context_ ? context_->errstr : "out of memory";
        redisFree(context_);
        context_ = nullptr;
        throw StoreError("cannot reach redis at " + host + ":" + std::to_string(port) + ": " + message);
    }
    redisSetTimeout(context_, COMMAND_TIMEOUT);
}

RedisConnection::~RedisConnection() {
    redisFree(context_);
}

RedisConnection::Reply RedisConnection::Command(const std::vector<std::string>& args) {
    std::vector<const char*> argv;
    std::vector<size_t> lengths;
    for (const std::string& arg : args) {
        argv.push_back(arg.data());
        lengths.push_back(arg.size());
    }
    Reply reply(static_cast<redisReply*>(
        redisCommandArgv(context_, static_cast<int>(args.size()), argv.data(), lengths.data())));
    // No reply means the connection itself failed, and hiredis can't use the context again. An
    // error reply leaves it usable, so broken_ stays false there.
    if (!reply) {
        broken_ = true;
        throw StoreError(std::string("redis: ") + (context_->err ? context_->errstr : "no reply"));
    }
    if (reply->type == REDIS_REPLY_ERROR) throw StoreError("redis: " + std::string(reply->str, reply->len));
    return reply;
}

}  // namespace lbserver
