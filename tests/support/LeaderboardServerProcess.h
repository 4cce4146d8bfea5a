#pragma once
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

// The real leaderboard server, started on 127.0.0.1 on a free port with its SQLite file in
// `folder`, stopped when the object goes. `port` stays 0 when it did not come up. `options` go
// on its command line; `verifier` is the replay checker it runs in place of the tests' own.
class LeaderboardServerProcess {
public:
    explicit LeaderboardServerProcess(const std::string& folder, std::vector<std::string> options = {},
                                      std::string verifier = "")
        : folder_(folder), options_(std::move(options)), verifier_(std::move(verifier)) {
        Start();
    }
    ~LeaderboardServerProcess() { Stop(); }
    LeaderboardServerProcess(const LeaderboardServerProcess&) = delete;
    LeaderboardServerProcess& operator=(const LeaderboardServerProcess&) = delete;

    std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port) + "/"; }

    void Stop() {
        // Also keeps kill from getting -1, which would signal every process the user may signal.
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        int status = 0;
        for (int i = 0; i < 200 && ::waitpid(pid_, &status, WNOHANG) == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // When the loop has already reaped the child, this returns -1 rather than 0 and SIGKILL is
        // skipped; 0 means it still runs after 200 waits of 10 ms, about two seconds.
        if (::waitpid(pid_, &status, WNOHANG) == 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, &status, 0);
        }
        pid_ = -1;
    }

    static constexpr const char* FIXED_TIME = "2026-12-16T12:00:00Z";
    int port = 0;

private:
    void Start() {
#ifdef MIRROWEN_LEADERBOARD_SERVER
        std::filesystem::create_directories(folder_);
        const std::string portFile = folder_ + "/port";
        std::filesystem::remove(portFile);
        // A fixed Wednesday noon: scores sent and read back share one day and one week
        // whatever the date, the hour or the zone the tests run at.
        const std::string clockFile = folder_ + "/clock";
        std::ofstream(clockFile) << FIXED_TIME;
        std::vector<std::string> args = {MIRROWEN_LEADERBOARD_SERVER,
                                         "--host",
                                         "127.0.0.1",
                                         "--port",
                                         "0",
                                         "--port-file",
                                         portFile,
                                         "--store",
                                         "sqlite",
                                         "--db",
                                         folder_ + "/leaderboard.sqlite",
                                         "--rate-limit",
                                         "100000",
                                         "--clock-file",
                                         clockFile};
#ifdef MIRROWEN_VERIFIER
        if (verifier_.empty()) verifier_ = MIRROWEN_VERIFIER;
#endif
        // The checker is built with the tests' sanitizers, which cannot start under an
        // address-space cap.
        if (!verifier_.empty())
            args.insert(args.end(), {"--verifier", verifier_, "--verify-address-space-mb", "0"});
        args.insert(args.end(), options_.begin(), options_.end());
        pid_ = ::fork();
        if (pid_ == 0) {
            std::vector<char*> argv;
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            std::freopen("/dev/null", "w", stdout);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        // Up to ten seconds for the port to be written.
        for (int i = 0; i < 1000 && port == 0 && pid_ > 0; ++i) {
            std::ifstream in(portFile);
            int p = 0;
            if (in >> p && p > 0)
                port = p;
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
#endif
    }

    std::string folder_;
    std::vector<std::string> options_;
    std::string verifier_;
    pid_t pid_ = -1;
};
