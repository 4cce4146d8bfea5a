/*
 * Runs an external program on one replay in a child process and reports how it ended, with its
 * output, errors and CPU time. Arguments, environment and three pipes are prepared before the
 * fork; the child puts the pipes on its standard streams, lowers its limits and execs. The parent
 * loops in short steps, feeding the replay, collecting output and testing wall clock and resident
 * memory, while the kernel enforces the other limits. After the loop the order is fixed: kill the
 * group, reap the child, drain the pipes.
 */
#include "ReplayChecker.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>

namespace lbserver {

namespace {

using Clock = std::chrono::steady_clock;

// How often the resident memory is looked at while the checker runs.
constexpr int SAMPLE_MS = 5;
constexpr size_t ERROR_BYTES = 2048;
constexpr rlim_t MAX_OPEN_FILES = 32;
constexpr int EXEC_FAILED = 127;
constexpr size_t READ_CHUNK = 4096;
// The child gets these variables and no others of the server's.
constexpr const char* const PASSED_ENVIRONMENT[] = {"PATH", "ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"};

struct Pipe {
    int read = -1;
    int write = -1;
};

// Close-on-exec keeps the ends out of programs other threads start, where a stray write end would
// hold back end of file. Failure leaves both ends at -1, which Run tests.
Pipe MakePipe() {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return {};
    return {fds[0], fds[1]};
}

void CloseFd(int& fd) {
    if (fd >= 0) close(fd);
    fd = -1;
}

void SetLimit(int resource, rlim_t soft, rlim_t hard) {
    rlimit limit{soft, hard};
    setrlimit(resource, &limit);
}

// Between fork and exec: only calls that are safe in the child of a threaded process.
[[noreturn]] void BecomeChecker(const Pipe& in, const Pipe& out, const Pipe& err, const CheckerLimits& limits,
                                char* const* argv, char* const* envp) {
    // A group of its own lets Watch kill the checker's descendants along with it.
    setpgid(0, 0);
    dup2(in.read, STDIN_FILENO);
    dup2(out.write, STDOUT_FILENO);
    dup2(err.write, STDERR_FILENO);
    // The server's sockets and store files are not the checker's business.
    if (syscall(SYS_close_range, 3U, ~0U, 0U) != 0) {
        for (int fd = 3; fd < 4096; ++fd) close(fd);
    }
    rlim_t cpu = static_cast<rlim_t>(limits.cpuSeconds);
    // The soft cap sends SIGXCPU, the hard one a second later SIGKILL.
    SetLimit(RLIMIT_CPU, cpu, cpu + 1);
    if (limits.addressSpaceMb > 0) {
        rlim_t bytes = static_cast<rlim_t>(limits.addressSpaceMb) << 20;
        SetLimit(RLIMIT_AS, bytes, bytes);
    }
    SetLimit(RLIMIT_FSIZE, 0, 0);
    SetLimit(RLIMIT_CORE, 0, 0);
    SetLimit(RLIMIT_NOFILE, MAX_OPEN_FILES, MAX_OPEN_FILES);
    execve(argv[0], argv, envp);
    // Unlike exit, _exit runs no handlers and flushes no buffers copied from the server.
    _exit(EXEC_FAILED);
}

// statm counts pages: 2560 resident pages of 4096 bytes make 10 MB. An unreadable file gives 0,
// which is under the cap.
long ResidentBytes(pid_t pid) {
    std::ifstream statm("/proc/" + std::to_string(pid) + "/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

// One run from the fork to the reaping.
class ChildRun {
public:
    ChildRun(pid_t pid, Pipe& in, Pipe& out, Pipe& err, const std::string& replay,
             const CheckerLimits& limits)
        : pid_(pid), in_(in.write), out_(out.read), err_(err.read), replay_(replay), limits_(limits) {
        for (int fd : {in_, out_, err_}) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
        // These ends now belong to this object; -1 keeps Run from closing them a second time.
        in.write = out.read = err.read = -1;
    }
    ~ChildRun() {
        CloseFd(in_);
        CloseFd(out_);
        CloseFd(err_);
    }

    CheckRun Watch() {
        Clock::time_point deadline = Clock::now() + limits_.wallClock;
        long memoryCap = static_cast<long>(limits_.memoryMb) << 20;
        std::optional<CheckRun::End> stopped;
        while (!Exited()) {
            if (Clock::now() >= deadline) stopped = CheckRun::End::TimedOut;
            if (!stopped && ResidentBytes(pid_) > memoryCap) stopped = CheckRun::End::MemoryCap;
            if (!stopped && !Pump()) stopped = CheckRun::End::Crashed;
            if (stopped) break;
        }
        // The child is still there (exited or not): end its group before it can be reused.
        kill(-pid_, SIGKILL);
        // Reaches the child even when it has not yet made its own group and the group kill found
        // nothing.
        kill(pid_, SIGKILL);
        CheckRun run = Reap();
        // Picks up what was written after the last Pump; the pipes do not block, so a writer still
        // holding one cannot stall this.
        Drain();
        run.output = std::move(output_);
        run.errors = std::move(errors_);
        // Reap sees only the SIGKILL sent above, so the reason for stopping replaces its verdict.
        if (stopped) run.end = *stopped;
        return run;
    }

private:
    bool Exited() {
        // WNOWAIT leaves an exited child unreaped, so its pid stays reserved until Watch has
        // killed the group. With WNOHANG the call also succeeds when nothing has exited; si_pid
        // still 0 tells that case.
        siginfo_t info{};
        info.si_pid = 0;
        return waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
               info.si_pid == pid_;
    }

    CheckRun Reap() {
        int status = 0;
        rusage usage{};
        while (wait4(pid_, &status, 0, &usage) < 0 && errno == EINTR) {
        }
        CheckRun run;
        run.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
        if (WIFEXITED(status)) {
            run.exitStatus = WEXITSTATUS(status);
            run.end = run.exitStatus == EXEC_FAILED ? CheckRun::End::NotStarted : CheckRun::End::Exited;
        } else {
            int signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
            // With a cap of 10 seconds, a checker that survives SIGXCPU is killed at 11; SIGKILL
            // with less CPU used counts as a crash.
            bool overCpu = signal == SIGXCPU || (signal == SIGKILL && run.cpuSeconds >= limits_.cpuSeconds);
            run.end = overCpu ? CheckRun::End::CpuCap : CheckRun::End::Crashed;
        }
        return run;
    }

    // Feeds the replay and collects what comes back for one sample's time; false when the
    // checker says more than it may.
    bool Pump() {
        std::array<pollfd, 3> fds{{{out_, POLLIN, 0}, {err_, POLLIN, 0}, {in_, POLLOUT, 0}}};
        // The input comes last so it can be left off once closed. A closed output is -1, which
        // poll skips, still waiting out the sample time.
        nfds_t count = in_ >= 0 ? 3 : 2;
        if (poll(fds.data(), count, SAMPLE_MS) <= 0) return true;
        if (in_ >= 0 && fds[2].revents) Feed();
        // One byte past the limit is kept so that excess shows: with a limit of 100, a size of 101
        // fails the test below.
        ReadInto(out_, output_, limits_.outputBytes + 1);
        ReadInto(err_, errors_, ERROR_BYTES);
        return output_.size() <= limits_.outputBytes;
    }

    void Feed() {
        ssize_t n = write(in_, replay_.data() + written_, replay_.size() - written_);
        if (n > 0) written_ += static_cast<size_t>(n);
        // Closing the pipe gives the checker its end of input; an empty replay closes it on the
        // first call.
        if ((n < 0 && errno != EAGAIN) || written_ == replay_.size()) CloseFd(in_);
    }

    static void ReadInto(int& fd, std::string& into, size_t cap) {
        char buffer[READ_CHUNK];
        for (;;) {
            if (fd < 0) return;
            ssize_t n = read(fd, buffer, sizeof buffer);
            if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) CloseFd(fd);
            if (n <= 0) return;
            // Bytes past the cap are read and dropped, so a talkative checker does not block on a
            // full pipe: with 2000 of 2048 held, a 4096-byte read adds 48.
            into.append(buffer, std::min(static_cast<size_t>(n), cap - std::min(cap, into.size())));
        }
    }

    void Drain() {
        ReadInto(out_, output_, limits_.outputBytes + 1);
        ReadInto(err_, errors_, ERROR_BYTES);
    }

    pid_t pid_;
    int in_, out_, err_;
    const std::string& replay_;
    const CheckerLimits& limits_;
    size_t written_ = 0;
    std::string output_, errors_;
};

}  // namespace

ReplayChecker::ReplayChecker(std::string program, CheckerLimits limits)
    : program_(std::move(program)), limits_(limits) {
    for (const char* name : PASSED_ENVIRONMENT) {
        if (const char* value = std::getenv(name)) environment_.push_back(std::string(name) + "=" + value);
    }
}

CheckRun ReplayChecker::Run(const std::string& replay) const {
    // execve wants mutable strings, hence the copies, made here because allocating is unsafe
    // between fork and exec.
    std::string program = program_;
    std::string dash = "-";
    std::array<char*, 3> argv{program.data(), dash.data(), nullptr};
    std::vector<std::string> env = environment_;
    std::vector<char*> envp;
    for (std::string& entry : env) envp.push_back(entry.data());
    envp.push_back(nullptr);
    Pipe in = MakePipe(), out = MakePipe(), err = MakePipe();
    CheckRun failed;
    pid_t pid = (in.read < 0 || out.read < 0 || err.read < 0) ? -1 : fork();
    if (pid == 0) BecomeChecker(in, out, err, limits_, argv.data(), envp.data());
    // The parent must drop the child's ends, or its own copies of the write ends would keep output
    // from reaching end of file.
    CloseFd(in.read);
    CloseFd(out.write);
    CloseFd(err.write);
    if (pid > 0) failed = ChildRun(pid, in, out, err, replay, limits_).Watch();
    // Closes what remains when no child was started; after a run these are already -1.
    for (int* fd : {&in.write, &out.read, &err.read}) CloseFd(*fd);
    return failed;
}

}  // namespace lbserver
