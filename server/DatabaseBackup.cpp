/*
 * Runs the backup command: checks the arguments, copies the database into a temporary file beside
 * the output, then renames it into place. Failures inside the copy are thrown and meet in
 * RunBackup, which removes the temporary file and turns them into exit status 1.
 */
#include "DatabaseBackup.h"

#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <stdexcept>

namespace lbserver {

namespace {

constexpr int BUSY_TIMEOUT_MS = 5000;
constexpr const char* USAGE = "usage: mirrowen-leaderboard backup --db FILE OUT\n";

// An open database, closed when it goes.
class Database {
public:
    Database(const std::string& path, int flags) {
        // SQLite can hand back a connection even when opening fails, and a throwing constructor
        // never reaches the destructor, so it is closed here. The message is copied first because
        // its memory belongs to the connection.
        if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
            std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
            sqlite3_close(db_);
            throw std::runtime_error("cannot open " + path + ": " + message);
        }
        sqlite3_busy_timeout(db_, BUSY_TIMEOUT_MS);
    }
    ~Database() { sqlite3_close(db_); }
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;
    sqlite3* get() const { return db_; }

private:
    sqlite3* db_ = nullptr;
};

void Copy(const std::string& from, const std::string& to) {
    // Without the CREATE flag a missing source is an error, not a new empty database.
    Database source(from, SQLITE_OPEN_READWRITE);
    Database target(to, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    sqlite3_backup* backup = sqlite3_backup_init(target.get(), "main", source.get(), "main");
    if (!backup) throw std::runtime_error(std::string("cannot back up: ") + sqlite3_errmsg(target.get()));
    // All pages in one step: one read transaction, so the copy is one moment of the store.
    int rc = sqlite3_backup_step(backup, -1);
    // Frees the backup handle before any throw; rc still holds the step's own result.
    sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE) throw std::runtime_error(std::string("backup failed: ") + sqlite3_errstr(rc));
}

}  // namespace

int RunBackup(const std::vector<std::string>& args) {
    if (args.size() != 3 || args[0] != "--db") {
        std::cerr << USAGE;
        return 2;
    }
    const std::string& from = args[1];
    const std::string& out = args[2];
    const std::string temp = out + ".tmp";
    std::error_code ec;
    // A leftover from an interrupted run would otherwise be opened as the target.
    std::filesystem::remove(temp, ec);
    try {
        if (!std::filesystem::is_regular_file(from))
            throw std::runtime_error(from + " is not a database file");
        Copy(from, temp);
        // Copy has closed both databases by now, so the finished file is what gets renamed.
        std::filesystem::rename(temp, out);
    } catch (const std::exception& e) {
        std::filesystem::remove(temp, ec);
        std::cerr << "mirrowen-leaderboard backup: " << e.what() << "\n";
        return 1;
    }
    std::cout << "backed up " << from << " to " << out << "\n";
    return 0;
}

}  // namespace lbserver
