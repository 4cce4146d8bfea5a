#include "SqliteStore.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>

#include "RowPage.h"

namespace lbserver {

namespace {

using Value = SqliteConnection::Value;
using Row = SqliteConnection::Row;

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
INSERT OR IGNORE INTO counters(name, value) VALUES('health', 0);
)sql";

const char* const SELECT_PLAYER = "SELECT name, avt FROM players WHERE board = ?1 AND ime = ?2";
const char* const UPSERT_PLAYER = R"sql(
INSERT INTO players(board, ime, name, avt) VALUES(?1, ?2, COALESCE(?3, ?5), COALESCE(?4, 0))
ON CONFLICT(board, ime) DO UPDATE SET name = COALESCE(?3, players.name), avt = COALESCE(?4, players.avt)
RETURNING name, avt)sql";
const char* const NEXT_ARRIVAL =
    "UPDATE counters SET value = value + 1 WHERE name = 'arrival' RETURNING value";
// Answers a row only when the score went in.
const char* const UPSERT_SCORE = R"sql(
INSERT INTO scores(board, period, ime, score, seq) VALUES(?1, ?2, ?3, ?4, ?5)
ON CONFLICT(board, period, ime) DO UPDATE SET score = excluded.score, seq = excluded.seq
WHERE excluded.score > scores.score RETURNING score)sql";
const char* const PROBE_WRITE = "UPDATE counters SET value = value + 1 WHERE name = 'health'";
const char* const SELECT_PERIOD =
    "SELECT score, seq FROM scores WHERE board = ?1 AND period = ?2 ORDER BY score DESC, seq";
// Every ranking in order, read once at start from the rank index alone.
const char* const SELECT_ALL_PERIODS =
    "SELECT board, period, score, seq FROM scores ORDER BY board, period, score DESC, seq";
const char* const SELECT_OWN = "SELECT score, seq FROM scores WHERE board = ?1 AND period = ?2 AND ime = ?3";
// The rows from (score ?3, arrival ?4) on, in order: the index's range from that score down,
// less the few of that score that came earlier.
const char* const SELECT_PAGE = R"sql(
SELECT ime, score FROM scores WHERE board = ?1 AND period = ?2 AND score <= ?3 AND NOT (score = ?3 AND seq < ?4)
ORDER BY score DESC, seq LIMIT ?5)sql";
// The rankings in the file one by one, each found by a seek in the primary key rather than by
// reading every row (millions of rows, a handful of rankings).
const char* const NEXT_BOARD = "SELECT board FROM scores WHERE board > ?1 ORDER BY board LIMIT 1";
const char* const NEXT_PERIOD =
    "SELECT period FROM scores WHERE board = ?1 AND period > ?2 ORDER BY period LIMIT 1";
// At most ?3 rows of one ranking, each found by the primary key.
const char* const DELETE_BATCH = R"sql(
DELETE FROM scores WHERE board = ?1 AND period = ?2 AND ime IN
(SELECT ime FROM scores WHERE board = ?1 AND period = ?2 LIMIT ?3) RETURNING 1)sql";
// The length of "2026-12-25" at the start of a UTC timestamp.
constexpr size_t DATE_CHARS = 10;

Value OptionalText(const std::string& text) {
    return text.empty() ? Value(nullptr) : Value(text);
}

// Where a board's verified scores are ranked: a board name no client can send (name_game holds
// no colon), in the same tables as the board's scores of every kind.
std::string VerifiedBoard(const std::string& board) {
    return "v:" + board;
}

// Also used with a player in place of the period. The separator keeps "a" + "bc" apart from "ab" +
// "c"; DropExpired splits at the first newline, so a board must not contain one.
std::string IndexKey(const std::string& board, const std::string& period) {
    return board + "\n" + period;
}

bool IsExpired(const std::string& period, const std::string& oldestDay, const std::string& oldestWeek,
               const std::string& oldestDaily) {
    if (period.rfind("daily:", 0) == 0) return period < oldestDaily;
    if (period.rfind("d:", 0) == 0) return period < oldestDay;
    if (period.rfind("w:", 0) == 0) return period < oldestWeek;
    return false;
}

