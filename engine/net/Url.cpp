/*
 * Escapes a string byte by byte for use as a query value.
 */
#include "engine/net/Url.h"

namespace eng {

std::string Url::EscapeQueryValue(const std::string& value) {
    static const char* const HEX = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size() * 3);
    // Unsigned, or bytes above 127 could give a negative index into HEX.
    for (unsigned char c : value) {
        const bool alnum = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (alnum || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            // A space (0x20) becomes %20; the two bytes C3 A9 become %C3%A9.
            out += '%';
            out += HEX[c >> 4];
            out += HEX[c & 15];
        }
    }
    return out;
}

}  // namespace eng
