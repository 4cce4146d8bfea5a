#pragma once
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "HttpProbe.h"
#include "TestProcess.h"

// Query parameters by name; Query() writes them percent-encoded in this order.
using Params = std::vector<std::pair<std::string, std::string>>;

std::string Query(const Params& params);

// The parameters the game sends, for player `ime` with `score` and `name`; `changes` replace
// or add parameters by name, and a change to "" removes that parameter.
Params GameParams(const std::string& ime, long long score, const std::string& name,
                  const Params& changes = {});

// Runs one command on the redis-server at `port`; its reply as text (an integer written out, an
// error as "ERR ..." as Redis words it), or "" when there was none.
std::string RedisCommand(int port, const std::vector<std::string>& command);

// A real redis-server on a free loopback port with its files in a private folder.
class RedisServer {
public:
    RedisServer();
    bool ok() const { return port > 0; }
    void Stop() { process_.Stop(); }
    // Starts it again on the same port, empty; false when it does not answer.
    bool Restart();
    int port = -1;

private:
    bool Launch(int candidate);

    TestDir dir_{"redis"};
    TestProcess process_;
};

// The leaderboard server program on 127.0.0.1, port 0, over SQLite (a fresh file) or over its
// own fresh redis-server (unless `extraArgs` name the Redis servers), with the test clock in a file.
class LeaderboardHarness {
public:
    explicit LeaderboardHarness(const std::string& store, const std::vector<std::string>& extraArgs = {});

    bool ok() const { return port > 0; }
    // Restarts the server on the same store.
    bool Restart();

    HttpReply Get(const std::string& path, const Params& params,
                  const std::string& source = "127.0.0.1") const;
    HttpReply Post(const std::string& path, const Params& params, const std::string& body,
                   const std::string& source = "127.0.0.1",
                   std::chrono::seconds wait = std::chrono::seconds(5)) const;
    // The reply's JSON body; a discarded (null) value when it is not JSON.
    nlohmann::json Json(const std::string& path, const Params& params) const;

    void SetClock(const std::string& utc) const { WriteWholeFile(dir_.File("clock"), utc); }
    std::string Log() const { return ReadWholeFile(dir_.File("stderr")); }
    // True once the log holds `text`; false when it does not within `limit`.
    bool WaitForLog(const std::string& text, std::chrono::seconds limit = std::chrono::seconds(30)) const;
    std::string Stdout() const { return ReadWholeFile(dir_.File("stdout")); }
    void StopRedis() {
        if (redis_) redis_->Stop();
    }
    bool RestartRedis() { return redis_ && redis_->Restart(); }
    // The store the server runs on: its SQLite file, or its redis-server's port (-1 for SQLite).
    std::string DbFile() const { return dir_.File("leaderboard.sqlite"); }
    int RedisPort() const { return redis_ ? redis_->port : -1; }

    int port = -1;

private:
    bool Launch();

    TestDir dir_{"leaderboard"};
    std::unique_ptr<RedisServer> redis_;
    std::vector<std::string> args_;
    TestProcess process_;
};
