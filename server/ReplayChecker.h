#pragma once
#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

namespace lbserver {

// What one run of the checker may use. The CPU time and the address space are the kernel's
// caps on the child; the resident memory is watched by the server, which also works for a
// checker built with a sanitizer (those cannot start under an address-space cap).
struct CheckerLimits {
    int cpuSeconds = 2;
    int memoryMb = 256;
    int addressSpaceMb = 1024;  // 0: no cap
    std::chrono::milliseconds wallClock{5000};
    size_t outputBytes = 4096;  // more than this on stdout ends the run
};

// How one run ended.
struct CheckRun {
    enum class End {
        Exited,      // by itself; `exitStatus` and `output` hold what it said
        CpuCap,      // over its CPU time
        MemoryCap,   // over its resident memory
        TimedOut,    // over its wall-clock time
        Crashed,     // killed by a signal of its own, or said too much
        NotStarted,  // the program could not be run
    };
    End end = End::NotStarted;
    int exitStatus = -1;
    std::string output;     // its standard output
    std::string errors;     // the start of its standard error, for the log
    double cpuSeconds = 0;  // user and system time it used
};

// Runs the replay checker, a program of its own, on one replay given on its standard input:
// fork and exec without a shell, in a process group of its own, with a few allowed environment
// variables, no files open but its three pipes, and the caps of CheckerLimits. Every path out
// kills the whole group and reaps the child, so nothing outlives a run. Safe from any thread.
class ReplayChecker {
public:
    ReplayChecker(std::string program, CheckerLimits limits);

    CheckRun Run(const std::string& replay) const;
    const std::string& Program() const { return program_; }

private:
    std::string program_;
    CheckerLimits limits_;
    std::vector<std::string> environment_;  // NAME=value, read once: environ is not safe after fork
};

}  // namespace lbserver
