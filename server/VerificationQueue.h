#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace lbserver {

// Replay checks waiting for one of a few workers. Bounded three ways, since clients may be
// hostile: how many run at once (the workers), how many wait in all, and how many one client
// address may have running or waiting. A check that does not fit is refused at once, never
// queued. Jobs run on the workers' threads; on destruction the running ones finish, the
// waiting ones are dropped unrun.
class VerificationQueue {
public:
    enum class Admission { Accepted, AddressBusy, ServerBusy };

    VerificationQueue(int workers, int waiting, int perAddress);
    ~VerificationQueue();
    VerificationQueue(const VerificationQueue&) = delete;
    VerificationQueue& operator=(const VerificationQueue&) = delete;

    Admission Submit(const std::string& client, std::function<void()> job);

    int Running() const;
    int Waiting() const;

private:
    struct Job {
        std::string client;
        std::function<void()> run;
    };

    void Work();
    void Finished(const std::string& client);

    int workers_;
    int waitingCap_;
    int perAddress_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> waiting_;
    std::unordered_map<std::string, int> byAddress_;  // running and waiting, by client address
    int running_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> threads_;  // last: they go before what they use
};

}  // namespace lbserver
