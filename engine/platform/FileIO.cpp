/*
 * Reads, replaces, moves and removes whole files, with care for what a crash or power cut leaves
 * behind. AtomicWriteFile writes and syncs a temporary file, renames it over the target and then
 * syncs the folder; removals and moves sync the folder too. A temporary's name carries its
 * writer's process id, which RemoveAbandonedTemporaries reads back to tell leftovers from files
 * still being written, so TemporaryNameFor and WriterOfTemporary must agree on the format.
 */
#include "engine/platform/FileIO.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "engine/platform/WebStorage.h"

namespace eng {

namespace {

bool WriteAll(int fd, const std::string& text) {
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
        // A write may take only part of the text, so the loop goes on from where it stopped; an
        // interrupted call is repeated.
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// Makes a rename or removal itself durable; a failure here does not undo it.
void SyncDirectoryOf(const std::string& path) {
    std::string::size_type slash = path.find_last_of('/');
    // "/x/a" gives "/x", "/a" gives "/", and a bare "a" gives the current directory.
    std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Two processes (or two writes of one) never share a temporary file.
std::string TemporaryNameFor(const std::string& path) {
    static std::atomic<unsigned> counter{0};
    return path + "." + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".tmp";
}

// The writer's process id when `name` is "<file>.<pid>-<n>.tmp" as TemporaryNameFor makes it, or 0.
long WriterOfTemporary(const std::string& name) {
    const std::string suffix = ".tmp";
    if (name.size() <= suffix.size() || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        return 0;
    const std::string stem = name.substr(0, name.size() - suffix.size());
    const std::string::size_type dash = stem.find_last_of('-');
    const std::string::size_type dot = stem.find_last_of('.');
    // In "save.812-3" the last dot and the dash enclose the process id 812, and 3 is the counter.
    // The tests demand a file name before the dot and at least one character in each number.
    if (dash == std::string::npos || dot == std::string::npos || dot == 0 || dot + 1 >= dash ||
        dash + 1 >= stem.size())
        return 0;
    auto digits = [&](std::string::size_type from, std::string::size_type to) {
        // Nine digits at most, so the number fits a 32-bit integer.
        if (to - from > 9) return false;
        for (std::string::size_type i = from; i < to; ++i)
            if (stem[i] < '0' || stem[i] > '9') return false;
        return true;
    };
    if (!digits(dot + 1, dash) || !digits(dash + 1, stem.size())) return 0;
    return std::strtol(stem.c_str() + dot + 1, nullptr, 10);
}

bool ProcessRuns(long pid) {
    // Signal 0 delivers nothing and only checks that the process exists. EPERM means it does, but
    // this user may not signal it.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

}  // namespace

bool AtomicWriteFile(const std::string& path, const std::string& text) {
    const std::string tmp = TemporaryNameFor(path);
    // O_EXCL makes the write fail if the temporary name is already taken, rather than overwrite
    // that file.
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    // Synced before the rename; otherwise a power cut could leave the final name on a file whose
    // content never reached the disk.
    bool ok = WriteAll(fd, text) && ::fsync(fd) == 0;
    // close stands first so that it runs even when the write has failed.
    ok = ::close(fd) == 0 && ok;
    if (ok) ok = std::rename(tmp.c_str(), path.c_str()) == 0;
    if (!ok) {
        ::unlink(tmp.c_str());
        return false;
    }
    SyncDirectoryOf(path);
    WebStorage::MarkChanged();
    return true;
}

ReadStatus ReadFileLimited(const std::string& path, std::string& out, size_t maxBytes) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT ? ReadStatus::Missing : ReadStatus::Failed;
    std::string text;
    char buffer[16384];
    ReadStatus status = ReadStatus::Ok;
    struct stat info {};
    // A regular file already over the limit is refused before any of it is read.
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
        static_cast<unsigned long long>(info.st_size) > maxBytes)
        status = ReadStatus::TooLarge;
    // The size is checked again while reading: the file may grow, or not be a regular file.
    while (status == ReadStatus::Ok) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            status = ReadStatus::Failed;  // e.g. a directory in place of the file
            break;
        }
        // Tested before appending, so text never grows past maxBytes; a file of exactly that size
        // is accepted.
        if (text.size() + static_cast<size_t>(n) > maxBytes)
            status = ReadStatus::TooLarge;
        else
            text.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    if (status == ReadStatus::Ok) out = std::move(text);
    return status;
}

std::string ReadStatusText(ReadStatus status, size_t maxBytes) {
    switch (status) {
        case ReadStatus::Ok:
            return "was read";
        case ReadStatus::Missing:
            return "is missing";
        case ReadStatus::TooLarge:
            // The default limit of 4u << 20 bytes is shown as 4096 KB.
            return "is larger than " + std::to_string(maxBytes >> 10) + " KB";
        case ReadStatus::Failed:
            break;
    }
    return "cannot be read";
}

bool ReadFile(const std::string& path, std::string& out) {
    return ReadFileLimited(path, out) == ReadStatus::Ok;
}

bool RemoveFileDurably(const std::string& path) {
    // A file that was not there counts as removed, and the folder needs no sync then.
    if (::unlink(path.c_str()) != 0) return errno == ENOENT;
    SyncDirectoryOf(path);
    return true;
}

std::string MoveFileAside(const std::string& path) {
    // Tries ".unreadable", then "-2" up to "-999" after it, and gives up with "" when all are
    // taken.
    for (int n = 1; n < 1000; ++n) {
        // Built step by step: the one-expression form makes GCC 12 warn falsely at -O3.
        std::string aside = path + ".unreadable";
        if (n > 1) {
            aside += '-';
            aside += std::to_string(n);
        }
        // link() fails rather than replace an earlier file of that name.
        if (::link(path.c_str(), aside.c_str()) == 0) {
            if (::unlink(path.c_str()) != 0) return "";
            SyncDirectoryOf(path);
            return aside;
        }
        // Only a taken name is worth another number; other errors end the attempt.
        if (errno != EEXIST) return "";
    }
    return "";
}

int RemoveAbandonedTemporaries(const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return 0;
    int removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        const long pid = WriterOfTemporary(name);
        // Skips names that are not temporaries, and those of this process, which another thread
        // may be writing. A leftover whose process id now belongs to a new process also stays.
        if (pid <= 0 || pid == ::getpid() || ProcessRuns(pid)) continue;
        const std::string path = folder + "/" + name;
        struct stat info {};
        // lstat does not follow links, so a symbolic link or folder with a matching name is left
        // in place.
        if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
        if (::unlink(path.c_str()) == 0) ++removed;
    }
    ::closedir(dir);
    // SyncDirectoryOf cuts at the last slash, so "saves/." makes it sync "saves" itself and not
    // its parent.
    if (removed > 0) SyncDirectoryOf(folder + "/.");
    return removed;
}

}  // namespace eng
