/*
 * Checks that Url::EscapeQueryValue keeps letters, digits and - . _ ~ and turns the other bytes
 * tested into a percent sign with two uppercase hex digits.
 */
#include <gtest/gtest.h>

#include "engine/net/Url.h"

TEST(Url, QueryValuesKeepOnlyUnreservedCharactersAsTheyStand) {
    struct Case {
        std::string in, out;
    };
    // Escaping works on bytes, so the two UTF-8 bytes of ë give two escapes. The explicit length 5
    // keeps the text after the nul byte.
    for (const Case& c : std::initializer_list<Case>{
             {"Player123", "Player123"},
             {"a-b.c_d~e", "a-b.c_d~e"},
             {"Tom & Jerry", "Tom%20%26%20Jerry"},
             {"a=b+c?d#e/f%", "a%3Db%2Bc%3Fd%23e%2Ff%25"},
             {"Zoë", "Zo%C3%AB"},
             {std::string("nul\0x", 5), "nul%00x"},
             {"", ""},
         })
        EXPECT_EQ(eng::Url::EscapeQueryValue(c.in), c.out) << c.in;
}
