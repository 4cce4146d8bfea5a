#pragma once
#include <map>
#include <memory>

#include "engine/net/HttpBackend.h"

namespace eng {

struct CurlLibrary;

// Requests over libcurl's multi interface: Poll runs the transfers as far as they go
// without waiting and collects the finished ones. Only http and https URLs are followed,
// no redirects.
class CurlHttpBackend : public HttpBackend {
public:
    CurlHttpBackend();
    ~CurlHttpBackend() override;
    void Start(uint64_t id, const HttpRequest& request) override;
    void Poll(std::vector<std::pair<uint64_t, HttpResponse>>& finished) override;
    void CancelAll() override;

    struct Transfer;

private:
    const CurlLibrary* lib_ = nullptr;
    void* multi_ = nullptr;
    std::map<void*, std::unique_ptr<Transfer>> transfers_;
    // Requests that could not even start, reported at the next Poll.
    std::vector<std::pair<uint64_t, HttpResponse>> failedAtStart_;
};

}  // namespace eng
