#include "ConnectionLimits.h"

namespace lbserver {

ConnectionLimits::ConnectionLimits(int perAddress, int total) : perAddress_(perAddress), total_(total) {}

ConnectionLimits::Verdict ConnectionLimits::TryOpen(const std::string& client) {
    std::lock_guard lock(mutex_);
    if (open_ >= total_) return Verdict::ServerFull;
    int& mine = byAddress_[client];
    if (mine >= perAddress_) return Verdict::AddressFull;
    ++mine;
    ++open_;
    return Verdict::Open;
}

void ConnectionLimits::Close(const std::string& client) {
    std::lock_guard lock(mutex_);
    auto it = byAddress_.find(client);
    if (it == byAddress_.end()) return;
    --open_;
    // Addresses without a connection are forgotten, so the table stays as small as what is open.
    if (--it->second <= 0) byAddress_.erase(it);
}

int ConnectionLimits::Open() const {
    std::lock_guard lock(mutex_);
    return open_;
}

}  // namespace lbserver
