/*
 * Runs SQL on one SQLite handle and turns results into variants and errors into StoreError. Query
 * takes a statement from the cache in Prepare, binds the parameters, steps through the rows and
 * passes each to the callback; QueryOne is built on it. Execute bypasses the cache. Handle and
 * cache have no lock, so callers must keep a connection to one thread at a time.
 */
#include "SqliteConnection.h"

#include <sqlite3.h>

#include "ScoreStore.h"

namespace lbserver {

namespace {

// How long SQLite keeps retrying when another connection holds a lock, before the call fails.
constexpr int BUSY_TIMEOUT_MS = 5000;

void Bind(sqlite3_stmt* stmt, int index, const SqliteConnection::Value& value) {
    if (const int64_t* i = std::get_if<int64_t>(&value)) {
        sqlite3_bind_int64(stmt, index, *i);
    } else if (const std::string* s = std::get_if<std::string>(&value)) {
        // SQLITE_TRANSIENT makes SQLite copy the text, so the statement never points into the
        // caller's vector.
        sqlite3_bind_text(stmt, index, s->data(), static_cast<int>(s->size()), SQLITE_TRANSIENT);
    } else {
        sqlite3_bind_null(stmt, index);
    }
}

SqliteConnection::Value Column(sqlite3_stmt* stmt, int index) {
    switch (sqlite3_column_type(stmt, index)) {
        case SQLITE_INTEGER:
            return static_cast<int64_t>(sqlite3_column_int64(stmt, index));
        case SQLITE_NULL:
            return nullptr;
        default: {
            // Text before size: the first call may convert the value, which changes its byte
            // count. Floats and blobs also end up here as strings.
            const unsigned char* text = sqlite3_column_text(stmt, index);
            int size = sqlite3_column_bytes(stmt, index);
            return std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(size));
        }
    }
}

}  // namespace

SqliteConnection::SqliteConnection(const std::string& path) {
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        // A failed open usually still yields a handle. Its message is copied before the close,
        // which must happen here because a throwing constructor gets no destructor call.
        std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        throw StoreError("cannot open " + path + ": " + message);
    }
    sqlite3_busy_timeout(db_, BUSY_TIMEOUT_MS);
}

SqliteConnection::~SqliteConnection() {
    // sqlite3_close refuses to close a handle that still has statements.
    for (auto& [sql, stmt] : statements_) sqlite3_finalize(stmt);
    sqlite3_close(db_);
}

void SqliteConnection::Fail(const std::string& what) {
    throw StoreError(what + ": " + sqlite3_errmsg(db_));
}

void SqliteConnection::Execute(const std::string& sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw StoreError("sqlite: " + message);
    }
}

// The key is the whole SQL text and nothing is dropped before the destructor, so pass fixed texts
// with parameters.
sqlite3_stmt* SqliteConnection::Prepare(const std::string& sql) {
    auto it = statements_.find(sql);
    if (it != statements_.end()) return it->second;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v3(db_, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK) {
        Fail("sqlite prepare");
    }
    statements_.emplace(sql, stmt);
    return stmt;
}

void SqliteConnection::Query(const std::string& sql, const std::vector<Value>& params,
                             const std::function<void(const Row&)>& onRow) {
    sqlite3_stmt* stmt = Prepare(sql);
    // If an earlier onRow threw, the statement is still mid-run and would refuse new bindings.
    // Clearing makes parameters that are not passed null.
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    for (size_t i = 0; i < params.size(); ++i) Bind(stmt, static_cast<int>(i) + 1, params[i]);
    Row row;
    for (;;) {
        int rc = sqlite3_step(stmt);
        if (rc == SQLITE_DONE) break;
        if (rc != SQLITE_ROW) {
            sqlite3_reset(stmt);
            Fail("sqlite step");
        }
        if (!onRow) continue;
        row.clear();
        int columns = sqlite3_column_count(stmt);
        for (int c = 0; c < columns; ++c) row.push_back(Column(stmt, c));
        // The same Row is reused, so the callback must copy what it keeps. It must not run the
        // same SQL on this connection, which would reset the statement being stepped.
        onRow(row);
    }
    sqlite3_reset(stmt);
}

std::optional<SqliteConnection::Value> SqliteConnection::QueryOne(const std::string& sql,
                                                                  const std::vector<Value>& params) {
    std::optional<Value> first;
    Query(sql, params, [&](const Row& row) {
        // Later rows are ignored but still stepped through, so the statement runs to its end.
        if (!first && !row.empty()) first = row[0];
    });
    return first;
}

// No conversion: null and text, even "5", give the fallback.
int64_t AsInt(const SqliteConnection::Value& value, int64_t fallback) {
    const int64_t* i = std::get_if<int64_t>(&value);
    return i ? *i : fallback;
}

std::string AsText(const SqliteConnection::Value& value, const std::string& fallback) {
    const std::string* s = std::get_if<std::string>(&value);
    return s ? *s : fallback;
}

}  // namespace lbserver
