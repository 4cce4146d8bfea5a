#pragma once
#include <chrono>
#include <map>
#include <string>

struct HttpReply {
    int status = 0;                              // 0: no answer
    std::map<std::string, std::string> headers;  // names in lower case
    std::string body;
};

// One plain GET over a fresh connection to 127.0.0.1:port, sent exactly as `target` is written
// (nothing is encoded for the caller). `source` picks the client address (any 127.x.y.z).
HttpReply HttpGet(int port, const std::string& target, const std::string& source = "127.0.0.1");

// One POST of `body` over a fresh connection, like HttpGet, waiting up to `wait` for the reply.
HttpReply HttpPost(int port, const std::string& target, const std::string& body,
                   const std::string& source = "127.0.0.1",
                   std::chrono::seconds wait = std::chrono::seconds(5));

// One client connection kept open between calls, for tests of slow and many connections.
class HttpConnection {
public:
    HttpConnection(int port, const std::string& source = "127.0.0.1");
    ~HttpConnection();
    HttpConnection(const HttpConnection&) = delete;
    HttpConnection& operator=(const HttpConnection&) = delete;

    bool connected() const { return fd_ >= 0; }
    // False once the server has closed the connection (or it never opened).
    bool Send(const std::string& bytes);
    // One whole reply (headers and Content-Length body); status 0 when none came within the
    // socket's five-second time-out or the connection closed.
    HttpReply Read();
    // True when the server closes the connection within `wait` (what it sends is skipped).
    bool ClosedWithin(std::chrono::milliseconds wait);

private:
    int fd_ = -1;
    std::string pending_;
};

// "GET target HTTP/1.1" with a Host header, keeping the connection open.
std::string KeepAliveRequest(const std::string& target);
