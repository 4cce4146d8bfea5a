/*
 * Starts the real leaderboard server, and a Redis server when the store needs one, as child
 * processes and talks to them from outside. The constructor collects the arguments, sets the clock
 * and launches; the server is given port 0 and reports the one it got through a file, which Launch
 * polls. Get, Post and Json then use that port, with parameters encoded by Query. Restart reuses
 * the same arguments, so the store stays the same while the port may differ.
 */
#include "LeaderboardHarness.h"

#include <hiredis.h>
#include <sys/time.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

constexpr int START_POLLS = 500;  // of 10 ms: five seconds

// Tests may run under a shifted clock (libfaketime preloaded); Redis keeps the machine's real
// time, as a shared Redis keeps its own, and the store must not mind.
const std::vector<std::string> KEEP_REAL_TIME = {"LD_PRELOAD", "FAKETIME"};

void Pause() {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

bool RedisAnswers(int port) {
    timeval timeout{1, 0};
    redisContext* c = redisConnectWithTimeout("127.0.0.1", port, timeout);
    bool ok = false;
    if (c && !c->err) {
        auto* reply = static_cast<redisReply*>(redisCommand(c, "PING"));
        ok = reply && reply->type == REDIS_REPLY_STATUS;
        if (reply) freeReplyObject(reply);
    }
    if (c) redisFree(c);
    return ok;
}

std::string Encode(const std::string& value) {
    static const char* const HEX = "0123456789ABCDEF";
    std::string out;
    // unsigned char matters for bytes from 0x80 up, which as negative values would break isalnum
    // and the table index. A space, 0x20, gives HEX[2] and HEX[0], so %20.
    for (unsigned char c : value) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += HEX[c >> 4];
            out += HEX[c & 15];
        }
    }
    return out;
}

}  // namespace

std::string RedisCommand(int port, const std::vector<std::string>& command) {
    timeval timeout{2, 0};
    redisContext* c = redisConnectWithTimeout("127.0.0.1", port, timeout);
    std::string text;
    if (c && !c->err) {
        std::vector<const char*> argv;
        std::vector<size_t> lengths;
        for (const std::string& part : command) {
            argv.push_back(part.data());
            lengths.push_back(part.size());
        }
        auto* reply = static_cast<redisReply*>(
            redisCommandArgv(c, static_cast<int>(argv.size()), argv.data(), lengths.data()));
        // An integer reply has no str, so the two lines do not compete. Nil and array replies
        // leave the text empty, as a failed connection does, while an error reply returns its
        // message.
        if (reply && reply->type == REDIS_REPLY_INTEGER) text = std::to_string(reply->integer);
        if (reply && reply->str) text = std::string(reply->str, reply->len);
        if (reply) freeReplyObject(reply);
    }
    if (c) redisFree(c);
    return text;
}

std::string Query(const Params& params) {
    std::string query;
    for (const auto& [name, value] : params) {
        if (!query.empty()) query += '&';
        query += Encode(name) + "=" + Encode(value);
    }
    return query;
}

Params GameParams(const std::string& ime, long long score, const std::string& name, const Params& changes) {
    Params params = {{"ime", ime},
                     {"name_game", "Block_quorvat_jewelcu"},
                     {"mode_game", "Normal"},
                     {"score", std::to_string(score)},
                     {"player_name", name},
                     {"avt", "0"},
                     {"take", "10"},
                     {"page", "0"},
                     {"type", "0"},
                     {"around", "4"}};
    // A changed parameter is erased and added again at the end, and an empty value removes it
    // altogether. Only `changes` works that way: an empty `name` is still sent as player_name.
    for (const auto& [key, value] : changes) {
        auto it = std::find_if(params.begin(), params.end(), [&](const auto& p) { return p.first == key; });
        if (it != params.end()) params.erase(it);
        if (!value.empty()) params.emplace_back(key, value);
    }
    return params;
}

