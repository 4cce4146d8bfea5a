#include <gtest/gtest.h>

#include <string>

#include "engine/platform/Cipher.h"

using eng::Cipher;

namespace {

Cipher::Bytes B(const std::string& s) {
    return Cipher::Bytes(s.begin(), s.end());
}

const Cipher::Block kKey = {'M', 'w', '7', 'k', 'a', '1', 'b', '2'};
const Cipher::Block kZero = {};

}  // namespace

TEST(CipherTest, DesMatchesThePublishedKnownAnswer) {
    // Key 133457799BBCDFF1 turns 0123456789ABCDEF into 85E813540F0AB405; with a zero IV the
    // first CBC block is that single-block result.
    const Cipher::Block key = {0x13, 0x34, 0x57, 0x79, 0x9B, 0xBC, 0xDF, 0xF1};
    const Cipher::Bytes plain = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};
    Cipher::Bytes out = Cipher::DesCbcEncrypt(key, kZero, plain);
    ASSERT_EQ(out.size(), 16u);  // a whole block of padding follows
    EXPECT_EQ(Cipher::Bytes(out.begin(), out.begin() + 8),
              (Cipher::Bytes{0x85, 0xE8, 0x13, 0x54, 0x0F, 0x0A, 0xB4, 0x05}));
}

TEST(CipherTest, EncryptThenDecryptGivesTheInputForEveryPaddingLength) {
    for (size_t n = 0; n <= 17; ++n) {
        // Appended rather than written by index: GCC 12 at -O3 warns falsely about the latter.
        Cipher::Bytes plain;
        for (size_t i = 0; i < n; ++i) plain.push_back(static_cast<std::uint8_t>(i * 37 + 5));
        Cipher::Bytes cipher = Cipher::DesCbcEncrypt(kKey, kKey, plain);
        EXPECT_EQ(cipher.size(), (n / 8 + 1) * 8) << n;
        auto back = Cipher::DesCbcDecrypt(kKey, kKey, cipher);
        ASSERT_TRUE(back.has_value()) << n;
        EXPECT_EQ(*back, plain) << n;
    }
}

TEST(CipherTest, TheIvChainsIntoTheFirstBlock) {
    const Cipher::Bytes plain = B("same text, other iv");
    EXPECT_NE(Cipher::DesCbcEncrypt(kKey, kKey, plain), Cipher::DesCbcEncrypt(kKey, kZero, plain));
    auto wrongIv = Cipher::DesCbcDecrypt(kKey, kZero, Cipher::DesCbcEncrypt(kKey, kKey, plain));
    ASSERT_TRUE(wrongIv.has_value());  // only the first block differs, the padding is intact
    EXPECT_NE(*wrongIv, plain);
    EXPECT_EQ(Cipher::Bytes(wrongIv->begin() + 8, wrongIv->end()),
              Cipher::Bytes(plain.begin() + 8, plain.end()));
}

TEST(CipherTest, DecryptRejectsBadLengthsAndBadPadding) {
    // The first block of the encryption of one whole block decrypts back to that block alone,
    // so its last bytes play the role of the padding.
    auto single = [](const std::string& block) {
        Cipher::Bytes c = Cipher::DesCbcEncrypt(kKey, kKey, B(block));
        return Cipher::Bytes(c.begin(), c.begin() + 8);
    };
    struct Case {
        const char* name;
        Cipher::Bytes cipher;
        std::optional<std::string> plain;
    };
    const Case cases[] = {
        {"empty", {}, std::nullopt},
        {"not whole blocks", Cipher::Bytes(12, 0x41), std::nullopt},
        {"padding byte 0", single(std::string("ABCDEFG") + '\0'), std::nullopt},
        {"padding byte 9", single("ABCDEFG\x09"), std::nullopt},
        {"padding bytes differ", single("ABCDEF\x02\x03"), std::nullopt},
        {"one byte of padding", single("ABCDEFG\x01"), "ABCDEFG"},
        {"a whole block of padding", single(std::string(8, '\x08')), ""},
    };
    for (const Case& c : cases) {
        auto out = Cipher::DesCbcDecrypt(kKey, kKey, c.cipher);
        ASSERT_EQ(out.has_value(), c.plain.has_value()) << c.name;
        if (out) {
            EXPECT_EQ(*out, B(*c.plain)) << c.name;
        }
    }
}

TEST(CipherTest, Base64FollowsTheStandardVectors) {
    const std::pair<const char*, const char*> vectors[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (auto [plain, text] : vectors) {
        EXPECT_EQ(Cipher::Base64Encode(B(plain)), text);
        auto back = Cipher::Base64Decode(text);
        ASSERT_TRUE(back.has_value()) << text;
        EXPECT_EQ(*back, B(plain)) << text;
    }
    // Bytes above 0x7F use the last two letters of the alphabet.
    EXPECT_EQ(Cipher::Base64Encode({0xFB, 0xFF, 0xBF}), "+/+/");
}

TEST(CipherTest, Base64DecodeRejectsTextOutsideTheFormat) {
    const char* bad[] = {"Zg", "Zg=", "Zg===", "Zm9v!", "Zg==Zg==", "=Zg=", "Zm9v-_"};
    for (const char* text : bad) EXPECT_FALSE(Cipher::Base64Decode(text).has_value()) << text;
    auto wrapped = Cipher::Base64Decode("Zm9v\nYmFy\r\n");
    ASSERT_TRUE(wrapped.has_value());
    EXPECT_EQ(*wrapped, B("foobar"));
}
