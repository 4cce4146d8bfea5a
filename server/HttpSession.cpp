#include "HttpSession.h"

#include <boost/asio/dispatch.hpp>

#include "Replies.h"

namespace lbserver {

namespace beast = boost::beast;
namespace http = beast::http;

HttpSession::HttpSession(boost::asio::ip::tcp::socket socket, std::string client, SessionHost& host,
                         const Limits& limits)
    : stream_(std::move(socket)), client_(std::move(client)), host_(host), limits_(limits) {}

HttpSession::~HttpSession() {
    host_.Ended(client_, answered_);
}

void HttpSession::Start() {
    boost::asio::dispatch(stream_.get_executor(), [self = shared_from_this()] { self->ReadRequest(); });
}

void HttpSession::ReadRequest() {
    parser_.emplace();
    parser_->header_limit(limits_.headerBytes);
    // The header is read under the largest limit of any path, the body under its own path's.
    parser_->body_limit(limits_.largestBodyBytes);
    // One expiry for the whole read: it does not restart with each byte that comes.
    stream_.expires_after(limits_.deadline);
    http::async_read_header(
        stream_, buffer_, *parser_,
        [self = shared_from_this()](beast::error_code ec, size_t) { self->OnHeader(ec); });
}

void HttpSession::OnHeader(beast::error_code ec) {
    if (ReadFailed(ec)) return;
    auto target = parser_->get().target();
    uint64_t limit = host_.BodyLimit(std::string_view(target.data(), target.size()));
    if (parser_->content_length().value_or(0) > limit) {
        HttpAnswer answer{
            413, ErrorReply(413, "the body is larger than " + std::to_string(limit) + " bytes"), {}};
        return Write(std::move(answer), false, parser_->get().version());
    }
    parser_->body_limit(limit);
    http::async_read(stream_, buffer_, *parser_,
                     [self = shared_from_this()](beast::error_code ec, size_t) { self->OnRead(ec); });
}

bool HttpSession::ReadFailed(beast::error_code ec) {
    if (ec == http::error::end_of_stream || ec == beast::error::timeout || ec == boost::asio::error::eof ||
        ec == boost::asio::error::connection_reset || ec == boost::asio::error::operation_aborted) {
        Close();
        return true;
    }
    if (ec == http::error::body_limit) {
        Write({413, ErrorReply(413, "the body is too large"), {}}, false, 11);
        return true;
    }
    if (ec) {
        // What cannot be read as a request gets a reason and the end of the connection.
        HttpAnswer answer{400, ErrorReply(400, "bad request"), {}};
        Write(std::move(answer), false, 11);
        return true;
    }
    return false;
}

void HttpSession::OnRead(beast::error_code ec) {
    if (ReadFailed(ec)) return;
    http::request<http::string_body> request = parser_->release();
    HttpExchange exchange{client_, std::string(request.method_string()), std::string(request.target()),
                          std::move(request.body())};
    bool keepAlive = request.keep_alive() && answered_ + 1 < limits_.requestsPerConnection;
    unsigned version = request.version();
    // The reply may come from a worker's thread: it is written from this session's loop.
    host_.Answer(std::move(exchange), [self = shared_from_this(), keepAlive, version](HttpAnswer answer) {
        boost::asio::dispatch(self->stream_.get_executor(),
                              [self, keepAlive, version, answer = std::move(answer)]() mutable {
                                  self->Write(std::move(answer), keepAlive, version);
                              });
    });
}

void HttpSession::Write(HttpAnswer answer, bool keepAlive, unsigned version) {
    response_ = {};
    response_.version(version);
    response_.result(static_cast<unsigned>(answer.status));
    response_.set(http::field::content_type, "application/json");
    // A header the answer names replaces the one above.
    for (const auto& [name, value] : answer.headers) response_.set(name, value);
    response_.body() = std::move(answer.body);
    response_.keep_alive(keepAlive);
    response_.prepare_payload();
    ++answered_;
    // A client that does not take its reply is let go after the same deadline.
    stream_.expires_after(limits_.deadline);
    http::async_write(stream_, response_,
                      [self = shared_from_this(), keepAlive](beast::error_code ec, size_t) {
                          self->OnWrite(ec, keepAlive);
                      });
}

void HttpSession::OnWrite(beast::error_code ec, bool keepAlive) {
    if (ec || !keepAlive) return Close();
    ReadRequest();
}

void HttpSession::Close() {
    beast::error_code ignored;
    stream_.socket().shutdown(boost::asio::ip::tcp::socket::shutdown_send, ignored);
    stream_.close();
}

}  // namespace lbserver
