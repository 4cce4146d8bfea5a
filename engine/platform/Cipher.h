#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace eng {

// DES in CBC mode with PKCS#7 padding, and standard Base64 with "=" padding.
class Cipher {
public:
    using Bytes = std::vector<std::uint8_t>;
    using Block = std::array<std::uint8_t, 8>;

    // Always adds 1 to 8 bytes of padding, so the result is 8 to 8 × n bytes long.
    static Bytes DesCbcEncrypt(const Block& key, const Block& iv, const Bytes& plain);
    // Nothing when the length is not a positive multiple of 8 or the padding is not valid.
    static std::optional<Bytes> DesCbcDecrypt(const Block& key, const Block& iv, const Bytes& cipher);

    static std::string Base64Encode(const Bytes& bytes);
    // Whitespace is skipped; any other character outside the alphabet, or missing or misplaced
    // padding, gives nothing.
    static std::optional<Bytes> Base64Decode(const std::string& text);
};

}  // namespace eng
