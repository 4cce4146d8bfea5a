/*
 * Takes an exclusive lock on a file in the folder during construction and releases it by closing
 * the descriptor.
 */
#include "engine/platform/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace eng {

DataFolderLock::DataFolderLock(const std::string& folder) {
    const std::string path = folder + "/" + FILE_NAME;
    // O_CLOEXEC keeps a program started from this process from inheriting the descriptor, and the
    // lock with it.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
        error_ = "cannot open " + path + ": " + std::strerror(errno);
        return;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, because close may change errno.
        const int e = errno;
        ::close(fd);
        busy_ = e == EWOULDBLOCK;
        error_ = busy_ ? "Another copy of the game is already using " + folder +
                             ". Close it first, or start this one with --data-dir pointing elsewhere."
                       : "cannot lock " + path + ": " + std::strerror(e);
        return;
    }
    fd_ = fd;
}

DataFolderLock::~DataFolderLock() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace eng
