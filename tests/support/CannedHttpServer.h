#pragma once
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A stand-in server on 127.0.0.1 for the replies a real server does not give: every GET
// gets `body` with `status`, after holding the reply back for `delay` (a hung server).
// Remembers the targets it was asked for.
class CannedHttpServer {
public:
    CannedHttpServer(std::string body, int status = 200, std::chrono::milliseconds delay = {})
        : body_(std::move(body)), status_(status), delay_(delay) {
        server_.Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
            {
                std::lock_guard<std::mutex> lock(mutex_);
                targets_.push_back(req.target);
            }
            if (delay_.count() > 0) {
                std::unique_lock<std::mutex> lock(mutex_);
                stopCv_.wait_for(lock, delay_, [this] { return stopping_; });
            }
            res.status = status_;
            res.set_content(body_, "application/json");
        });
        // One request per connection, so that stopping never waits on an idle keep-alive.
        server_.set_keep_alive_max_count(1);
        port = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // Stopping before the loop runs would not stop it.
        for (int i = 0; i < 1000 && !server_.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ~CannedHttpServer() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        stopCv_.notify_all();
        server_.stop();
        thread_.join();
    }
    std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port) + "/"; }
    std::vector<std::string> Targets() {
        std::lock_guard<std::mutex> lock(mutex_);
        return targets_;
    }

    int port = 0;

private:
    std::string body_;
    int status_;
    std::chrono::milliseconds delay_;
    httplib::Server server_;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable stopCv_;
    bool stopping_ = false;
    std::vector<std::string> targets_;
};
