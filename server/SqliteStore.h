#pragma once
#include <mutex>
#include <string>
#include <vector>

#include "ConnectionPool.h"
#include "ScoreStore.h"
#include "SqliteConnection.h"

namespace lbserver {

// Ranks in one SQLite file (WAL, so readers never wait for the writer). Each server thread
// borrows a connection of its own; writes take one lock so they never wait inside SQLite.
// One server process per file.
class SqliteStore : public ScoreStore {
public:
    explicit SqliteStore(std::string path);

    void Submit(const Submission& submission) override;
    std::vector<TabResult> ReadTabs(const std::string& board, const std::string& ime,
                                    const std::vector<std::string>& periodKeys, int64_t offset,
                                    int take) override;
    bool Healthy() override;
    void DropExpired(int64_t nowSeconds) override;

    // The default name of a player who never sent one.
    static constexpr const char* DEFAULT_NAME = "Player";

private:
    using Lease = ConnectionPool<SqliteConnection>::Lease;

    bool NeedsWrite(SqliteConnection& db, const Submission& submission);
    void Write(SqliteConnection& db, const Submission& submission);
    TabResult ReadTab(SqliteConnection& db, const std::string& board, const std::string& ime,
                      const std::string& period, int64_t offset, int take);

    ConnectionPool<SqliteConnection> pool_;
    std::mutex writeMutex_;
};

}  // namespace lbserver
