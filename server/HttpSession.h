#pragma once
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace lbserver {

// One whole request as the server sees it.
struct HttpExchange {
    std::string client;  // the peer's address
    std::string method;
    std::string target;  // path and query as sent
    std::string body;
};

struct HttpAnswer {
    int status = 200;
    std::string body;  // JSON (the metrics: text)
    std::vector<std::pair<std::string, std::string>> headers;
};

// What a session asks of the server it belongs to.
class SessionHost {
public:
    using Reply = std::function<void(HttpAnswer)>;

    virtual ~SessionHost() = default;
    // Answers one whole request by calling `reply` once, from any thread, at once or later (a
    // request that waits for a worker holds no thread meanwhile). May wait for the store.
    virtual void Answer(HttpExchange exchange, Reply reply) = 0;
    // The largest body a request for `target` may carry.
    virtual uint64_t BodyLimit(std::string_view target) const = 0;
    // The connection has closed, having answered `answered` requests.
    virtual void Ended(const std::string& client, int answered) = 0;
};

// One client connection. A request must arrive whole, header and body, within the deadline
// counted from the accept or from the end of the previous reply; until then it costs a socket
// and a small buffer, never a thread (reads and writes wait in the event loop). A whole request
// is answered on the thread that read it; the connection is kept for the next unless the client
// or a limit ends it.
class HttpSession : public std::enable_shared_from_this<HttpSession> {
public:
    struct Limits {
        std::chrono::milliseconds deadline;
        int requestsPerConnection;
        uint32_t headerBytes;
        uint64_t largestBodyBytes;  // of any path; each path's own comes from its host
    };

    HttpSession(boost::asio::ip::tcp::socket socket, std::string client, SessionHost& host,
                const Limits& limits);
    ~HttpSession();

    void Start();

private:
    void ReadRequest();
    void OnHeader(boost::beast::error_code ec);
    void OnRead(boost::beast::error_code ec);
    bool ReadFailed(boost::beast::error_code ec);
    void Write(HttpAnswer answer, bool keepAlive, unsigned version);
    void OnWrite(boost::beast::error_code ec, bool keepAlive);
    void Close();

    boost::beast::tcp_stream stream_;
    boost::beast::flat_buffer buffer_;
    std::optional<boost::beast::http::request_parser<boost::beast::http::string_body>> parser_;
    boost::beast::http::response<boost::beast::http::string_body> response_;
    std::string client_;
    SessionHost& host_;
    Limits limits_;
    int answered_ = 0;
};

}  // namespace lbserver