// Rolls back unless committed, so a failed statement never leaves a transaction open.
class Transaction {
public:
    // If BEGIN throws, the destructor does not run, so no ROLLBACK is sent for a transaction that
    // never began.
    Transaction(SqliteConnection& db, const char* begin) : db_(db) { db_.Execute(begin); }
    ~Transaction() {
        if (open_) {
            // A destructor must not throw, and ROLLBACK fails when SQLite has already rolled back
            // by itself.
            try {
                db_.Execute("ROLLBACK");
            } catch (const StoreError&) {
            }
        }
    }
    void Commit() {
        db_.Execute("COMMIT");
        // Only after COMMIT succeeded; a failed one is still rolled back.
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
    // Checkpoints run on their own thread instead of inside the commit that fills the log.
    db->Execute("PRAGMA wal_autocheckpoint=0");
    return db;
}

}  // namespace

SqliteStore::SqliteStore(std::string path, int dailyKeepDays)
    : path_(path),
      dailyKeepDays_(dailyKeepDays),
      lock_(path),
      pool_([path] { return OpenConnection(path); }, nullptr) {
    Lease db(pool_);
    db->Execute("PRAGMA journal_mode=WAL");
    db->Execute(SCHEMA);
    LoadIndexes(*db);
    checkpointer_ = std::jthread([this](std::stop_token stop) { Checkpoint(stop); });
}

void SqliteStore::LoadIndexes(SqliteConnection& db) {
    auto start = std::chrono::steady_clock::now();
    std::unique_lock lock(indexMutex_);
    std::string key;
    RankIndex* index = nullptr;
    size_t rows = 0;
    db.Query(SELECT_ALL_PERIODS, {}, [&](const Row& row) {
        std::string rowKey = IndexKey(AsText(row[0]), AsText(row[1]));
        if (rowKey != key) {
            key = std::move(rowKey);
            // Past the bound, the rest are read on first use (each forgetting another).
            index = indexes_.size() < MAX_LOADED_INDEXES
                        ? indexes_.emplace(key, std::make_unique<RankIndex>()).first->second.get()
                        : nullptr;
        }
        if (!index) return;
        index->Append({AsInt(row[2]), AsInt(row[3])});
        ++rows;
    });
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    std::fprintf(stderr, "sqlite: %zu rows of %zu rankings in memory in %lld ms\n", rows, indexes_.size(),
                 static_cast<long long>(ms.count()));
}

std::optional<RankIndex::Entry> SqliteStore::Own(SqliteConnection& db, const std::string& board,
                                                 const std::string& period, const std::string& ime) {
    std::optional<RankIndex::Entry> own;
    db.Query(SELECT_OWN, {board, period, ime}, [&](const Row& row) {
        own = RankIndex::Entry{AsInt(row[0]), AsInt(row[1])};
    });
    return own;
}

void SqliteStore::Checkpoint(std::stop_token stop) {
    for (;;) {
        // Short sleeps, not a timed wait: a sleep's length holds whatever the clock says (tests
        // run under a shifted clock), and a write over the bound is seen within one of them.
        for (auto slept = std::chrono::milliseconds(0);
             slept < CHECKPOINT_INTERVAL && !checkpointDue_ && dropAskedAt_ < 0 && !stop.stop_requested();
             slept += CHECKPOINT_POLL) {
            std::this_thread::sleep_for(CHECKPOINT_POLL);
        }
        if (stop.stop_requested()) return;
        bool dropping = false;
        try {
            Lease db(pool_);
            // A batch at a time, each followed by a checkpoint, so the deletes never grow the log
            // past its bound either.
            while (DropPending(*db) && !stop.stop_requested()) {
                auto start = std::chrono::steady_clock::now();
                DropBatch(*db);
                dropping = true;
                CheckpointOnce(true);
                // The writers waiting on the lock get in before the next batch takes it again: the
                // drop holds it at most about half the time.
                std::this_thread::sleep_for(std::max<std::chrono::steady_clock::duration>(
                    DROP_PAUSE, std::chrono::steady_clock::now() - start));
            }
        } catch (const StoreError& e) {
            std::fprintf(stderr, "sqlite drop: %s\n", e.what());
            drop_.reset();
        }
        checkpointDue_ = false;
        CheckpointOnce(writesSinceCheckpoint_.exchange(0) > 0 && !dropping);
    }
}

