#include "HttpProbe.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <sstream>

namespace {

constexpr size_t MAX_REPLY_BYTES = 4 << 20;
constexpr int POLL_STEP_MS = 50;

sockaddr_in Loopback(const std::string& address, int port) {
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    inet_pton(AF_INET, address.c_str(), &addr.sin_addr);
    return addr;
}

constexpr int SOCKET_SECONDS = 5;

// A socket from `source` connected to the server on loopback, with send and receive limits of
// `seconds`; -1 when it cannot be made.
int ConnectFrom(int port, const std::string& source, int seconds = SOCKET_SECONDS) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    // These limits apply to each blocking call, not to a whole exchange, and a value of 0 would
    // mean waiting without end.
    timeval timeout{seconds, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    // Binding before connecting fixes the client address the server sees; port 0 leaves the port
    // to the system.
    sockaddr_in from = Loopback(source, 0);
    sockaddr_in to = Loopback("127.0.0.1", port);
    if (bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0 ||
        connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

HttpReply Parse(const std::string& raw) {
    HttpReply reply;
    size_t headEnd = raw.find("\r\n\r\n");
    if (headEnd == std::string::npos) return reply;
    std::istringstream head(raw.substr(0, headEnd));
    std::string line;
    std::getline(head, line);
    // In "HTTP/1.1 200 OK" the code starts at offset 9; a first line too short to hold it leaves
    // the status 0.
    if (line.size() > 12) reply.status = std::atoi(line.c_str() + 9);
    while (std::getline(head, line)) {
        size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        std::string name = line.substr(0, colon);
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        // getline stops at the line feed, so the carriage return is still on the value and is
        // trimmed below. A repeated header keeps its last value.
        std::string value = line.substr(colon + 1);
        while (!value.empty() && (value.front() == ' ')) value.erase(0, 1);
        while (!value.empty() && (value.back() == '\r' || value.back() == ' ')) value.pop_back();
        reply.headers[name] = value;
    }
    reply.body = raw.substr(headEnd + 4);
    return reply;
}

}  // namespace

HttpConnection::HttpConnection(int port, const std::string& source) {
    fd_ = ConnectFrom(port, source);
}

HttpConnection::~HttpConnection() {
    if (fd_ >= 0) close(fd_);
}

bool HttpConnection::Send(const std::string& bytes) {
    // MSG_NOSIGNAL turns a write to a closed connection into an error, where SIGPIPE would end the
    // test program. A partial send counts as a failure.
    return fd_ >= 0 &&
           send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
}

HttpReply HttpConnection::Read() {
    char buffer[8192];
    for (;;) {
        size_t headEnd = pending_.find("\r\n\r\n");
        if (headEnd != std::string::npos) {
            HttpReply head = Parse(pending_.substr(0, headEnd + 4));
            // A missing Content-Length reads as 0, so the reply ends with its headers. With the
            // blank line found at 60 and a length of 10, the reply is whole at 60 + 4 + 10 = 74
            // bytes, and whatever follows stays in pending_ for the next Read.
            size_t length = static_cast<size_t>(std::atol(head.headers["content-length"].c_str()));
            if (pending_.size() >= headEnd + 4 + length) {
                HttpReply reply = Parse(pending_.substr(0, headEnd + 4 + length));
                pending_.erase(0, headEnd + 4 + length);
                return reply;
            }
        }
        ssize_t n = fd_ < 0 ? -1 : recv(fd_, buffer, sizeof buffer, 0);
        if (n <= 0 || pending_.size() > MAX_REPLY_BYTES) return {};
        pending_.append(buffer, static_cast<size_t>(n));
    }
}

bool HttpConnection::ClosedWithin(std::chrono::milliseconds wait) {
    if (fd_ < 0) return true;
    auto end = std::chrono::steady_clock::now() + wait;
    char buffer[4096];
    do {
        pollfd p{fd_, POLLIN, 0};
        if (poll(&p, 1, POLL_STEP_MS) <= 0) continue;
        ssize_t n = recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT);
        // 0 is an orderly close, and an error such as a reset counts as closed too; EAGAIN only
        // means there is nothing to read yet.
        if (n == 0 || (n < 0 && errno != EAGAIN)) return true;
    } while (std::chrono::steady_clock::now() < end);
    return false;
}

std::string KeepAliveRequest(const std::string& target) {
    return "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
}

namespace {

// End of stream marks the end of the reply, so the request must carry Connection: close; otherwise
// recv could sit until its time-out. What arrived before a time-out is still parsed.
HttpReply Exchange(int port, const std::string& request, const std::string& source, int seconds) {
    int fd = ConnectFrom(port, source, seconds);
    if (fd < 0) return {};
    send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    std::string raw;
    char buffer[8192];
    for (;;) {
        ssize_t n = recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0 || raw.size() > MAX_REPLY_BYTES) break;
        raw.append(buffer, static_cast<size_t>(n));
    }
    close(fd);
    return Parse(raw);
}

}  // namespace

HttpReply HttpGet(int port, const std::string& target, const std::string& source) {
    return Exchange(port, "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n",
                    source, SOCKET_SECONDS);
}

HttpReply HttpPost(int port, const std::string& target, const std::string& body, const std::string& source,
                   std::chrono::seconds wait) {
    return Exchange(port,
                    "POST " + target +
                        " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\nContent-Length: " +
                        std::to_string(body.size()) + "\r\n\r\n" + body,
                    source, static_cast<int>(wait.count()));
}
