// Preloaded into the game to stand for a busy disk: once the file named by SLOW_FSYNC_ARM
// exists, every fsync takes SLOW_FSYNC_SECONDS longer and, when it has finished, appends a
// line to the file named by SLOW_FSYNC_LOG.
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

extern "C" int fsync(int fd) {
    using Fsync = int (*)(int);
    static Fsync real = reinterpret_cast<Fsync>(dlsym(RTLD_NEXT, "fsync"));
    const char* arm = std::getenv("SLOW_FSYNC_ARM");
    const char* seconds = std::getenv("SLOW_FSYNC_SECONDS");
    const char* log = std::getenv("SLOW_FSYNC_LOG");
    if (!arm || !seconds || access(arm, F_OK) != 0) return real(fd);
    sleep(static_cast<unsigned>(std::atoi(seconds)));
    const int result = real(fd);
    if (log) {
        std::FILE* f = std::fopen(log, "a");
        if (f) {
            std::fputs("fsync done\n", f);
            std::fclose(f);
        }
    }
    return result;
}