void SqliteStore::CheckpointOnce(bool wrote) {
    uintmax_t logBytes = LogBytes();
    if (logBytes == 0) return;
    try {
        Lease db(pool_);
        if (wrote && logBytes <= LOG_LIMIT_BYTES) {
            // Passive: never waits for readers or the writer, and they never wait for it.
            db->Execute("PRAGMA wal_checkpoint(PASSIVE)");
        } else {
            // Idle, or the log is over its bound: copy it all and empty the file. Writers wait
            // on the write lock meanwhile (not inside SQLite); readers are waited for.
            std::lock_guard writeLock(writeMutex_);
            db->Execute("PRAGMA wal_checkpoint(TRUNCATE)");
        }
    } catch (const StoreError& e) {
        std::fprintf(stderr, "sqlite checkpoint: %s\n", e.what());
    }
}

uintmax_t SqliteStore::LogBytes() const {
    std::error_code ec;
    uintmax_t size = std::filesystem::file_size(path_ + "-wal", ec);
    return ec ? 0 : size;
}

void SqliteStore::Wrote() {
    ++writesSinceCheckpoint_;
    if (LogBytes() > LOG_LIMIT_BYTES) checkpointDue_ = true;
}

std::optional<NameCache::Entry> SqliteStore::Player(SqliteConnection& db, const std::string& board,
                                                    const std::string& ime) {
    std::string key = IndexKey(board, ime);
    if (std::optional<NameCache::Entry> cached = names_.Get(key)) return cached;
    // Taken before the query and passed to Fill: taken afterwards, it would hide a Put made by a
    // writer during the read.
    uint64_t generation = names_.Generation();
    std::optional<NameCache::Entry> found;
    db.Query(SELECT_PLAYER, {board, ime}, [&](const Row& row) {
        found = NameCache::Entry{AsText(row[0], DEFAULT_NAME), static_cast<int>(AsInt(row[1]))};
    });
    // Unknown players are not cached, so asking for one again goes to the file again.
    if (found) names_.Fill(key, *found, generation);
    return found;
}

bool SqliteStore::NeedsWrite(SqliteConnection& db, const Submission& s) {
    std::optional<NameCache::Entry> player = Player(db, s.board, s.ime);
    if (!player || (!s.playerName.empty() && player->name != s.playerName) ||
        (s.hasAvt && player->avt != s.avt)) {
        return true;
    }
    if (!s.hasScore || s.score <= 0) return false;
    if (s.verified) return true;
    // A hint only: Write's upsert decides again inside its transaction.
    for (const Period& period : s.periods) {
        std::optional<RankIndex::Entry> own = Own(db, s.board, period.key, s.ime);
        if (!own || own->score < s.score) return true;
    }
    return false;
}

void SqliteStore::Write(SqliteConnection& db, const Submission& s) {
    std::lock_guard lock(writeMutex_);
    Transaction tx(db, "BEGIN IMMEDIATE");
    Value avt = nullptr;
    if (s.hasAvt) avt = int64_t{s.avt};
    NameCache::Entry named;
    db.Query(UPSERT_PLAYER, {s.board, s.ime, OptionalText(s.playerName), avt, std::string(DEFAULT_NAME)},
             [&](const Row& row) {
                 named = {AsText(row[0], DEFAULT_NAME), static_cast<int>(AsInt(row[1]))};
             });
    // The index key of each raised ranking, with the row it replaces, if any.
    std::vector<std::pair<std::string, std::optional<RankIndex::Entry>>> raised;
    int64_t seq = 0;
    if (s.hasScore && s.score > 0) {
        seq = AsInt(db.QueryOne(NEXT_ARRIVAL, {}).value_or(Value(nullptr)));
        std::vector<std::string> boards = {s.board};
        if (s.verified) boards.push_back(VerifiedBoard(s.board));
        for (const std::string& board : boards) {
            for (const Period& period : s.periods) {
                std::optional<RankIndex::Entry> old = Own(db, board, period.key, s.ime);
                if (db.QueryOne(UPSERT_SCORE, {board, period.key, s.ime, s.score, seq}))
                    raised.emplace_back(IndexKey(board, period.key), old);
            }
        }
    }
    tx.Commit();
    Wrote();
    names_.Put(IndexKey(s.board, s.ime), named);
    // Still under the write lock, so the indexes see the writes in the order of the file. An
    // index not loaded yet will read this write from the file when it is.
    std::unique_lock indexLock(indexMutex_);
    for (const auto& [key, old] : raised) {
        auto it = indexes_.find(key);
        if (it == indexes_.end()) continue;
        if (old) it->second->Erase(*old);
        it->second->Insert({s.score, seq});
    }
}

