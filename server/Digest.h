#pragma once
#include <cstddef>
#include <string>

namespace lbserver {

// Lower-case hex of the SHA-1 of `text` (the name Redis gives a script).
std::string Sha1Hex(const std::string& text);

// Lower-case hex of the first `bytes` bytes of the SHA-256 of `text`.
std::string Sha256Hex(const std::string& text, size_t bytes);

}  // namespace lbserver
