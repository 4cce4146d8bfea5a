#pragma once
#include <cstddef>
#include <string>

namespace eng {

// One request as the game asks for it: a GET, or with isPost a POST of `postBody`.
struct HttpRequest {
    std::string url;
    // Whole request, connection included; the request fails when it runs out.
    double timeoutSeconds = 10;
    // Larger bodies fail the request instead of being kept.
    size_t maxBodyBytes = 1 << 20;
    bool isPost = false;
    std::string postBody{};  // sent as it is, without a content type (a plain request to the browser)
};

// What came back. `error` is empty only when a reply was received whole; a reply with an
// error status also counts as received (status tells).
struct HttpResponse {
    long status = 0;
    std::string body;
    std::string error;
    bool timedOut = false;
    bool Succeeded() const { return error.empty() && status >= 200 && status < 300; }
};

}  // namespace eng