bool SqliteStore::Submit(const Submission& submission) {
    Lease db(pool_);
    if (!NeedsWrite(*db, submission)) return false;
    Write(*db, submission);
    return true;
}

void SqliteStore::ProbeWrite() {
    Lease db(pool_);
    std::lock_guard lock(writeMutex_);
    db->Query(PROBE_WRITE, {});
}

RankIndex& SqliteStore::LoadIndex(SqliteConnection& db, const std::string& board, const std::string& period) {
    std::string key = IndexKey(board, period);
    auto it = indexes_.find(key);
    if (it != indexes_.end()) return *it->second;
    // Many leaderboards in use at once: forget one; it is read again from the file when needed.
    if (indexes_.size() >= MAX_LOADED_INDEXES) indexes_.erase(indexes_.begin());
    auto index = std::make_unique<RankIndex>();
    db.Query(SELECT_PERIOD, {board, period}, [&](const Row& row) {
        index->Append({AsInt(row[0]), AsInt(row[1])});
    });
    return *indexes_.emplace(key, std::move(index)).first->second;
}

template <typename Use>
void SqliteStore::WithIndex(SqliteConnection& db, const std::string& board, const std::string& period,
                            Use&& use) {
    {
        std::shared_lock lock(indexMutex_);
        auto it = indexes_.find(IndexKey(board, period));
        if (it != indexes_.end()) {
            use(*it->second);
            return;
        }
    }
    // A shared lock can't be upgraded, so it is released first, and LoadIndex looks again in case
    // another thread loaded the index in between. Here `use` runs under the exclusive lock. In
    // both paths it must not call WithIndex, as the mutex is not recursive.
    std::unique_lock lock(indexMutex_);
    use(LoadIndex(db, board, period));
}

TabResult SqliteStore::ReadTab(SqliteConnection& db, const std::string& board, const std::string& ime,
                               const std::string& period, int64_t offset, int take, Ranking ranking) {
    TabResult tab;
    const std::string verifiedBoard = VerifiedBoard(board);
    const bool onlyVerified = ranking == Ranking::VerifiedOnly;
    const std::string& ranked = onlyVerified ? verifiedBoard : board;
    std::optional<RankIndex::Entry> own = Own(db, ranked, period, ime);
    std::optional<RankIndex::Entry> first;
    WithIndex(db, ranked, period, [&](const RankIndex& index) {
        if (own) {
            tab.score = own->score;
            tab.position = index.CountAhead(*own) + 1;
        }
        first = index.At(offset);
    });
    if (!first) return tab;
    std::vector<std::pair<std::string, int64_t>> page;
    db.Query(SELECT_PAGE, {ranked, period, first->score, first->seq, int64_t{take}},
             [&](const Row& row) { page.emplace_back(AsText(row[0]), AsInt(row[1])); });
    int64_t rank = offset;
    std::vector<PlayerRow> rows;
    for (auto& [player, score] : page) {
        PlayerRow row;
        row.ime = std::move(player);
        row.score = score;
        row.rank = ++rank;
        std::optional<NameCache::Entry> named = Player(db, board, row.ime);
        row.playerName = named ? named->name : DEFAULT_NAME;
        row.avt = named ? named->avt : 0;
        row.verified = onlyVerified;
        rows.push_back(std::move(row));
    }
    if (!onlyVerified && !rows.empty()) MarkVerified(db, verifiedBoard, period, rows);
    tab.page = std::make_shared<const RowPage>(std::move(rows));
    return tab;
}

void SqliteStore::MarkVerified(SqliteConnection& db, const std::string& verifiedBoard,
                               const std::string& period, std::vector<PlayerRow>& rows) {
    for (PlayerRow& row : rows) {
        std::optional<RankIndex::Entry> verified = Own(db, verifiedBoard, period, row.ime);
        row.verified = verified && verified->score == row.score;
    }
}

