#pragma once
#include <string>

namespace eng {

// Keeps a second copy of the game off a data folder that one copy is using: two copies would
// overwrite each other's saves. The lock is an advisory lock on a file in the folder, held while
// the object lives; the system drops it when the process ends, however it ends.
class DataFolderLock {
public:
    explicit DataFolderLock(const std::string& folder);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    bool held() const { return fd_ >= 0; }
    // Another process holds it (any other failure, such as a read-only folder, is not that).
    bool busy() const { return busy_; }
    // Why the lock is not held, for the player; "" when it is.
    const std::string& error() const { return error_; }

    static constexpr const char* FILE_NAME = "mirrowen.lock";

private:
    int fd_ = -1;
    bool busy_ = false;
    std::string error_;
};

}  // namespace eng
