/*
 * Carries HTTP requests on one libcurl multi handle that moves only when polled. Start builds an
 * easy handle and a Transfer, and the map keeps the two together until the request ends. Poll lets
 * libcurl move data, during which OnBody fills the Transfer, then turns the ended ones into
 * responses through Finish. Requests that fail in Start wait in a list of their own, so they too
 * are reported from Poll.
 */
#include "engine/net/CurlHttpBackend.h"

#include <algorithm>
#include <cmath>

#include "engine/net/CurlLibrary.h"

namespace eng {

struct CurlHttpBackend::Transfer {
    uint64_t id = 0;
    size_t maxBytes = 0;
    bool tooLarge = false;
    std::string body;
};

namespace {

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<CurlHttpBackend::Transfer*>(user);
    const size_t n = size * count;
    // A body of exactly maxBytes passes: with a limit of 10 and 8 bytes held, 2 more are kept and
    // 3 more end the transfer.
    if (t->body.size() + n > t->maxBytes) {
        t->tooLarge = true;
        return 0;  // ends the transfer with a write error
    }
    t->body.append(data, n);
    return n;
}

long TimeoutMs(double seconds) {
    // Zero would mean no limit to libcurl, so zero, negative and NaN become 1 ms. Rounding up
    // below turns 0.0004 s into 1 ms as well, and an hour is the ceiling.
    if (!(seconds > 0)) return 1;
    return static_cast<long>(std::min(std::ceil(seconds * 1000), 3600.0 * 1000));
}

HttpResponse Finish(const CurlLibrary& lib, CURL* easy, CURLcode code, CurlHttpBackend::Transfer& t) {
    HttpResponse r;
    lib.easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &r.status);
    // Checked before code, because the refused write also arrives as a curl error and would hide
    // the real cause.
    if (t.tooLarge) {
        r.error = "reply larger than " + std::to_string(t.maxBytes) + " bytes";
    } else if (code != CURLE_OK) {
        r.error = lib.easy_strerror(code);
        r.timedOut = code == CURLE_OPERATION_TIMEDOUT;
    } else {
        r.body = std::move(t.body);
    }
    return r;
}

}  // namespace

CurlHttpBackend::CurlHttpBackend() {
    lib_ = CurlLibrary::Get();
    if (lib_) multi_ = lib_->multi_init();
}

CurlHttpBackend::~CurlHttpBackend() {
    // The easy handles have to leave the multi handle before it is cleaned up.
    CancelAll();
    if (multi_) lib_->multi_cleanup(static_cast<CURLM*>(multi_));
}

void CurlHttpBackend::Start(uint64_t id, const HttpRequest& request) {
    CURL* easy = multi_ ? lib_->easy_init() : nullptr;
    if (!easy) {
        failedAtStart_.push_back({id, HttpResponse{0, "", "the network library could not start", false}});
        return;
    }
    auto t = std::make_unique<Transfer>();
    t->id = id;
    t->maxBytes = request.maxBodyBytes;
    lib_->easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    lib_->easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    lib_->easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    lib_->easy_setopt(easy, CURLOPT_TIMEOUT_MS, TimeoutMs(request.timeoutSeconds));
    lib_->easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnBody);
    // The pointer stays good after the move into transfers_, which passes on ownership without
    // moving the Transfer itself.
    lib_->easy_setopt(easy, CURLOPT_WRITEDATA, t.get());
    lib_->easy_setopt(easy, CURLOPT_USERAGENT, "mirrowen");
    if (request.isPost) {
        // The size first, so that the copy takes every byte, zeros included.
        lib_->easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                          static_cast<curl_off_t>(request.postBody.size()));
        lib_->easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, request.postBody.data());
    }
    if (lib_->multi_add_handle(static_cast<CURLM*>(multi_), easy) != CURLM_OK) {
        lib_->easy_cleanup(easy);
        failedAtStart_.push_back({id, HttpResponse{0, "", "the request could not start", false}});
        return;
    }
    transfers_[easy] = std::move(t);
}

void CurlHttpBackend::Poll(std::vector<std::pair<uint64_t, HttpResponse>>& finished) {
    for (auto& f : failedAtStart_) finished.push_back(std::move(f));
    failedAtStart_.clear();
    if (!multi_ || transfers_.empty()) return;
    auto* multi = static_cast<CURLM*>(multi_);
    int running = 0;
    lib_->multi_perform(multi, &running);
    int left = 0;
    while (CURLMsg* msg = lib_->multi_info_read(multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        CURL* easy = msg->easy_handle;
        // Copied now, since removing the handle below invalidates msg.
        const CURLcode code = msg->data.result;
        auto it = transfers_.find(easy);
        if (it != transfers_.end()) {
            // Finish reads the status from the easy handle, so it has to run before the cleanup.
            finished.push_back({it->second->id, Finish(*lib_, easy, code, *it->second)});
            transfers_.erase(it);
        }
        lib_->multi_remove_handle(multi, easy);
        lib_->easy_cleanup(easy);
    }
}

void CurlHttpBackend::CancelAll() {
    failedAtStart_.clear();
    for (auto& [easy, t] : transfers_) {
        lib_->multi_remove_handle(static_cast<CURLM*>(multi_), static_cast<CURL*>(easy));
        lib_->easy_cleanup(static_cast<CURL*>(easy));
    }
    transfers_.clear();
}

}  // namespace eng
