/*
 * Hashes a whole string in one go with nettle and returns the digest as lower-case hex.
 */
#include "Digest.h"

#include <nettle/sha1.h>
#include <nettle/sha2.h>

#include <algorithm>
#include <cstdint>

namespace lbserver {

namespace {

std::string Hex(const uint8_t* data, size_t size) {
    static const char* const DIGITS = "0123456789abcdef";
    std::string hex;
    for (size_t i = 0; i < size; ++i) {
        // High half first: byte 0x0A gives "0a", so leading zeros stay and the length is twice
        // size.
        hex += DIGITS[data[i] >> 4];
        hex += DIGITS[data[i] & 15];
    }
    return hex;
}

const uint8_t* Bytes(const std::string& text) {
    return reinterpret_cast<const uint8_t*>(text.data());
}

}  // namespace

std::string Sha1Hex(const std::string& text) {
    sha1_ctx ctx;
    sha1_init(&ctx);
    sha1_update(&ctx, text.size(), Bytes(text));
    uint8_t digest[SHA1_DIGEST_SIZE];
    sha1_digest(&ctx, sizeof digest, digest);
    return Hex(digest, sizeof digest);
}

std::string Sha256Hex(const std::string& text, size_t bytes) {
    sha256_ctx ctx;
    sha256_init(&ctx);
    sha256_update(&ctx, text.size(), Bytes(text));
    uint8_t digest[SHA256_DIGEST_SIZE];
    sha256_digest(&ctx, sizeof digest, digest);
    // The hash is 32 bytes long; min stops a larger count from reading past it, and 8 gives 16 hex
    // digits.
    return Hex(digest, std::min(bytes, sizeof digest));
}

}  // namespace lbserver
