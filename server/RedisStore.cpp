#include "RedisStore.h"

#include <hiredis.h>

#include <algorithm>
#include <charconv>

#include "Digest.h"

namespace lbserver {

namespace {

// KEYS: names, avt, arrival counter, then a sorted set and its member hash per period.
// ARGV: ime, score (-1: none), name ("": keep), avt (-1: keep), then each period's lifetime in
// seconds from now (0: kept for ever). Lifetimes, not times: Redis expires by its own clock, which
// need not agree with the server's.
const char* const SUBMIT_SCRIPT = R"lua(
local ime = ARGV[1]
local score = tonumber(ARGV[2])
if ARGV[3] ~= '' then redis.call('HSET', KEYS[1], ime, ARGV[3]) end
if tonumber(ARGV[4]) >= 0 then redis.call('HSET', KEYS[2], ime, ARGV[4]) end
if score <= 0 then return 0 end
local arrival = nil
for i = 0, (#KEYS - 3) / 2 - 1 do
  local z, m = KEYS[4 + i * 2], KEYS[5 + i * 2]
  local old = redis.call('HGET', m, ime)
  local higher = true
  if old then
    local s = redis.call('ZSCORE', z, old)
    if s and -tonumber(s) >= score then higher = false end
  end
  if higher then
    if not arrival then arrival = redis.call('INCR', KEYS[3]) end
    local member = string.format('%016d', arrival) .. ime
    if old then redis.call('ZREM', z, old) end
    redis.call('ZADD', z, -score, member)
    redis.call('HSET', m, ime, member)
    local lifetime = tonumber(ARGV[5 + i])
    if lifetime > 0 then
      redis.call('EXPIRE', z, lifetime)
      redis.call('EXPIRE', m, lifetime)
    end
  end
end
return 1
)lua";

// KEYS: names, avt, then per period a sorted set and its member hash, followed, when ARGV[4] is
// '1', by the verified ranking's pair, against which each row is marked. ARGV: ime, offset, take,
// marks. Answers {own avt, {{own score, own place, {ime, score, name, avt, verified, ...}} per
// period}}, all texts; verified is '1', '0', or '' when not marked.
const char* const READ_SCRIPT = R"lua(
local ime, first, take, marks = ARGV[1], tonumber(ARGV[2]), tonumber(ARGV[3]), ARGV[4] == '1'
local per = marks and 4 or 2
local tabs = {}
for i = 0, (#KEYS - 2) / per - 1 do
  local z, m = KEYS[3 + i * per], KEYS[4 + i * per]
  local score, place = '0', '0'
  local mine = redis.call('HGET', m, ime)
  if mine then
    local s = redis.call('ZSCORE', z, mine)
    local r = redis.call('ZRANK', z, mine)
    if s and r then
      score = tostring(-tonumber(s))
      place = tostring(r + 1)
    end
  end
  local found = redis.call('ZRANGE', z, first, first + take - 1, 'WITHSCORES')
  local ids = {}
  for j = 1, #found, 2 do ids[#ids + 1] = string.sub(found[j], 17) end
  local names, avts, checked = {}, {}, {}
  if #ids > 0 then
    names = redis.call('HMGET', KEYS[1], unpack(ids))
    avts = redis.call('HMGET', KEYS[2], unpack(ids))
    if marks then checked = redis.call('HMGET', KEYS[6 + i * per], unpack(ids)) end
  end
  local rows = {}
  for j = 1, #ids do
    local verified = ''
    if marks then
      verified = '0'
      local vs = checked[j] and redis.call('ZSCORE', KEYS[5 + i * per], checked[j])
      if vs and tonumber(vs) == tonumber(found[j * 2]) then verified = '1' end
    end
    rows[#rows + 1] = ids[j]
    rows[#rows + 1] = tostring(-tonumber(found[j * 2]))
    rows[#rows + 1] = names[j] or ''
    rows[#rows + 1] = avts[j] or '0'
    rows[#rows + 1] = verified
  end
  tabs[#tabs + 1] = {score, place, rows}
end
return {redis.call('HGET', KEYS[2], ime) or '0', tabs}
)lua";

// Runs a script by its digest, so its text crosses the wire only when Redis does not know it yet
// (first use, or after a restart of Redis).
RedisConnection::Reply RunScript(RedisConnection& redis, const char* script, const std::string& sha,
                                 std::vector<std::string> args) {
    static const std::string NOT_LOADED = "redis: NOSCRIPT";
    args.insert(args.begin(), {"EVALSHA", sha});
    try {
        return redis.Command(args);
    } catch (const StoreError& e) {
        if (std::string(e.what()).rfind(NOT_LOADED, 0) != 0) throw;
    }
    args[0] = "EVAL";
    args[1] = script;
    return redis.Command(args);
}

// Written by the health probe; it goes away on its own.
const char* const HEALTH_KEY = "mw:health";
const char* const HEALTH_KEY_MILLISECONDS = "60000";

std::string BoardKey(const std::string& board, const std::string& what) {
    return "mw:{" + board + "}:" + what;
}

// The keys of one period's ranking: of all scores, or ("v:") of the verified ones.
void AddRankingKeys(std::vector<std::string>& args, const std::string& board, const std::string& period,
                    bool verified) {
    std::string prefix = verified ? "v:" + period : period;
    args.push_back(BoardKey(board, prefix + ":z"));
    args.push_back(BoardKey(board, prefix + ":m"));
}

int64_t Number(const redisReply* reply) {
    if (!reply) return 0;
    if (reply->type == REDIS_REPLY_INTEGER) return reply->integer;
    int64_t value = 0;
    if (reply->type == REDIS_REPLY_STRING) std::from_chars(reply->str, reply->str + reply->len, value);
    return value;
}

std::string Text(const redisReply* reply) {
    return reply && reply->type == REDIS_REPLY_STRING ? std::string(reply->str, reply->len) : std::string();
}

const redisReply* Element(const redisReply* reply, size_t i) {
    return reply && reply->type == REDIS_REPLY_ARRAY && i < reply->elements ? reply->element[i] : nullptr;
}

size_t Count(const redisReply* reply) {
    return reply && reply->type == REDIS_REPLY_ARRAY ? reply->elements : 0;
}

// Seconds from `now` until the period may go; a period already over still gets one second, so
// its key never lingers without an expiry.
int64_t Lifetime(const Period& period, int64_t now) {
    if (period.expiresAt == 0) return 0;
    return std::max<int64_t>(period.expiresAt - now, 1);
}

TabResult ReadTab(const redisReply* tab, int64_t offset, int avt, bool allVerified) {
    TabResult result;
    result.score = Number(Element(tab, 0));
    result.position = Number(Element(tab, 1));
    result.avt = avt;
    const redisReply* rows = Element(tab, 2);
    for (size_t i = 0; i + 4 < Count(rows); i += 5) {
        PlayerRow row;
        row.ime = Text(Element(rows, i));
        row.score = Number(Element(rows, i + 1));
        row.playerName = Text(Element(rows, i + 2));
        if (row.playerName.empty()) row.playerName = "Player";
        row.avt = static_cast<int>(Number(Element(rows, i + 3)));
        row.verified = allVerified || Text(Element(rows, i + 4)) == "1";
        row.rank = offset + static_cast<int64_t>(result.players.size()) + 1;
        result.players.push_back(std::move(row));
    }
    return result;
}

}  // namespace

RedisStore::RedisStore(std::string host, int port)
    : pool_([host, port] { return std::make_unique<RedisConnection>(host, port); },
            [](const RedisConnection& c) { return !c.Broken(); }) {
    Lease redis(pool_);
    redis->Command({"PING"});
}

bool RedisStore::Submit(const Submission& s) {
    // A verified score enters the verified ranking too: its pairs follow, with their lifetimes.
    size_t rankings = s.periods.size() * (s.verified ? 2 : 1);
    std::vector<std::string> args = {std::to_string(3 + 2 * rankings), BoardKey(s.board, "names"),
                                     BoardKey(s.board, "avt"), BoardKey(s.board, "seq")};
    for (const Period& period : s.periods) AddRankingKeys(args, s.board, period.key, false);
    if (s.verified) {
        for (const Period& period : s.periods) AddRankingKeys(args, s.board, period.key, true);
    }
    args.push_back(s.ime);
    args.push_back(std::to_string(s.hasScore && s.score > 0 ? s.score : -1));
    args.push_back(s.playerName);
    args.push_back(std::to_string(s.hasAvt ? s.avt : -1));
    for (size_t i = 0; i < rankings; ++i) {
        args.push_back(std::to_string(Lifetime(s.periods[i % s.periods.size()], s.sentAt)));
    }
    static const std::string SHA = Sha1Hex(SUBMIT_SCRIPT);
    // The script may run twice (a reply lost with its connection): a second run changes nothing.
    WithRedis([&](RedisConnection& redis) { return RunScript(redis, SUBMIT_SCRIPT, SHA, args); });
    return true;
}

std::vector<TabResult> RedisStore::ReadTabs(const std::string& board, const std::string& ime,
                                            const std::vector<std::string>& periodKeys, int64_t offset,
                                            int take, Ranking ranking) {
    const bool onlyVerified = ranking == Ranking::VerifiedOnly;
    std::vector<std::string> args = {"", BoardKey(board, "names"), BoardKey(board, "avt")};
    for (const std::string& period : periodKeys) {
        AddRankingKeys(args, board, period, onlyVerified);
        if (!onlyVerified) AddRankingKeys(args, board, period, true);
    }
    args[0] = std::to_string(args.size() - 1);
    args.push_back(ime);
    args.push_back(std::to_string(offset));
    args.push_back(std::to_string(take));
    args.push_back(onlyVerified ? "0" : "1");
    static const std::string SHA = Sha1Hex(READ_SCRIPT);
    RedisConnection::Reply reply =
        WithRedis([&](RedisConnection& redis) { return RunScript(redis, READ_SCRIPT, SHA, args); });
    int avt = static_cast<int>(Number(Element(reply.get(), 0)));
    const redisReply* tabs = Element(reply.get(), 1);
    std::vector<TabResult> results;
    for (size_t i = 0; i < periodKeys.size(); ++i)
        results.push_back(ReadTab(Element(tabs, i), offset, avt, onlyVerified));
    return results;
}

void RedisStore::ProbeWrite() {
    WithRedis([](RedisConnection& redis) {
        return redis.Command({"SET", HEALTH_KEY, "1", "PX", HEALTH_KEY_MILLISECONDS});
    });
}

bool RedisStore::Healthy() {
    try {
        RedisConnection::Reply pong =
            WithRedis([](RedisConnection& redis) { return redis.Command({"PING"}); });
        return pong->type == REDIS_REPLY_STATUS && std::string(pong->str, pong->len) == "PONG";
    } catch (const StoreError&) {
        return false;
    }
}

RedisConnection::Reply RedisStore::WithRedis(
    const std::function<RedisConnection::Reply(RedisConnection&)>& use) {
    Lease redis(pool_);
    try {
        return use(*redis);
    } catch (const StoreError&) {
        if (!redis->Broken()) throw;
    }
    // Redis went away, and may be back: every idle connection is as stale as this one was.
    pool_.DropIdle();
    redis.Renew();
    return use(*redis);
}

}  // namespace lbserver
