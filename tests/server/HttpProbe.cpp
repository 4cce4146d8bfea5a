/*
 * Performs one blocking HTTP exchange over a raw socket and splits the bytes received into status,
 * headers and body. HttpGet reads until the stream ends, then hands everything to Parse. A failed
 * bind or connect, or a reply without a complete head, yields a default HttpReply with status 0.
 */
#include "HttpProbe.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <sstream>

namespace {

constexpr size_t MAX_REPLY_BYTES = 4 << 20;

sockaddr_in Loopback(const std::string& address, int port) {
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    inet_pton(AF_INET, address.c_str(), &addr.sin_addr);
    return addr;
}

HttpReply Parse(const std::string& raw) {
    HttpReply reply;
    size_t headEnd = raw.find("\r\n\r\n");
    if (headEnd == std::string::npos) return reply;
    std::istringstream head(raw.substr(0, headEnd));
    std::string line;
    std::getline(head, line);
    // The code starts at offset 9, just past "HTTP/1.1 ". getline leaves the '\r' on, so "HTTP/1.1
    // 200\r" has 13 characters and passes the length test.
    if (line.size() > 12) reply.status = std::atoi(line.c_str() + 9);
    while (std::getline(head, line)) {
        size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        std::string name = line.substr(0, colon);
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        std::string value = line.substr(colon + 1);
        while (!value.empty() && (value.front() == ' ')) value.erase(0, 1);
        while (!value.empty() && (value.back() == '\r' || value.back() == ' ')) value.pop_back();
        // A repeated header keeps only its last value.
        reply.headers[name] = value;
    }
    reply.body = raw.substr(headEnd + 4);
    return reply;
}

}  // namespace

HttpReply HttpGet(int port, const std::string& target, const std::string& source) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    timeval timeout{5, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    // Port 0 lets the kernel pick the client port, so only the source address is fixed.
    sockaddr_in from = Loopback(source, 0);
    sockaddr_in to = Loopback("127.0.0.1", port);
    if (bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0 ||
        connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
        close(fd);
        return {};
    }
    std::string request = "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
    // MSG_NOSIGNAL turns a write to a closed peer into an error instead of a SIGPIPE that would
    // end the test process.
    send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    std::string raw;
    char buffer[8192];
    for (;;) {
        ssize_t n = recv(fd, buffer, sizeof buffer, 0);
        // End of stream, an error and the five-second receive timeout all end the loop, and
        // whatever arrived by then is still parsed.
        if (n <= 0 || raw.size() > MAX_REPLY_BYTES) break;
        raw.append(buffer, static_cast<size_t>(n));
    }
    close(fd);
    return Parse(raw);
}
