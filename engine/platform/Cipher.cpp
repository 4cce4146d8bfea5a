/*
 * Encrypts and decrypts byte vectors with DES-CBC and converts bytes to and from Base64, through
 * Nettle. Encryption pads to whole blocks first; decryption checks that padding and strips it.
 * Each call sets up its own context, so nothing carries over between calls.
 */
#include "engine/platform/Cipher.h"

#include <nettle/base64.h>
#include <nettle/cbc.h>
#include <nettle/des.h>

namespace eng {

namespace {

des_ctx MakeContext(const Cipher::Block& key) {
    des_ctx ctx;
    // A weak key still gets a full schedule; the return value only flags it.
    des_set_key(&ctx, key.data());
    return ctx;
}

}  // namespace

Cipher::Bytes Cipher::DesCbcEncrypt(const Block& key, const Block& iv, const Bytes& plain) {
    // 5 bytes get three bytes of value 3; 8 bytes get a further block of eight 8s. The last byte
    // therefore always tells how much to strip.
    const size_t pad = DES_BLOCK_SIZE - plain.size() % DES_BLOCK_SIZE;
    Bytes padded(plain);
    padded.insert(padded.end(), pad, static_cast<std::uint8_t>(pad));
    Bytes out(padded.size());
    des_ctx ctx = MakeContext(key);
    // Nettle overwrites the chaining block as it goes, so it gets a copy of iv.
    Block chain = iv;
    cbc_encrypt(&ctx, reinterpret_cast<nettle_cipher_func*>(des_encrypt), DES_BLOCK_SIZE, chain.data(),
                padded.size(), out.data(), padded.data());
    return out;
}

std::optional<Cipher::Bytes> Cipher::DesCbcDecrypt(const Block& key, const Block& iv, const Bytes& cipher) {
    if (cipher.empty() || cipher.size() % DES_BLOCK_SIZE != 0) return std::nullopt;
    Bytes out(cipher.size());
    des_ctx ctx = MakeContext(key);
    Block chain = iv;
    cbc_decrypt(&ctx, reinterpret_cast<nettle_cipher_func*>(des_decrypt), DES_BLOCK_SIZE, chain.data(),
                cipher.size(), out.data(), cipher.data());
    // There is a last byte to read because empty input was refused above.
    const size_t pad = out.back();
    if (pad < 1 || pad > DES_BLOCK_SIZE) return std::nullopt;
    for (size_t i = out.size() - pad; i < out.size(); ++i)
        if (out[i] != pad) return std::nullopt;
    out.resize(out.size() - pad);
    return out;
}

std::string Cipher::Base64Encode(const Bytes& bytes) {
    std::string text(BASE64_ENCODE_RAW_LENGTH(bytes.size()), '\0');
    base64_encode_raw(text.data(), bytes.size(), bytes.data());
    return text;
}

std::optional<Cipher::Bytes> Cipher::Base64Decode(const std::string& text) {
    base64_decode_ctx ctx;
    base64_decode_init(&ctx);
    // An upper bound: the update call stores the number of bytes really decoded in length, and the
    // buffer is cut to that.
    Bytes out(BASE64_DECODE_LENGTH(text.size()));
    size_t length = out.size();
    if (!base64_decode_update(&ctx, &length, out.data(), text.size(), text.data())) return std::nullopt;
    // Fails when the text stops partway through a group or its padding.
    if (!base64_decode_final(&ctx)) return std::nullopt;
    out.resize(length);
    return out;
}

}  // namespace eng