RedisServer::RedisServer() {
    // The free port may be taken between the probe and the start; try a few.
    for (int attempt = 0; attempt < 3 && port < 0; ++attempt) {
        int candidate = FreeLoopbackPort();
        if (Launch(candidate)) port = candidate;
    }
}

bool RedisServer::Launch(int candidate) {
    // With snapshots and the append-only file both off, nothing is kept on disk and a Restart
    // comes up empty.
    process_.Start({REDIS_SERVER_BIN, "--port", std::to_string(candidate), "--bind", "127.0.0.1", "--dir",
                    dir_.root, "--save", "", "--appendonly", "no"},
                   dir_.File("stdout"), dir_.File("stderr"), KEEP_REAL_TIME);
    // Running() ends the wait early when the process dies, as it does if the port was taken.
    for (int i = 0; i < START_POLLS && process_.Running(); ++i) {
        if (RedisAnswers(candidate)) return true;
        Pause();
    }
    process_.Stop();
    return false;
}

bool RedisServer::Restart() {
    process_.Stop();
    // The same port again, so a leaderboard server started with this address can find Redis there
    // afterwards.
    return port > 0 && Launch(port);
}

LeaderboardHarness::LeaderboardHarness(const std::string& store, const std::vector<std::string>& extraArgs) {
    args_ = {MIRROWEN_LEADERBOARD_BIN, "--port",           "0",       "--port-file", dir_.File("port"),
             "--clock-file",           dir_.File("clock"), "--store", store};
    // A test that passes its own --redis brings its server along, and none is started here.
    bool ownRedis = std::find(extraArgs.begin(), extraArgs.end(), "--redis") == extraArgs.end();
    if (store == "redis" && ownRedis) {
        redis_ = std::make_unique<RedisServer>();
        if (!redis_->ok()) return;
        args_.insert(args_.end(), {"--redis", "127.0.0.1:" + std::to_string(redis_->port)});
    } else if (store != "redis") {
        args_.insert(args_.end(), {"--db", DbFile()});
    }
    args_.insert(args_.end(), extraArgs.begin(), extraArgs.end());
    // Set before Launch, so the server starts at a known time.
    SetClock("2026-12-23T12:00:00Z");
    Launch();
}

bool LeaderboardHarness::Launch() {
    port = -1;
    // A port file left by the previous run would be read at once and send the tests to the old
    // port.
    std::remove(dir_.File("port").c_str());
    if (!process_.Start(args_, dir_.File("stdout"), dir_.File("stderr"))) return false;
    for (int i = 0; i < START_POLLS && process_.Running(); ++i) {
        std::string text = ReadWholeFile(dir_.File("port"));
        if (!text.empty()) {
            port = std::atoi(text.c_str());
            return port > 0;
        }
        Pause();
    }
    return false;
}

bool LeaderboardHarness::Restart() {
    process_.Stop();
    return Launch();
}

HttpReply LeaderboardHarness::Get(const std::string& path, const Params& params,
                                  const std::string& source) const {
    return HttpGet(port, path + "?" + Query(params), source);
}

HttpReply LeaderboardHarness::Post(const std::string& path, const Params& params, const std::string& body,
                                   const std::string& source, std::chrono::seconds wait) const {
    return HttpPost(port, path + "?" + Query(params), body, source, wait);
}

nlohmann::json LeaderboardHarness::Json(const std::string& path, const Params& params) const {
    // false turns parse exceptions off: a body that is not JSON gives a discarded value, and the
    // HTTP status is not looked at.
    return nlohmann::json::parse(Get(path, params).body, nullptr, false);
}

bool LeaderboardHarness::WaitForLog(const std::string& text, std::chrono::seconds limit) const {
    auto until = std::chrono::steady_clock::now() + limit;
    // The text is looked for before the deadline is checked, so a line already there succeeds even
    // with a limit of zero.
    while (Log().find(text) == std::string::npos) {
        if (std::chrono::steady_clock::now() >= until) return false;
        Pause();
    }
    return true;
}