std::vector<TabResult> SqliteStore::ReadTabs(const std::string& board, const std::string& ime,
                                             const std::vector<std::string>& periodKeys, int64_t offset,
                                             int take, Ranking ranking) {
    Lease db(pool_);
    std::optional<NameCache::Entry> own = Player(*db, board, ime);
    int avt = own ? own->avt : 0;
    std::vector<TabResult> tabs;
    for (const std::string& period : periodKeys) {
        tabs.push_back(ReadTab(*db, board, ime, period, offset, take, ranking));
        tabs.back().avt = avt;
    }
    return tabs;
}

bool SqliteStore::Healthy() {
    try {
        // Inside the try, so a connection that can't be opened also counts as unhealthy.
        Lease db(pool_);
        return db->QueryOne("SELECT 1", {}).has_value();
    } catch (const StoreError&) {
        return false;
    }
}

void SqliteStore::DropExpired(int64_t nowSeconds) {
    dropAskedAt_ = nowSeconds;
}

bool SqliteStore::DropPending(SqliteConnection& db) {
    int64_t asked = dropAskedAt_.exchange(-1);
    // A later day's drop takes over from one under way: it drops all that one would have.
    if (asked >= 0) BeginDrop(db, asked);
    if (!drop_ || !drop_->rankings.empty()) return drop_.has_value();
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                    drop_->start);
    std::fprintf(stderr, "sqlite: finished rankings dropped as of %s: %zu rows in %lld ms\n",
                 UtcTimestamp(drop_->now).substr(0, DATE_CHARS).c_str(), drop_->rows,
                 static_cast<long long>(ms.count()));
    drop_.reset();
    return false;
}

void SqliteStore::BeginDrop(SqliteConnection& db, int64_t nowSeconds) {
    // The oldest day and week still kept: those that ended no longer ago than they are kept.
    std::string oldestDay = PeriodsAt(nowSeconds - DAY_KEPT_AFTER_END)[0].key;
    std::string oldestWeek = PeriodsAt(nowSeconds - WEEK_KEPT_AFTER_END)[1].key;
    // A daily ranking is kept while its day ended no longer ago than dailyKeepDays.
    std::string oldestDaily = DailyBoard::KeyOfDay(DailyBoard::DayAt(nowSeconds) - dailyKeepDays_);
    Drop drop{nowSeconds, {}, 0, std::chrono::steady_clock::now()};
    auto next = [&](const char* sql, const std::vector<Value>& after) {
        std::optional<std::string> found;
        db.Query(sql, after, [&](const Row& row) { found = AsText(row[0]); });
        return found;
    };
    for (std::optional<std::string> board = next(NEXT_BOARD, {""}); board;
         board = next(NEXT_BOARD, {*board})) {
        for (std::optional<std::string> period = next(NEXT_PERIOD, {*board, ""}); period;
             period = next(NEXT_PERIOD, {*board, *period})) {
            if (IsExpired(*period, oldestDay, oldestWeek, oldestDaily))
                drop.rankings.emplace_back(*board, *period);
        }
    }
    // No request reads a finished ranking; forgetting its index first keeps the half-emptied one unseen.
    std::unique_lock indexLock(indexMutex_);
    std::erase_if(indexes_, [&](const auto& entry) {
        return IsExpired(entry.first.substr(entry.first.find('\n') + 1), oldestDay, oldestWeek, oldestDaily);
    });
    drop_ = std::move(drop);
}

void SqliteStore::DropBatch(SqliteConnection& db) {
    const auto& [board, period] = drop_->rankings.back();
    int64_t deleted = 0;
    {
        std::lock_guard lock(writeMutex_);
        Transaction tx(db, "BEGIN IMMEDIATE");
        db.Query(DELETE_BATCH, {board, period, int64_t{DROP_BATCH_ROWS}}, [&](const Row&) { ++deleted; });
        tx.Commit();
        Wrote();
    }
    drop_->rows += static_cast<size_t>(deleted);
    if (deleted < DROP_BATCH_ROWS) drop_->rankings.pop_back();
}

}  // namespace lbserver
