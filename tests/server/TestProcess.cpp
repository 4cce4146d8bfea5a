/*
 * Spawns a child program with its output in files, polls it and ends it, and supplies the scratch
 * folders, whole-file access and loopback ports such a test needs. Start sets pid_, and whichever
 * of Running and Stop reaps the child puts it back to -1, so that no later call signals a pid the
 * system may have reused. The exit status goes to the call that reaped: Running keeps it in
 * exitStatus_, Stop returns it.
 */
#include "TestProcess.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>
#include <thread>

extern char** environ;

namespace {

constexpr int STOP_POLLS = 300;  // of 10 ms: three seconds

// The kept pointers lead into environ itself, so the result holds only while the environment is
// unchanged.
std::vector<char*> EnvironmentWithout(const std::vector<std::string>& names) {
    std::vector<char*> kept;
    for (char** e = environ; *e; ++e) {
        std::string_view entry(*e);
        bool dropped = false;
        // The "=" is compared too: dropping "PATH" removes "PATH=/bin" but keeps "PATHEXT=x".
        for (const std::string& name : names)
            dropped = dropped || entry.substr(0, name.size() + 1) == name + "=";
        if (!dropped) kept.push_back(*e);
    }
    kept.push_back(nullptr);
    return kept;
}

}  // namespace

bool TestProcess::Start(const std::vector<std::string>& argv, const std::string& stdoutFile,
                        const std::string& stderrFile, const std::vector<std::string>& dropEnvironment) {
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // These opens happen in the child, so the test's own output stays where it was.
    posix_spawn_file_actions_addopen(&actions, 1, stdoutFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, stderrFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char*> environment = EnvironmentWithout(dropEnvironment);
    int rc = posix_spawnp(&pid_, args[0], &actions, nullptr, args.data(), environment.data());
    posix_spawn_file_actions_destroy(&actions);
    // With -1 here, Running and Stop return at once after a failed spawn.
    if (rc != 0) pid_ = -1;
    return rc == 0;
}

bool TestProcess::Running() {
    if (pid_ <= 0) return false;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        exitStatus_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return false;
    }
    return true;
}

int TestProcess::Stop() {
    if (pid_ <= 0) return -1;
    kill(pid_, SIGTERM);
    int status = 0;
    for (int i = 0; i < STOP_POLLS; ++i) {
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // SIGKILL cannot be caught or ignored, so the wait after it may block; it also clears the
    // zombie.
    kill(pid_, SIGKILL);
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return -1;
}

TestDir::TestDir(const std::string& tag) {
    std::string pattern = (std::filesystem::temp_directory_path() / ("mw-" + tag + "-XXXXXX")).string();
    // mkdtemp fills in the X's in place, so pattern then holds the real name; on failure root
    // stays empty and the destructor removes nothing.
    if (::mkdtemp(pattern.data())) root = pattern;
}

TestDir::~TestDir() {
    std::error_code ec;
    if (!root.empty()) std::filesystem::remove_all(root, ec);
}

std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteWholeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

int FreeLoopbackPort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose, and getsockname reads its choice back. Nothing holds the port
    // after the close.
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    int port = -1;
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0) {
        port = ntohs(addr.sin_port);
    }
    close(fd);
    return port;
}
