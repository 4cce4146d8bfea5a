/*
 * Host and port of one Redis server, by default a local one.
 */
#pragma once
#include <string>

namespace lbserver {

struct RedisAddress {
    std::string host = "127.0.0.1";
    int port = 6379;
};

}  // namespace lbserver
