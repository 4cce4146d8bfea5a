#pragma once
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
