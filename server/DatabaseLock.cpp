/*
 * Takes an exclusive flock on a file beside the database and keeps its descriptor open for the
 * object's life; a lock already held is reported at once instead of waited for.
 */
#include "DatabaseLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "ScoreStore.h"

namespace lbserver {

DatabaseLock::DatabaseLock(const std::string& databaseFile) {
    const std::string path = databaseFile + ".lock";
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) throw StoreError("cannot open " + path + ": " + std::strerror(errno));
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, since close may overwrite errno.
        const int e = errno;
        ::close(fd);
        if (e == EWOULDBLOCK) {
            throw StoreError("another server is already using " + databaseFile +
                             ". Stop it first; to run several servers on one store, use --store redis.");
        }
        throw StoreError("cannot lock " + path + ": " + std::strerror(e));
    }
    fd_ = fd;
}

DatabaseLock::~DatabaseLock() {
    // Closing the descriptor releases the lock; the .lock file itself stays on disk.
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace lbserver
