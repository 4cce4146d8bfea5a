#include "engine/platform/FileWriter.h"

#ifdef __EMSCRIPTEN__
#include <utility>

#include "engine/platform/FileIO.h"

// The browser build has one thread and writes into memory (IndexedDB is synced later), so a
// post is written at once.
namespace eng {

namespace {
std::vector<std::string> g_failures;
}

void FileWriter::Post(const std::string& path, std::string text, std::function<void()> afterWrite) {
    if (!AtomicWriteFile(path, text))
        g_failures.push_back(path);
    else if (afterWrite)
        afterWrite();
}

void FileWriter::Wait() {}

std::vector<std::string> FileWriter::TakeFailures() {
    return std::exchange(g_failures, {});
}

}  // namespace eng
#else
#include <pthread.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "engine/platform/FileIO.h"

namespace eng {

namespace {

struct Job {
    std::string path, text;
    std::function<void()> afterWrite;
};

// The worker starts with the first post and lives until the process ends.
struct Worker {
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<Job> queue;
    bool busy = false;
    std::vector<std::string> failures;
    std::thread thread;

    void Run() {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            changed.wait(lock, [this] { return !queue.empty(); });
            Job job = std::move(queue.front());
            queue.pop_front();
            busy = true;
            lock.unlock();
            const bool ok = AtomicWriteFile(job.path, job.text);
            if (ok && job.afterWrite) job.afterWrite();
            lock.lock();
            if (!ok) failures.push_back(job.path);
            busy = false;
            changed.notify_all();
        }
    }
};

// Made by the first post, so a process that never posts has no second thread. A forked child
// has no worker thread: it forgets the parent's (whose lock may even be held) and makes its own.
// Never destroyed: the detached worker may still be waiting when the process exits.
std::atomic<Worker*> g_worker{nullptr};
[[maybe_unused]] std::vector<std::string> g_failures;  // the browser build's, written on the main thread

Worker& TheWorker() {
    if (!g_worker) {
        static const bool registered = ::pthread_atfork(nullptr, nullptr, [] { g_worker = nullptr; }) == 0;
        (void)registered;
        auto* w = new Worker;
        w->thread = std::thread([w] { w->Run(); });
        w->thread.detach();
        g_worker = w;
    }
    return *g_worker;
}

}  // namespace

void FileWriter::Post(const std::string& path, std::string text, std::function<void()> afterWrite) {
#ifdef __EMSCRIPTEN__
    // No threads in the browser build; its file system is in memory until it syncs anyway.
    if (AtomicWriteFile(path, text)) {
        if (afterWrite) afterWrite();
    } else {
        g_failures.push_back(path);
    }
    return;
#endif
    Worker& w = TheWorker();
    std::lock_guard<std::mutex> lock(w.mutex);
    for (Job& queued : w.queue)
        if (queued.path == path) {
            queued.text = std::move(text);
            queued.afterWrite = std::move(afterWrite);
            return;
        }
    w.queue.push_back({path, std::move(text), std::move(afterWrite)});
    w.changed.notify_all();
}

void FileWriter::Wait() {
    if (!g_worker) return;
    Worker& w = *g_worker;
    std::unique_lock<std::mutex> lock(w.mutex);
    w.changed.wait(lock, [&w] { return w.queue.empty() && !w.busy; });
}

std::vector<std::string> FileWriter::TakeFailures() {
#ifdef __EMSCRIPTEN__
    return std::exchange(g_failures, {});
#endif
    if (!g_worker) return {};
    Worker& w = *g_worker;
    std::lock_guard<std::mutex> lock(w.mutex);
    return std::exchange(w.failures, {});
}

}  // namespace eng
#endif
