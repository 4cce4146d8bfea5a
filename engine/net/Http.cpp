/*
 * Pairs each reply with the callback stored under its request id. Get only records the request and
 * callback; Poll starts what is queued, collects what ended and runs the callbacks. All state sits
 * in one function-local static without a lock, and the backend is made when Poll first needs it.
 */
#include "engine/net/Http.h"

#include <map>
#include <utility>
#include <vector>

#ifdef __EMSCRIPTEN__
#include "engine/net/WebHttpBackend.h"
#else
#include "engine/net/CurlHttpBackend.h"
#endif

namespace eng {

namespace {

struct State {
    std::unique_ptr<HttpBackend> backend;
    std::map<uint64_t, Http::Callback> pending;
    std::vector<std::pair<uint64_t, HttpRequest>> queued;  // not handed to the backend yet
    uint64_t nextId = 0;
};

State& S() {
    static State s;
    return s;
}

HttpBackend& Backend() {
#ifdef __EMSCRIPTEN__
    if (!S().backend) S().backend = std::make_unique<WebHttpBackend>();
#else
    if (!S().backend) S().backend = std::make_unique<CurlHttpBackend>();
#endif
    return *S().backend;
}

}  // namespace

uint64_t Http::Get(const HttpRequest& request, Callback done) {
    const uint64_t id = ++S().nextId;
    S().pending[id] = std::move(done);
    S().queued.push_back({id, request});
    return id;
}

void Http::Poll() {
    if (S().pending.empty()) return;
    std::vector<std::pair<uint64_t, HttpRequest>> queued;
    queued.swap(S().queued);
    for (const auto& [id, request] : queued) Backend().Start(id, request);
    std::vector<std::pair<uint64_t, HttpResponse>> finished;
    Backend().Poll(finished);
    for (auto& [id, response] : finished) {
        auto it = S().pending.find(id);
        // An earlier callback in this loop may have called CancelAll, which leaves later ids
        // without an entry.
        if (it == S().pending.end()) continue;
        // Moved out and erased before the call, because the callback may itself change the map
        // through Get or CancelAll.
        Callback fn = std::move(it->second);
        S().pending.erase(it);
        if (fn) fn(response);
    }
}

size_t Http::PendingCount() {
    return S().pending.size();
}

void Http::SetBackend(std::unique_ptr<HttpBackend> backend) {
    CancelAll();
    S().backend = std::move(backend);
}

void Http::CancelAll() {
    if (S().backend) S().backend->CancelAll();
    S().pending.clear();
    S().queued.clear();
}

}  // namespace eng
