#include "JsonText.h"

#include <algorithm>
#include <charconv>
#include <nlohmann/json.hpp>

namespace lbserver {

namespace {

// Printable ASCII other than the two characters JSON escapes: written as it is.
bool Plain(unsigned char c) {
    return c >= 0x20 && c < 0x7F && c != '"' && c != '\\';
}

}  // namespace

void AppendJsonString(std::string& out, std::string_view text) {
    if (std::all_of(text.begin(), text.end(), [](char c) { return Plain(static_cast<unsigned char>(c)); })) {
        out += '"';
        out += text;
        out += '"';
        return;
    }
    // Escapes, non-ASCII and broken UTF-8 are rare in names: the library writes those exactly.
    out += nlohmann::json(std::string(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void AppendJsonInt(std::string& out, int64_t value) {
    char digits[24];
    auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

void AppendJsonBool(std::string& out, bool value) {
    out += value ? "true" : "false";
}

}  // namespace lbserver
