/*
 * Runs submitted jobs on a fixed set of threads and refuses those over the limits. Submit counts a
 * job against its address and queues it, Work takes the oldest and runs it, and Finished gives the
 * count back. The queue, the counts and the stop flag are shared by all threads and touched only
 * under mutex_, while the jobs run outside it.
 */
#include "VerificationQueue.h"

namespace lbserver {

VerificationQueue::VerificationQueue(int workers, int waiting, int perAddress)
    : workers_(workers), waitingCap_(waiting), perAddress_(perAddress) {
    // The threads start in the body, after every member is initialised, since Work uses the mutex
    // and queue immediately.
    for (int i = 0; i < workers_; ++i) threads_.emplace_back([this] { Work(); });
}

VerificationQueue::~VerificationQueue() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        waiting_.clear();
    }
    // Idle workers must all wake to see stopping_, or join() would wait for ever.
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
}

VerificationQueue::Admission VerificationQueue::Submit(const std::string& client, std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        int& mine = byAddress_[client];
        if (mine >= perAddress_) return Admission::AddressBusy;
        // A free worker takes it at once; otherwise it must fit in the queue.
        int freeWorkers = workers_ - running_ - static_cast<int>(waiting_.size());
        // Waiting jobs already have a claim on the idle workers. With 4 workers, 2 running and 1
        // waiting, one worker is still free and the job is accepted even if waitingCap_ is 1; with
        // 3 running none is left and it is refused.
        if (freeWorkers <= 0 && static_cast<int>(waiting_.size()) >= waitingCap_) {
            // The lookup above created an entry at 0; removing it keeps refused addresses from
            // piling up in the map.
            if (mine == 0) byAddress_.erase(client);
            return Admission::ServerBusy;
        }
        ++mine;
        waiting_.push_back({client, std::move(job)});
    }
    wake_.notify_one();
    return Admission::Accepted;
}

void VerificationQueue::Work() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
            if (stopping_) return;
            job = std::move(waiting_.front());
            waiting_.pop_front();
            ++running_;
        }
        try {
            job.run();
        } catch (...) {
            // A job answers its own failures; this only keeps the worker alive.
        }
        // Reached after a throw too; otherwise the address would keep its slot and running_ would
        // stay too high.
        Finished(job.client);
    }
}

void VerificationQueue::Finished(const std::string& client) {
    std::lock_guard lock(mutex_);
    --running_;
    auto it = byAddress_.find(client);
    if (it != byAddress_.end() && --it->second <= 0) byAddress_.erase(it);
}

int VerificationQueue::Running() const {
    std::lock_guard lock(mutex_);
    return running_;
}

int VerificationQueue::Waiting() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(waiting_.size());
}

}  // namespace lbserver
