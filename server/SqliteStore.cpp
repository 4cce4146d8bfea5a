#include "SqliteStore.h"

namespace lbserver {

namespace {

using Value = SqliteConnection::Value;
using Row = SqliteConnection::Row;

constexpr int64_t DAY = 86400;

const char* const SCHEMA = R"sql(
CREATE TABLE IF NOT EXISTS players(
    board TEXT NOT NULL, ime TEXT NOT NULL, name TEXT NOT NULL, avt INTEGER NOT NULL,
    PRIMARY KEY(board, ime)) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS scores(
    board TEXT NOT NULL, period TEXT NOT NULL, ime TEXT NOT NULL,
    score INTEGER NOT NULL, seq INTEGER NOT NULL,
    PRIMARY KEY(board, period, ime)) WITHOUT ROWID;
CREATE INDEX IF NOT EXISTS scores_rank ON scores(board, period, score DESC, seq);
CREATE TABLE IF NOT EXISTS counters(name TEXT PRIMARY KEY, value INTEGER NOT NULL) WITHOUT ROWID;
INSERT OR IGNORE INTO counters(name, value) VALUES('arrival', 0);
)sql";

const char* const SELECT_PLAYER = "SELECT name, avt FROM players WHERE board = ?1 AND ime = ?2";
const char* const SELECT_OWN = "SELECT score, seq FROM scores WHERE board = ?1 AND period = ?2 AND ime = ?3";
const char* const UPSERT_PLAYER = R"sql(
INSERT INTO players(board, ime, name, avt) VALUES(?1, ?2, COALESCE(?3, ?5), COALESCE(?4, 0))
ON CONFLICT(board, ime) DO UPDATE SET name = COALESCE(?3, players.name), avt = COALESCE(?4, players.avt))sql";
const char* const NEXT_ARRIVAL =
    "UPDATE counters SET value = value + 1 WHERE name = 'arrival' RETURNING value";
const char* const UPSERT_SCORE = R"sql(
INSERT INTO scores(board, period, ime, score, seq) VALUES(?1, ?2, ?3, ?4, ?5)
ON CONFLICT(board, period, ime) DO UPDATE SET score = excluded.score, seq = excluded.seq
WHERE excluded.score > scores.score)sql";
// Two range counts over the rank index, one for the higher scores and one for the equal ones
// reached earlier.
const char* const COUNT_AHEAD = R"sql(
SELECT (SELECT COUNT(*) FROM scores WHERE board = ?1 AND period = ?2 AND score > ?3)
     + (SELECT COUNT(*) FROM scores WHERE board = ?1 AND period = ?2 AND score = ?3 AND seq < ?4))sql";
const char* const SELECT_PAGE = R"sql(
SELECT s.ime, s.score, COALESCE(p.name, ?5), COALESCE(p.avt, 0) FROM scores s
LEFT JOIN players p ON p.board = s.board AND p.ime = s.ime
WHERE s.board = ?1 AND s.period = ?2 ORDER BY s.score DESC, s.seq LIMIT ?3 OFFSET ?4)sql";
const char* const DELETE_EXPIRED = R"sql(
DELETE FROM scores WHERE (period >= 'd:' AND period < ?1) OR (period >= 'w:' AND period < ?2))sql";

Value OptionalText(const std::string& text) {
    return text.empty() ? Value(nullptr) : Value(text);
}

// Rolls back unless committed, so a failed statement never leaves a transaction open.
class Transaction {
public:
    Transaction(SqliteConnection& db, const char* begin) : db_(db) { db_.Execute(begin); }
    ~Transaction() {
        if (open_) {
            try {
                db_.Execute("ROLLBACK");
            } catch (const StoreError&) {
            }
        }
    }
    void Commit() {
        db_.Execute("COMMIT");
        open_ = false;
    }

private:
    SqliteConnection& db_;
    bool open_ = true;
};

std::unique_ptr<SqliteConnection> OpenConnection(const std::string& path) {
    auto db = std::make_unique<SqliteConnection>(path);
    // WAL commits need no flush to disk each time; a power cut loses at most the last moments.
    db->Execute("PRAGMA synchronous=NORMAL");
    return db;
}

}  // namespace

SqliteStore::SqliteStore(std::string path) : pool_([path] { return OpenConnection(path); }, nullptr) {
    Lease db(pool_);
    db->Execute("PRAGMA journal_mode=WAL");
    db->Execute(SCHEMA);
}

