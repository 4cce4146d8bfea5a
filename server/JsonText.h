#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace lbserver {

// Pieces of JSON appended to one buffer, byte for byte as the JSON library dumps the same values
// compactly (UTF-8 kept as it is, invalid UTF-8 replaced), so replies are written straight out
// instead of built as a tree first.

// A string in quotes, escaped.
void AppendJsonString(std::string& out, std::string_view text);
void AppendJsonInt(std::string& out, int64_t value);
void AppendJsonBool(std::string& out, bool value);

}  // namespace lbserver
