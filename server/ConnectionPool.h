#pragma once
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace lbserver {

// Connections shared by the server threads: a request borrows one for its duration (a new one is
// opened when none is idle) and gives it back, unless `keep` says it is no longer usable.
template <typename Connection>
class ConnectionPool {
public:
    using Open = std::function<std::unique_ptr<Connection>()>;
    using Keep = std::function<bool(const Connection&)>;

    class Lease {
    public:
        explicit Lease(ConnectionPool& pool) : pool_(pool), connection_(pool.Borrow()) {}
        ~Lease() { pool_.Return(std::move(connection_)); }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        // Swaps the connection for a newly opened one (the old one is dropped).
        void Renew() {
            connection_.reset();
            connection_ = pool_.open_();
        }
        Connection& operator*() { return *connection_; }
        Connection* operator->() { return connection_.get(); }

    private:
        ConnectionPool& pool_;
        std::unique_ptr<Connection> connection_;
    };

    ConnectionPool(Open open, Keep keep) : open_(std::move(open)), keep_(std::move(keep)) {}

    // Forgets the idle connections, when they are known to be stale.
    void DropIdle() {
        std::lock_guard lock(mutex_);
        idle_.clear();
    }

private:
    std::unique_ptr<Connection> Borrow() {
        {
            std::lock_guard lock(mutex_);
            if (!idle_.empty()) {
                std::unique_ptr<Connection> connection = std::move(idle_.back());
                idle_.pop_back();
                return connection;
            }
        }
        return open_();
    }

    void Return(std::unique_ptr<Connection> connection) {
        if (!connection || (keep_ && !keep_(*connection))) return;
        std::lock_guard lock(mutex_);
        idle_.push_back(std::move(connection));
    }

    Open open_;
    Keep keep_;
    std::mutex mutex_;
    std::vector<std::unique_ptr<Connection>> idle_;
};

}  // namespace lbserver
