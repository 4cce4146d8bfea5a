#include "RedisStore.h"

#include <hiredis.h>

#include <algorithm>
#include <charconv>

#include "Digest.h"

namespace lbserver {

namespace {

// Every script's KEYS start with names, avt and the arrival counter, and its ARGV with ime.
//
// What a script's submit learnt of the submitter, so its read need not ask again: `mine[z]` the
// member and stored score (minus the score) in sorted set z, `mine.avt` the avatar.
const char* const KNOWN = "local mine = {}\n";

// submit(kb, n, ab): n rankings, the sorted set and member hash of ranking i at KEYS[kb + 2i] and
// KEYS[kb + 2i + 1]; ARGV[ab..] = score (-1: none), name ("": keep), avt (-1: keep), then each
// ranking's lifetime in seconds from now (0: kept for ever). Lifetimes, not times: Redis expires
// by its own clock, which need not agree with the server's. Answers {1 if the name or avatar
// changed, then 1 per ranking whose score it raised}. A name or avatar sent again unchanged
// writes nothing.
const char* const SUBMIT_FUNCTION = R"lua(
local function submit(kb, n, ab)
  local ime = ARGV[1]
  local score = tonumber(ARGV[ab])
  local changed = 0
  if ARGV[ab + 1] ~= '' and redis.call('HGET', KEYS[1], ime) ~= ARGV[ab + 1] then
    redis.call('HSET', KEYS[1], ime, ARGV[ab + 1])
    changed = 1
  end
  if tonumber(ARGV[ab + 2]) >= 0 then
    if redis.call('HGET', KEYS[2], ime) ~= ARGV[ab + 2] then
      redis.call('HSET', KEYS[2], ime, ARGV[ab + 2])
      changed = 1
    end
    mine.avt = ARGV[ab + 2]
  end
  local result = {changed}
  if score <= 0 then return result end
  local arrival = nil
  for i = 0, n - 1 do
    local z, m = KEYS[kb + i * 2], KEYS[kb + 1 + i * 2]
    local old = redis.call('HGET', m, ime)
    local higher = true
    local s = nil
    if old then
      s = redis.call('ZSCORE', z, old)
      if s and -tonumber(s) >= score then higher = false end
    end
    result[#result + 1] = higher and 1 or 0
    if higher then
      if not arrival then arrival = redis.call('INCR', KEYS[3]) end
      local member = string.format('%016d', arrival) .. ime
      if old then redis.call('ZREM', z, old) end
      redis.call('ZADD', z, -score, member)
      redis.call('HSET', m, ime, member)
      local lifetime = tonumber(ARGV[ab + 3 + i])
      if lifetime > 0 then
        redis.call('EXPIRE', z, lifetime)
        redis.call('EXPIRE', m, lifetime)
      end
      mine[z] = {member, -score}
    else
      mine[z] = {old, tonumber(s)}
    end
  end
  return result
end
)lua";

// read(kb, n, per, ab): n periods of `per` keys from KEYS[kb]: the ranking's sorted set and
// member hash, followed, when per is 4, by the verified ranking's pair, against which each row is
// marked. ARGV[ab..] = offset, take, then per period '1' to read its rows or '0' for the own row
// only. Answers {own avt, {{own score, own place, {ime, score, name, avt, verified, ...} or {}}
// per period}}, all texts; verified is '1', '0', or '' when not marked.
const char* const READ_FUNCTION = R"lua(
local function read(kb, n, per, ab)
  local ime, first, take, marks = ARGV[1], tonumber(ARGV[ab]), tonumber(ARGV[ab + 1]), per == 4
  local tabs = {}
  for i = 0, n - 1 do
    local z, m = KEYS[kb + i * per], KEYS[kb + 1 + i * per]
    local score, place = '0', '0'
    local member, s
    if mine[z] then
      member, s = mine[z][1], mine[z][2]
    else
      member = redis.call('HGET', m, ime)
      if member then s = redis.call('ZSCORE', z, member) end
    end
    if member and s then
      local r = redis.call('ZRANK', z, member)
      if r then
        score = tostring(-tonumber(s))
        place = tostring(r + 1)
      end
    end
    local rows = {}
    if ARGV[ab + 2 + i] == '1' then
      local found = redis.call('ZRANGE', z, first, first + take - 1, 'WITHSCORES')
      local ids = {}
      for j = 1, #found, 2 do ids[#ids + 1] = string.sub(found[j], 17) end
      local names, avts, checked = {}, {}, {}
      if #ids > 0 then
        names = redis.call('HMGET', KEYS[1], unpack(ids))
        avts = redis.call('HMGET', KEYS[2], unpack(ids))
        if marks then checked = redis.call('HMGET', KEYS[kb + 3 + i * per], unpack(ids)) end
      end
      for j = 1, #ids do
        local verified = ''
        if marks then
          verified = '0'
          local vs = checked[j] and redis.call('ZSCORE', KEYS[kb + 2 + i * per], checked[j])
          if vs and tonumber(vs) == tonumber(found[j * 2]) then verified = '1' end
        end
        rows[#rows + 1] = ids[j]
        rows[#rows + 1] = tostring(-tonumber(found[j * 2]))
        rows[#rows + 1] = names[j] or ''
        rows[#rows + 1] = avts[j] or '0'
        rows[#rows + 1] = verified
      end
    end
    tabs[#tabs + 1] = {score, place, rows}
  end
  return {mine.avt or redis.call('HGET', KEYS[2], ime) or '0', tabs}
end
)lua";

// A script's text and the digest Redis knows it by.
struct Script {
    explicit Script(std::string body) : text(std::move(body)), sha(Sha1Hex(text)) {}
    std::string text;
    std::string sha;
};

// ARGV: ime, rankings, then submit's.
const Script& SubmitScript() {
    static const Script script(std::string(KNOWN) + SUBMIT_FUNCTION +
                               "return submit(4, tonumber(ARGV[2]), 3)\n");
    return script;
}

// ARGV: ime, periods, keys per period, then read's.
const Script& ReadScript() {
    static const Script script(std::string(KNOWN) + READ_FUNCTION +
                               "return read(4, tonumber(ARGV[2]), tonumber(ARGV[3]), 4)\n");
    return script;
}

// A three-tab request in one trip: {own avt, tabs, submit's answer}. KEYS: the three, submit's
// rankings, read's periods. ARGV: ime, rankings, periods, keys per period, submit's, read's.
const Script& SubmitAndReadScript() {
    static const Script script(std::string(KNOWN) + SUBMIT_FUNCTION + READ_FUNCTION + R"lua(
local rankings, periods, per = tonumber(ARGV[2]), tonumber(ARGV[3]), tonumber(ARGV[4])
local submitted = submit(4, rankings, 5)
local answer = read(4 + 2 * rankings, periods, per, 8 + rankings)
answer[3] = submitted
return answer
)lua");
    return script;
}

// Runs a script by its digest, so its text crosses the wire only when Redis does not know it yet
// (first use, or after a restart of Redis).
RedisConnection::Reply RunScript(RedisConnection& redis, const Script& script,
                                 std::vector<std::string> args) {
    static const std::string NOT_LOADED = "redis: NOSCRIPT";
    args.insert(args.begin(), {"EVALSHA", script.sha});
    try {
        return redis.Command(args);
    } catch (const StoreError& e) {
        if (std::string(e.what()).rfind(NOT_LOADED, 0) != 0) throw;
    }
    args[0] = "EVAL";
    args[1] = script.text;
    return redis.Command(args);
}

// Written by the health probe; it goes away on its own.
const char* const HEALTH_KEY = "mw:health";
const char* const HEALTH_KEY_MILLISECONDS = "60000";

std::string BoardKey(const std::string& board, const std::string& what) {
    return "mw:{" + board + "}:" + what;
}

// A period's ranking of verified scores, as it is named in keys and in the page cache.
std::string VerifiedPeriod(const std::string& period) {
    return "v:" + period;
}

// The keys of one period's ranking: of all scores, or of the verified ones.
void AddRankingKeys(std::vector<std::string>& args, const std::string& board, const std::string& period,
                    bool verified) {
    std::string prefix = verified ? VerifiedPeriod(period) : period;
    args.push_back(BoardKey(board, prefix + ":z"));
    args.push_back(BoardKey(board, prefix + ":m"));
}

// Accepts integer replies and numbers sent as text, which is how the read script returns scores
// and places. A null pointer, another type or text that doesn't start with a number gives 0.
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

// Returns null for a missing element or a reply that is no array. Number, Text, Count and Element
// accept null, so calls can be nested without checks between them.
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

// Rows as the read script answers them: ime, score, name, avatar, verified mark for each.
RankCache::Page ReadRows(const redisReply* rows, int64_t offset, bool allVerified) {
    std::vector<PlayerRow> result;
    for (size_t i = 0; i + 4 < Count(rows); i += 5) {
        PlayerRow row;
        row.ime = Text(Element(rows, i));
        row.score = Number(Element(rows, i + 1));
        row.playerName = Text(Element(rows, i + 2));
        if (row.playerName.empty()) row.playerName = "Player";
        row.avt = static_cast<int>(Number(Element(rows, i + 3)));
        row.verified = allVerified || Text(Element(rows, i + 4)) == "1";
        row.rank = offset + static_cast<int64_t>(result.size()) + 1;
        result.push_back(std::move(row));
    }
    return std::make_shared<const RowPage>(std::move(result));
}

// A kept page cannot show the reader's own row as it is now: it is the reader's to see at once.
bool ShowsReader(const RowPage& page, const std::string& ime, int64_t position, int64_t offset, int take) {
    const std::vector<PlayerRow>& rows = page.Rows();
    if (position > offset && position <= offset + take) return true;
    return std::any_of(rows.begin(), rows.end(), [&](const PlayerRow& row) { return row.ime == ime; });
}

// The submission's rankings: each period's of all scores, then, for a verified score, each
// period's of verified ones.
size_t Rankings(const Submission& s) {
    return s.periods.size() * (s.verified ? 2 : 1);
}

void AddSubmitKeys(std::vector<std::string>& args, const Submission& s) {
    for (const Period& period : s.periods) AddRankingKeys(args, s.board, period.key, false);
    if (s.verified) {
        for (const Period& period : s.periods) AddRankingKeys(args, s.board, period.key, true);
    }
}

void AddSubmitArgs(std::vector<std::string>& args, const Submission& s) {
    args.push_back(std::to_string(s.hasScore && s.score > 0 ? s.score : -1));
    args.push_back(s.playerName);
    args.push_back(std::to_string(s.hasAvt ? s.avt : -1));
    for (size_t i = 0; i < Rankings(s); ++i)
        args.push_back(std::to_string(Lifetime(s.periods[i % s.periods.size()], s.sentAt)));
}

// Rankings of all scores are read with the verified ranking beside, to mark rows.
size_t KeysPerPeriod(Ranking ranking) {
    return ranking == Ranking::VerifiedOnly ? 2 : 4;
}

void AddReadKeys(std::vector<std::string>& args, const std::string& board,
                 const std::vector<std::string>& periodKeys, Ranking ranking) {
    for (const std::string& period : periodKeys) {
        AddRankingKeys(args, board, period, ranking == Ranking::VerifiedOnly);
        if (ranking == Ranking::All) AddRankingKeys(args, board, period, true);
    }
}

void AddReadArgs(std::vector<std::string>& args, int64_t offset, int take,
                 const std::vector<bool>& withRows) {
    args.push_back(std::to_string(offset));
    args.push_back(std::to_string(take));
    for (bool rows : withRows) args.push_back(rows ? "1" : "0");
}

// Starts a script's arguments: the key count is set once all keys are in.
std::vector<std::string> CommonKeys(const std::string& board) {
    return {"", BoardKey(board, "names"), BoardKey(board, "avt"), BoardKey(board, "seq")};
}

}  // namespace

RedisStore::RedisStore(const std::vector<RedisAddress>& addresses, std::map<std::string, size_t> homes,
                       std::chrono::milliseconds cacheAge)
    : shards_(addresses, std::move(homes)), cache_(cacheAge) {}

bool RedisStore::Forget(const Submission& s, const redisReply* submitted) {
    bool wrote = Number(Element(submitted, 0)) != 0;
    if (wrote) cache_.Renamed(s.board);
    for (size_t i = 0; i < Rankings(s); ++i) {
        if (Number(Element(submitted, i + 1)) == 0) continue;
        const std::string& period = s.periods[i % s.periods.size()].key;
        // A verified raise also changes the marks of the rows of all scores.
        cache_.Raised(s.board, period, s.score);
        if (i >= s.periods.size()) cache_.Raised(s.board, VerifiedPeriod(period), s.score);
        wrote = true;
    }
    return wrote;
}

bool RedisStore::Submit(const Submission& s) {
    std::vector<std::string> args = CommonKeys(s.board);
    AddSubmitKeys(args, s);
    args[0] = std::to_string(args.size() - 1);
    args.push_back(s.ime);
    args.push_back(std::to_string(Rankings(s)));
    AddSubmitArgs(args, s);
    // The script may run twice (a reply lost with its connection): a second run changes nothing.
    RedisConnection::Reply reply = shards_.WithRedis(shards_.ShardOf(s.board), [&](RedisConnection& redis) {
        return RunScript(redis, SubmitScript(), args);
    });
    return Forget(s, reply.get());
}

std::vector<TabResult> RedisStore::SubmitAndRead(const Submission& s,
                                                 const std::vector<std::string>& periodKeys, int take,
                                                 Ranking ranking, bool& wrote) {
    return ReadThrough(s.board, s.ime, periodKeys, 0, take, ranking, [&](const std::vector<bool>& withRows) {
        std::vector<std::string> args = CommonKeys(s.board);
        AddSubmitKeys(args, s);
        AddReadKeys(args, s.board, periodKeys, ranking);
        args[0] = std::to_string(args.size() - 1);
        args.insert(args.end(), {s.ime, std::to_string(Rankings(s)), std::to_string(periodKeys.size()),
                                 std::to_string(KeysPerPeriod(ranking))});
        AddSubmitArgs(args, s);
        AddReadArgs(args, 0, take, withRows);
        RedisConnection::Reply reply = shards_.WithRedis(
            shards_.ShardOf(s.board),
            [&](RedisConnection& redis) { return RunScript(redis, SubmitAndReadScript(), args); });
        wrote = Forget(s, Element(reply.get(), 2));
        return reply;
    });
}

RedisConnection::Reply RedisStore::Read(const std::string& board, const std::string& ime,
                                        const std::vector<std::string>& periodKeys, int64_t offset, int take,
                                        Ranking ranking, const std::vector<bool>& withRows) {
    std::vector<std::string> args = CommonKeys(board);
    AddReadKeys(args, board, periodKeys, ranking);
    args[0] = std::to_string(args.size() - 1);
    args.insert(args.end(), {ime, std::to_string(periodKeys.size()), std::to_string(KeysPerPeriod(ranking))});
    AddReadArgs(args, offset, take, withRows);
    return shards_.WithRedis(shards_.ShardOf(board),
                             [&](RedisConnection& redis) { return RunScript(redis, ReadScript(), args); });
}

std::vector<TabResult> RedisStore::ReadTabs(const std::string& board, const std::string& ime,
                                            const std::vector<std::string>& periodKeys, int64_t offset,
                                            int take, Ranking ranking) {
    return ReadThrough(board, ime, periodKeys, offset, take, ranking, [&](const std::vector<bool>& withRows) {
        return Read(board, ime, periodKeys, offset, take, ranking, withRows);
    });
}

std::vector<TabResult> RedisStore::ReadThrough(const std::string& board, const std::string& ime,
                                               const std::vector<std::string>& periodKeys, int64_t offset,
                                               int take, Ranking ranking, const ReadFirst& readFirst) {
    const bool onlyVerified = ranking == Ranking::VerifiedOnly;
    RankCache::Ticket ticket = cache_.Begin();
    std::vector<std::string> cacheKeys;
    std::vector<RankCache::Page> kept;
    std::vector<bool> withRows;
    for (const std::string& period : periodKeys) {
        cacheKeys.push_back(onlyVerified ? VerifiedPeriod(period) : period);
        kept.push_back(cache_.Get(board, cacheKeys.back(), offset, take, ticket.start));
        withRows.push_back(!kept.back());
    }
    RedisConnection::Reply reply = readFirst(withRows);
    int avt = static_cast<int>(Number(Element(reply.get(), 0)));
    std::vector<TabResult> results(periodKeys.size());
    std::vector<bool> again(periodKeys.size(), false);
    for (size_t i = 0; i < periodKeys.size(); ++i) {
        const redisReply* tab = Element(Element(reply.get(), 1), i);
        TabResult& result = results[i];
        result.score = Number(Element(tab, 0));
        result.position = Number(Element(tab, 1));
        result.avt = avt;
        if (withRows[i]) {
            result.page = ReadRows(Element(tab, 2), offset, onlyVerified);
            cache_.Put(board, cacheKeys[i], offset, take, result.page, ticket);
        } else if (ShowsReader(*kept[i], ime, result.position, offset, take)) {
            again[i] = true;
        } else {
            result.page = std::move(kept[i]);
        }
    }
    if (std::find(again.begin(), again.end(), true) == again.end()) return results;
    // The reader is on a kept page: read that page afresh, so they see their own score at once.
    reply = Read(board, ime, periodKeys, offset, take, ranking, again);
    for (size_t i = 0; i < periodKeys.size(); ++i) {
        if (again[i])
            results[i].page = ReadRows(Element(Element(Element(reply.get(), 1), i), 2), offset, onlyVerified);
    }
    return results;
}

void RedisStore::ProbeWrite() {
    for (size_t shard = 0; shard < shards_.Count(); ++shard) {
        shards_.WithRedis(shard, [](RedisConnection& redis) {
            return redis.Command({"SET", HEALTH_KEY, "1", "PX", HEALTH_KEY_MILLISECONDS});
        });
    }
}

bool RedisStore::Healthy() {
    try {
        for (size_t shard = 0; shard < shards_.Count(); ++shard) {
            RedisConnection::Reply pong =
                shards_.WithRedis(shard, [](RedisConnection& redis) { return redis.Command({"PING"}); });
            if (pong->type != REDIS_REPLY_STATUS || std::string(pong->str, pong->len) != "PONG") return false;
        }
        return true;
    } catch (const StoreError&) {
        return false;
    }
}

}  // namespace lbserver
