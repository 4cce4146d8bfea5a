// Query decoding and name cleaning below the HTTP layer.
#include <gtest/gtest.h>

#include "QueryParser.h"

using lbserver::CleanPlayerName;
using lbserver::ParseLeaderboardQuery;
using lbserver::PercentDecode;
using lbserver::RequestKind;

// Every case runs through one loop that prints the raw text on a mismatch, so a failing row names
// itself.
TEST(QueryParserTest, PercentDecodingOfQueryValues) {
    struct Case {
        const char* text;
        std::optional<std::string> decoded;
    };
    // A bare plus decodes to a space, so a real plus has to travel as %2B. Hex digits are taken in
    // either case. A percent sign without two hex digits after it fails the whole value with
    // nullopt instead of passing through as text, while an empty text decodes to an empty string.
    const Case cases[] = {
        {"Al%20%26ice", "Al &ice"},
        {"a+b", "a b"},
        {"%2B", "+"},
        {"%e2%AD%90", "\xE2\xAD\x90"},
        {"%00", std::string(1, '\0')},
        {"%", std::nullopt},
        {"%4", std::nullopt},
        {"%G0", std::nullopt},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(PercentDecode(c.text), c.decoded) << c.text;
}

TEST(QueryParserTest, NamesKeepWhatIsShownAndLoseWhatIsNot) {
    struct Case {
        // A std::string and not a char pointer, because one case holds a NUL in its middle and a
        // pointer would end there.
        std::string sent;
        std::optional<std::string> shown;
    };
    // Two outcomes are kept apart: characters that cannot be shown are dropped and the rest stays,
    // while bytes that are not valid UTF-8 give nullopt for the whole name. The del case is split
    // in two literals because the hex escape would otherwise take the following e as another
    // digit.
    const Case cases[] = {
        {"Ann", "Ann"},
        {std::string("a\0b", 3), "ab"},
        {"\x1b[31mred", "[31mred"},
        {"del\x7F"
         "ete",
         "delete"},
        {"zero\u200Bwidth\uFEFF", "zerowidth"},
        {"\xC2\x85next", "next"},  // C1 control
        {"   ", ""},
        {"\xED\xA0\x80", std::nullopt},      // a surrogate
        {"\xF4\x90\x80\x80", std::nullopt},  // above U+10FFFF
        {"\xE2\x82", std::nullopt},          // cut short
        {"\xF0\x9F\x98\x80 smile", "\xF0\x9F\x98\x80 smile"},
    };
    for (const Case& c : cases) EXPECT_EQ(CleanPlayerName(c.sent), c.shown) << c.sent;
}

TEST(QueryParserTest, DefaultsForWhatTheGameMayLeaveOut) {
    auto parsed = ParseLeaderboardQuery(RequestKind::ThreeTab, "ime=d&name_game=B");
    ASSERT_TRUE(parsed.request) << parsed.error;
    // The query carries no score, and hasScore is what tells that apart from a score of 0.
    EXPECT_FALSE(parsed.request->hasScore);
    EXPECT_EQ(parsed.request->take, 10);
    EXPECT_EQ(parsed.request->page, 0);
    EXPECT_EQ(parsed.request->type, 0);
    EXPECT_TRUE(parsed.request->playerName.empty());
    auto full =
        ParseLeaderboardQuery(RequestKind::MoreRank,
                              "ime=d&name_game=B&mode_game=Normal&score=7&player_name=Al%20%26ice&avt=3"
                              "&take=5&page=2&type=1&around=4");
    ASSERT_TRUE(full.request) << full.error;
    EXPECT_EQ(full.request->score, 7);
    EXPECT_EQ(full.request->playerName, "Al &ice");
    EXPECT_EQ(full.request->avt, 3);
    EXPECT_EQ(full.request->take, 5);
    EXPECT_EQ(full.request->page, 2);
    EXPECT_EQ(full.request->type, 1);
}
