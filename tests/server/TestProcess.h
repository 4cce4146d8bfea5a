#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

// A child program for a test: started with its standard output and error in files, ended with
// SIGTERM (SIGKILL when it does not go within a few seconds) when the object goes.
class TestProcess {
public:
    TestProcess() = default;
    ~TestProcess() { Stop(); }
    TestProcess(const TestProcess&) = delete;
    TestProcess& operator=(const TestProcess&) = delete;

    // `dropEnvironment` names variables the child does not inherit.
    bool Start(const std::vector<std::string>& argv, const std::string& stdoutFile,
               const std::string& stderrFile, const std::vector<std::string>& dropEnvironment = {});
    // Sends SIGTERM and waits; the exit status, or -1 when it had to be killed or never ran.
    int Stop();
    bool Running();
    pid_t pid() const { return pid_; }
    // The exit status once Running() has seen the program end by itself; -1 before or when killed.
    int exitStatus() const { return exitStatus_; }

private:
    pid_t pid_ = -1;
    int exitStatus_ = -1;
};

// A private temporary folder removed with everything in it when the object goes.
class TestDir {
public:
    explicit TestDir(const std::string& tag);
    ~TestDir();
    TestDir(const TestDir&) = delete;
    TestDir& operator=(const TestDir&) = delete;

    std::string File(const std::string& name) const { return root + "/" + name; }
    std::string root;
};

std::string ReadWholeFile(const std::string& path);
void WriteWholeFile(const std::string& path, const std::string& text);
// A TCP port on 127.0.0.1 that was free a moment ago.
int FreeLoopbackPort();
