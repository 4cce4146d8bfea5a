/*
 * Runs HTTP requests through the browser's fetch and passes the replies to C++ as JSON. Start
 * hands the request to the page, where a chain of promises reads the body and finish queues one
 * reply in Module.mwHttp.done. Poll takes that whole queue as a single string and rebuilds the
 * responses from it. CancelAll aborts the live fetches and moves the generation on, so their late
 * endings are discarded.
 */
#ifdef __EMSCRIPTEN__
#include "engine/net/WebHttpBackend.h"

#include <emscripten.h>

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/net/Http.h"

// clang-format off
// Module.mwHttp: the requests under way (their abort controllers) and the replies not yet
// taken. A generation number drops the replies of requests cancelled by CancelAll.
EM_JS(void, mw_http_start, (double id, const char* url, double timeoutMs, double maxBytes, int isPost,
                            const char* body, double bodyBytes), {
    var h = Module.mwHttp || (Module.mwHttp = {gen: 0, live: {}, done: []});
    var gen = h.gen, controller = new AbortController(), timedOut = false, tooLarge = false;
    var timer = setTimeout(function() { timedOut = true; controller.abort(); }, timeoutMs);
    h.live[id] = controller;
    var finish = function(reply) {
        clearTimeout(timer);
        delete h.live[id];
        // Aborted fetches still end up here: one started in generation 0 finds h.gen at 1 after a
        // cancel, and its reply is dropped.
        if (gen !== h.gen) return;
        reply.id = id;
        h.done.push(reply);
    };
    var options = {signal: controller.signal, redirect: 'error', credentials: 'omit', cache: 'no-store'};
    // Bytes without a content type: a plain request, which needs no preflight.
    if (isPost) { options.method = 'POST'; options.body = HEAPU8.slice(body, body + bodyBytes); }
    fetch(UTF8ToString(url), options)
        .then(function(response) {
            var reader = response.body.getReader(), parts = [], size = 0;
            var pump = function() {
                return reader.read().then(function(chunk) {
                    if (chunk.done) {
                        // The parts are joined before decoding, since a UTF-8 character may be
                        // split across two chunks.
                        var all = new Uint8Array(size), at = 0;
                        parts.forEach(function(p) { all.set(p, at); at += p.length; });
                        finish({status: response.status, body: new TextDecoder().decode(all), error: '', timedOut: false});
                        return;
                    }
                    size += chunk.value.length;
                    // Bytes are counted as they arrive, so an oversized reply stops early: with a
                    // cap of 1000, chunks of 600 and 500 stop at 1100.
                    if (size > maxBytes) {
                        tooLarge = true;
                        controller.abort();
                        throw new Error('reply larger than ' + maxBytes + ' bytes');
                    }
                    parts.push(chunk.value);
                    return pump();
                });
            };
            return pump();
        })
        .catch(function(e) {
            // The flags tell a timeout and an oversized body, which both abort the fetch, apart
            // from other failures. The text must not end up empty, because an empty error stands
            // for a whole reply.
            var error = timedOut ? 'timed out' : tooLarge ? 'reply too large' : String(e && e.message || e);
            finish({status: 0, body: '', error: error || 'request failed', timedOut: timedOut});
        });
});

// The string is allocated with _malloc and belongs to the caller, who frees it; null means no
// reply is waiting. Emptying the queue here makes each reply come out once.
EM_JS(char*, mw_http_take, (), {
    var h = Module.mwHttp;
    if (!h || !h.done.length) return 0;
    var text = JSON.stringify(h.done);
    h.done = [];
    var size = lengthBytesUTF8(text) + 1, p = _malloc(size);
    stringToUTF8(text, p, size);
    return p;
});

EM_JS(void, mw_http_cancel_all, (), {
    var h = Module.mwHttp;
    if (!h) return;
    h.gen++;
    Object.keys(h.live).forEach(function(id) { h.live[id].abort(); });
    h.live = {};
    h.done = [];
});
EM_JS(void, mw_http_probe_done, (int status, double bodyBytes, const char* error, bool timedOut), {
    Module.mwProbe = {status: status, bodyBytes: bodyBytes, error: UTF8ToString(error), timedOut: !!timedOut};
});
// clang-format on

namespace eng {

void WebHttpBackend::Start(uint64_t id, const HttpRequest& request) {
    // The id crosses as a double, exact up to 2^53. The pointers need to last only for this call,
    // as the page copies the URL and the body before it returns.
    mw_http_start(static_cast<double>(id), request.url.c_str(), request.timeoutSeconds * 1000.0,
                  static_cast<double>(request.maxBodyBytes), request.isPost ? 1 : 0, request.postBody.data(),
                  static_cast<double>(request.postBody.size()));
}

void WebHttpBackend::Poll(std::vector<std::pair<uint64_t, HttpResponse>>& finished) {
    char* text = mw_http_take();
    if (!text) return;
    // With exceptions off, bad JSON gives a discarded value, which then fails the is_array test.
    nlohmann::json replies = nlohmann::json::parse(text, nullptr, false);
    std::free(text);
    if (!replies.is_array()) {
        Log::Error("http: the page handed back unreadable replies");
        return;
    }
    for (const auto& r : replies) {
        HttpResponse response;
        response.status = r.value("status", 0L);
        response.body = r.value("body", std::string());
        response.error = r.value("error", std::string());
        response.timedOut = r.value("timedOut", false);
        finished.emplace_back(static_cast<uint64_t>(r.value("id", 0.0)), std::move(response));
    }
}

void WebHttpBackend::CancelAll() {
    mw_http_cancel_all();
}

}  // namespace eng

// For the page test: one request through the engine's client; the outcome lands in
// Module.mwProbe once a frame has polled it.
extern "C" EMSCRIPTEN_KEEPALIVE void mirrowen_http_probe(const char* url, double timeoutSeconds,
                                                         double maxBytes) {
    eng::HttpRequest request;
    // The text is copied, so the page may free its string once this function returns.
    request.url = url;
    request.timeoutSeconds = timeoutSeconds;
    request.maxBodyBytes = static_cast<size_t>(maxBytes);
    eng::Http::Get(request, [](const eng::HttpResponse& r) {
        mw_http_probe_done(static_cast<int>(r.status), static_cast<double>(r.body.size()), r.error.c_str(),
                           r.timedOut);
    });
}

#endif
