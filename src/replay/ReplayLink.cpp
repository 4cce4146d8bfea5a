/*
 * Carries a replay file's bytes to and from text that can stand in a link. Fragment and Decode
 * mirror each other: one strips the padding and swaps two characters, the other checks the text,
 * swaps them back and restores the padding. Decode writes to bytes only on success and to error
 * only on failure.
 */
#include "replay/ReplayLink.h"

#include <algorithm>

#include "engine/platform/Cipher.h"

namespace {

bool IsUrlAlphabet(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

// The encoded part: after "replay=" wherever the fragment starts, up to the next parameter.
std::string_view EncodedPart(std::string_view text) {
    const size_t key = text.find(ReplayLink::KEY);
    if (key != std::string_view::npos) text = text.substr(key + ReplayLink::KEY.size());
    // Without a '&' find gives npos and min takes the whole rest: replay=QUJD&x=1 and replay=QUJD
    // both give QUJD.
    return text.substr(0, std::min(text.find('&'), text.size()));
}

}  // namespace

std::string ReplayLink::Fragment(std::string_view bytes) {
    std::string text = eng::Cipher::Base64Encode(eng::Cipher::Bytes(bytes.begin(), bytes.end()));
    while (!text.empty() && text.back() == '=') text.pop_back();
    std::replace(text.begin(), text.end(), '+', '-');
    std::replace(text.begin(), text.end(), '/', '_');
    return std::string(KEY) + text;
}

bool ReplayLink::Fits(std::string_view bytes) {
    // "#", the key, and four characters for every three bytes (no padding).
    return 1 + KEY.size() + (bytes.size() * 4 + 2) / 3 <= MAX_LINK_CHARS;
}

bool ReplayLink::Decode(std::string_view text, std::size_t maxBytes, std::string& bytes, std::string& error) {
    const std::string_view encoded = EncodedPart(text);
    if (encoded.empty()) {
        error = "the link holds no replay";
        return false;
    }
    // Four characters for every three bytes; a longer text cannot be a replay we read.
    if (encoded.size() > (maxBytes * 4 + 2) / 3) {
        error = "the replay in the link is larger than a replay can be";
        return false;
    }
    // One character left over after groups of four holds 6 bits, less than a byte, so no encoding
    // has that length.
    if (!std::all_of(encoded.begin(), encoded.end(), IsUrlAlphabet) || encoded.size() % 4 == 1) {
        error = "the replay in the link is damaged (not base64url)";
        return false;
    }
    std::string standard(encoded);
    std::replace(standard.begin(), standard.end(), '-', '+');
    std::replace(standard.begin(), standard.end(), '_', '/');
    // Pads to a multiple of four: 6 characters get two '=', 7 get one, and 8 get none through the
    // outer % 4.
    standard.append((4 - standard.size() % 4) % 4, '=');
    const auto decoded = eng::Cipher::Base64Decode(standard);
    if (!decoded || decoded->size() > maxBytes) {
        error = "the replay in the link is damaged (not base64url)";
        return false;
    }
    bytes.assign(decoded->begin(), decoded->end());
    return true;
}
