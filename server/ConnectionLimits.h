#pragma once
#include <mutex>
#include <string>
#include <unordered_map>

namespace lbserver {

// Open connections per client address and in all, so that no few clients can hold every socket
// the server has. A connection takes a place when accepted and gives it back when it closes.
class ConnectionLimits {
public:
    enum class Verdict { Open, AddressFull, ServerFull };

    ConnectionLimits(int perAddress, int total);

    Verdict TryOpen(const std::string& client);
    void Close(const std::string& client);
    int Open() const;

private:
    int perAddress_;
    int total_;
    mutable std::mutex mutex_;
    int open_ = 0;
    std::unordered_map<std::string, int> byAddress_;
};

}  // namespace lbserver
