#pragma once
#include <string>

namespace lbserver {

// An exclusive lock on "FILE.lock" beside a database file, held while the object lives, so that
// a second server on the same file refuses to start instead of serving ranks the first one no
// longer keeps (each server holds its own rank index in memory). The kernel lets go of it when
// the process ends, however it ends.
class DatabaseLock {
public:
    // Throws StoreError saying why when the lock is taken or cannot be made.
    explicit DatabaseLock(const std::string& databaseFile);
    ~DatabaseLock();
    DatabaseLock(const DatabaseLock&) = delete;
    DatabaseLock& operator=(const DatabaseLock&) = delete;

private:
    int fd_ = -1;
};

}  // namespace lbserver
