#pragma once
#include "engine/net/HttpBackend.h"

namespace eng {

// The web build's requests: the browser's fetch, without cookies or redirects, each with its
// time limit (an abort when it runs out) and a cap on the body read. Replies wait in the page
// until Poll takes them, so callbacks still run inside a frame on the main thread.
class WebHttpBackend : public HttpBackend {
public:
    void Start(uint64_t id, const HttpRequest& request) override;
    void Poll(std::vector<std::pair<uint64_t, HttpResponse>>& finished) override;
    void CancelAll() override;
};

}  // namespace eng
