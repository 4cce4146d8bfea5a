/*
 * Checks the text form of a replay in a link: bytes become "replay=" and unpadded base64url, and
 * Decode takes them back from a whole link, a fragment or the bare code. Only encoding and size
 * limits are tested, so the bytes need not be a real replay.
 */
#include <gtest/gtest.h>

#include "replay/ReplayLink.h"

namespace {

constexpr size_t MAX = 1024;

std::string Decoded(const std::string& text) {
    std::string bytes, error;
    EXPECT_TRUE(ReplayLink::Decode(text, MAX, bytes, error)) << text << ": " << error;
    return bytes;
}

TEST(ReplayLinkTest, EveryRecordComesBackFromItsLinkWhateverItsLength) {
    // 0xfb 0xff gives the two characters that differ from standard Base64.
    for (const std::string& bytes : {std::string("M"), std::string("MW"), std::string("MWR"),
                                    std::string("MWRP\x01\x00\xfb\xff", 8), std::string("\xfb\xef\xbe", 3)}) {
        SCOPED_TRACE(bytes.size());
        // One, two and three bytes become two, three and four characters, without the padding of
        // standard Base64.
        const std::string fragment = ReplayLink::Fragment(bytes);
        ASSERT_EQ(fragment.rfind("replay=", 0), 0u);
        EXPECT_EQ(fragment.substr(7).find_first_of("+/="), std::string::npos) << fragment;
        EXPECT_EQ(Decoded(fragment), bytes);
        EXPECT_EQ(Decoded("https://game.example/play/#" + fragment), bytes);
        EXPECT_EQ(Decoded("#" + fragment + "&type=8"), bytes);
        EXPECT_EQ(Decoded(fragment.substr(7)), bytes);
    }
    EXPECT_EQ(ReplayLink::Fragment(std::string("\xfb\xff", 2)), "replay=-_8");
}

TEST(ReplayLinkTest, ALinkThatIsNotAReplayIsRefusedWithAReason) {
    // TVdS is good code for MWR, so the refusal comes from what differs from it. In TVdSU the
    // fifth character holds six bits, too few for a byte.
    for (const char* text : {"", "#replay=", "replay=TVd+", "replay=TVd/", "replay=TVdS==", "replay=TV dS",
                             "replay=TVdSU", "replay=%54VdS", "replay=TVdS\n"}) {
        SCOPED_TRACE(text);
        std::string bytes, error;
        EXPECT_FALSE(ReplayLink::Decode(text, MAX, bytes, error));
        EXPECT_FALSE(error.empty());
    }
}

TEST(ReplayLinkTest, ALinkLongerThanAnyReplayIsRefusedBeforeDecoding) {
    const std::string bytes(MAX + 1, 'x');
    std::string out, error;
    EXPECT_FALSE(ReplayLink::Decode(ReplayLink::Fragment(bytes), MAX, out, error));
    EXPECT_NE(error.find("larger"), std::string::npos);
    // The limit is inclusive: 1024 bytes pass, 1025 do not.
    EXPECT_TRUE(ReplayLink::Decode(ReplayLink::Fragment(std::string(MAX, 'x')), MAX, out, error)) << error;
}

TEST(ReplayLinkTest, ARecordFitsInALinkUpToTheLinkLimit) {
    size_t largest = 0;
    // These lengths give 6675 to 9340 characters, counting the # sign; the limit has to lie
    // between them for the search to find the edge.
    for (size_t n = 5000; n < 7000; ++n)
        if (ReplayLink::Fits(std::string(n, 'x'))) largest = n;
    const std::string fitting(largest, 'x');
    EXPECT_LE(1 + ReplayLink::Fragment(fitting).size(), ReplayLink::MAX_LINK_CHARS);
    EXPECT_GT(1 + ReplayLink::Fragment(std::string(largest + 1, 'x')).size(), ReplayLink::MAX_LINK_CHARS);
}

}  // namespace