bool SqliteStore::NeedsWrite(SqliteConnection& db, const Submission& s) {
    bool nameKnown = false;
    bool same = false;
    db.Query(SELECT_PLAYER, {s.board, s.ime}, [&](const Row& row) {
        nameKnown = true;
        same =
            (s.playerName.empty() || AsText(row[0]) == s.playerName) && (!s.hasAvt || AsInt(row[1]) == s.avt);
    });
    if (!nameKnown || !same) return true;
    if (!s.hasScore || s.score <= 0) return false;
    for (const Period& period : s.periods) {
        std::optional<Value> own = db.QueryOne(SELECT_OWN, {s.board, period.key, s.ime});
        if (!own || AsInt(*own) < s.score) return true;
    }
    return false;
}

void SqliteStore::Write(SqliteConnection& db, const Submission& s) {
    std::lock_guard lock(writeMutex_);
    Transaction tx(db, "BEGIN IMMEDIATE");
    Value avt = s.hasAvt ? Value(int64_t{s.avt}) : Value(nullptr);
    db.Query(UPSERT_PLAYER, {s.board, s.ime, OptionalText(s.playerName), avt, std::string(DEFAULT_NAME)});
    if (s.hasScore && s.score > 0) {
        int64_t seq = AsInt(db.QueryOne(NEXT_ARRIVAL, {}).value_or(Value(nullptr)));
        for (const Period& period : s.periods) {
            db.Query(UPSERT_SCORE, {s.board, period.key, s.ime, s.score, seq});
        }
    }
    tx.Commit();
}

void SqliteStore::Submit(const Submission& submission) {
    Lease db(pool_);
    if (NeedsWrite(*db, submission)) Write(*db, submission);
}

TabResult SqliteStore::ReadTab(SqliteConnection& db, const std::string& board, const std::string& ime,
                               const std::string& period, int64_t offset, int take) {
    TabResult tab;
    db.Query(SELECT_OWN, {board, period, ime}, [&](const Row& row) {
        tab.score = AsInt(row[0]);
        tab.position =
            1 +
            AsInt(
                db.QueryOne(COUNT_AHEAD, {board, period, tab.score, AsInt(row[1])}).value_or(Value(nullptr)));
    });
    int64_t rank = offset;
    db.Query(SELECT_PAGE, {board, period, int64_t{take}, offset, std::string(DEFAULT_NAME)},
             [&](const Row& row) {
                 PlayerRow player;
                 player.ime = AsText(row[0]);
                 player.score = AsInt(row[1]);
                 player.playerName = AsText(row[2]);
                 player.avt = static_cast<int>(AsInt(row[3]));
                 player.rank = ++rank;
                 tab.players.push_back(std::move(player));
             });
    return tab;
}

std::vector<TabResult> SqliteStore::ReadTabs(const std::string& board, const std::string& ime,
                                             const std::vector<std::string>& periodKeys, int64_t offset,
                                             int take) {
    Lease db(pool_);
    // One read transaction: the tabs come from one moment of the file.
    Transaction tx(*db, "BEGIN");
    int avt = 0;
    db->Query(SELECT_PLAYER, {board, ime}, [&](const Row& row) { avt = static_cast<int>(AsInt(row[1])); });
    std::vector<TabResult> tabs;
    for (const std::string& period : periodKeys) {
        tabs.push_back(ReadTab(*db, board, ime, period, offset, take));
        tabs.back().avt = avt;
    }
    tx.Commit();
    return tabs;
}

bool SqliteStore::Healthy() {
    try {
        Lease db(pool_);
        return db->QueryOne("SELECT 1", {}).has_value();
    } catch (const StoreError&) {
        return false;
    }
}

void SqliteStore::DropExpired(int64_t nowSeconds) {
    // A day's ranks are kept until two days after it ended, a week's until a week after.
    std::string oldestDay = PeriodsAt(nowSeconds - 3 * DAY)[0].key;
    std::string oldestWeek = PeriodsAt(nowSeconds - 14 * DAY)[1].key;
    Lease db(pool_);
    std::lock_guard lock(writeMutex_);
    db->Query(DELETE_EXPIRED, {oldestDay, oldestWeek});
}

}  // namespace lbserver
