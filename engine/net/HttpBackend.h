#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/net/HttpTypes.h"

namespace eng {

// A way of moving requests over the network (libcurl on the desktop). Start never blocks;
// Poll never blocks and hands over the requests that ended since the last call.
class HttpBackend {
public:
    virtual ~HttpBackend() = default;
    virtual void Start(uint64_t id, const HttpRequest& request) = 0;
    virtual void Poll(std::vector<std::pair<uint64_t, HttpResponse>>& finished) = 0;
    // Drops every request under way without reporting it.
    virtual void CancelAll() = 0;
};

}  // namespace eng
