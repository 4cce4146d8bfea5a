#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace lbserver {

// One connection to the database file with its prepared statements. Values are always bound,
// never spliced into the SQL text. Throws StoreError on any failure. One thread at a time.
class SqliteConnection {
public:
    using Value = std::variant<std::nullptr_t, int64_t, std::string>;
    using Row = std::vector<Value>;

    explicit SqliteConnection(const std::string& path);
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    // Runs a statement without parameters or results (schema, pragmas, transactions).
    void Execute(const std::string& sql);

    // Runs a cached statement with `params` bound in order; `onRow` sees each result row.
    void Query(const std::string& sql, const std::vector<Value>& params,
               const std::function<void(const Row&)>& onRow = nullptr);

    // The first column of the first row, when there is one.
    std::optional<Value> QueryOne(const std::string& sql, const std::vector<Value>& params);

private:
    sqlite3_stmt* Prepare(const std::string& sql);
    [[noreturn]] void Fail(const std::string& what);

    sqlite3* db_ = nullptr;
    std::map<std::string, sqlite3_stmt*> statements_;
};

int64_t AsInt(const SqliteConnection::Value& value, int64_t fallback = 0);
std::string AsText(const SqliteConnection::Value& value, const std::string& fallback = "");

}  // namespace lbserver
