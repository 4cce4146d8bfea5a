#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/net/HttpBackend.h"
#include "engine/net/HttpTypes.h"

namespace eng {

// The engine's HTTP client. Get returns at once; the host calls Poll once per frame, before
// the frame's step, and every request that ended is reported then, on the main thread, in
// the order the backend saw them end. A callback may start new requests (they are reported
// from a later Poll). Requests reach the backend at the next Poll: one asked for on the way
// out (a score reported as the window closes) could never be carried anyway, and so does
// not load the network library. Main thread only.
class Http {
public:
    using Callback = std::function<void(const HttpResponse&)>;
    static uint64_t Get(const HttpRequest& request, Callback done);
    static void Poll();
    static size_t PendingCount();
    // Replaces the backend (the web build, tests); null goes back to the default one.
    static void SetBackend(std::unique_ptr<HttpBackend> backend);
    // Drops every request under way; their callbacks are never called (tests, world reset).
    static void CancelAll();
};

}  // namespace eng
