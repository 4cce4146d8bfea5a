#pragma once
#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>
#include <thread>
#include <vector>

#include "ConnectionPool.h"
#include "DailyBoard.h"
#include "DatabaseLock.h"
#include "NameCache.h"
#include "RankIndex.h"
#include "ScoreStore.h"
#include "SqliteConnection.h"

namespace lbserver {

// Ranks in one SQLite file (WAL, so readers never wait for the writer). Each server thread
// borrows a connection of its own; writes take one lock so they never wait inside SQLite.
// Places and the start of pages come from an in-memory RankIndex per leaderboard and period (the
// order alone, about 16 bytes a row), built from the file at start, before the server listens, and
// kept in step by every write; a player's own row and a page's rows are read from the file. Verified scores
// are also ranked under a board name of their own beside the board's. One server process per file: a lock
// beside it is taken before the file is opened.
class SqliteStore : public ScoreStore {
public:
    // Each daily challenge's ranking is kept `dailyKeepDays` days after its day ends.
    explicit SqliteStore(std::string path, int dailyKeepDays = DailyBoard::DEFAULT_KEEP_DAYS);

    bool Submit(const Submission& submission) override;
    std::vector<TabResult> ReadTabs(const std::string& board, const std::string& ime,
                                    const std::vector<std::string>& periodKeys, int64_t offset, int take,
                                    Ranking ranking) override;
    bool Healthy() override;
    void ProbeWrite() override;
    // Hands the drop to the maintenance thread, which deletes the finished rankings in short
    // batches between the requests' writes; it logs a line naming the day once done.
    void DropExpired(int64_t nowSeconds) override;

    // The default name of a player who never sent one.
    static constexpr const char* DEFAULT_NAME = "Player";

private:
    using Lease = ConnectionPool<SqliteConnection>::Lease;

    static constexpr size_t MAX_LOADED_INDEXES = 256;

    // The log is copied into the file every CHECKPOINT_INTERVAL without waiting for anyone, and
    // emptied when the server was idle for an interval or the log has grown past LOG_LIMIT_BYTES
    // (a write that takes it past makes the checkpoint due at once).
    static constexpr std::chrono::seconds CHECKPOINT_INTERVAL{1};
    static constexpr std::chrono::milliseconds CHECKPOINT_POLL{50};
    static constexpr uintmax_t LOG_LIMIT_BYTES = 4u << 20;
    // Rows of a finished ranking deleted in one transaction, the write lock held meanwhile: a
    // few milliseconds (each row also changes a random page of the rank index).
    static constexpr int DROP_BATCH_ROWS = 250;
    static constexpr std::chrono::milliseconds DROP_PAUSE{1};

    // A drop under way on the maintenance thread.
    struct Drop {
        int64_t now = 0;
        std::vector<std::pair<std::string, std::string>> rankings;  // (board, period) still to empty
        size_t rows = 0;
        std::chrono::steady_clock::time_point start;
    };

    void Checkpoint(std::stop_token stop);
    void CheckpointOnce(bool wrote);
    // Starts the drop last asked for, if any; true while a drop has rows left.
    bool DropPending(SqliteConnection& db);
    // The finished rankings at `nowSeconds`, found by seeks; their indexes are forgotten.
    void BeginDrop(SqliteConnection& db, int64_t nowSeconds);
    // Deletes one batch of the drop under way.
    void DropBatch(SqliteConnection& db);
    uintmax_t LogBytes() const;
    // Called after each committed write, under the write lock.
    void Wrote();

    // Reads every ranking into memory, up to MAX_LOADED_INDEXES.
    void LoadIndexes(SqliteConnection& db);
    // The player's row of (board, period) in the file.
    std::optional<RankIndex::Entry> Own(SqliteConnection& db, const std::string& board,
                                        const std::string& period, const std::string& ime);
    // The player's name and avatar; none for a player the file does not know.
    std::optional<NameCache::Entry> Player(SqliteConnection& db, const std::string& board,
                                           const std::string& ime);
    bool NeedsWrite(SqliteConnection& db, const Submission& submission);
    void Write(SqliteConnection& db, const Submission& submission);
    TabResult ReadTab(SqliteConnection& db, const std::string& board, const std::string& ime,
                      const std::string& period, int64_t offset, int take, Ranking ranking);
    // Marks the rows whose score is their player's verified score of the period.
    void MarkVerified(SqliteConnection& db, const std::string& verifiedBoard, const std::string& period,
                      std::vector<PlayerRow>& rows);
    // Caller holds indexMutex_ exclusively.
    RankIndex& LoadIndex(SqliteConnection& db, const std::string& board, const std::string& period);
    // Runs `use` on the index of (board, period) under a shared lock, loading it first if needed.
    template <typename Use>
    void WithIndex(SqliteConnection& db, const std::string& board, const std::string& period, Use&& use);

    std::string path_;
    int dailyKeepDays_;
    DatabaseLock lock_;  // before the pool: held before the file is opened and until it is closed
    ConnectionPool<SqliteConnection> pool_;
    std::mutex writeMutex_;
    NameCache names_;
    std::shared_mutex indexMutex_;
    std::map<std::string, std::unique_ptr<RankIndex>> indexes_;  // by board + "\n" + period
    std::atomic<int> writesSinceCheckpoint_{0};
    std::atomic<bool> checkpointDue_{false};
    std::atomic<int64_t> dropAskedAt_{-1};  // -1: none asked since the last began
    std::optional<Drop> drop_;              // the maintenance thread's own
    // Runs the checkpoints and drops, so no request waits for one (last member: stopped before the rest
    // goes).
    std::jthread checkpointer_;
};

}  // namespace lbserver
