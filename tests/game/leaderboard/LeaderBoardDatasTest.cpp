/*
 * Feeds reply texts straight to the two parsers, with no server or scene. Both return an empty
 * result for a reply they refuse, while damage inside an accepted reply is repaired field by field
 * with defaults, skipping or clamping. ParseData needs all three tabs under ranks, and
 * ParseDataMore needs a players list at the top level.
 */
#include <gtest/gtest.h>

#include <string>

#include "leaderboard/LeaderBoardDatas.h"

namespace {

// The three tabs carry different damage: rankday has odd entries in its list, rankweek is empty,
// and rankall has numbers beyond 32 bits and an object where the list belongs. None of this may
// make the whole reply fail.
const char* const THREE_TABS = R"({"status":1,"message":"ok","extra":[1,2],"ranks":{
  "rankday":{"score":120,"position":3,"avt":2,"players":[
     {"player_name":"Ann","score":500,"avt":1,"rank":1,"position":1,"country":"xx"},
     {"player_name":"Bob","score":-7},
     "not a player",
     {"score":"many","player_name":42}]},
  "rankweek":{},
  "rankall":{"score":99999999999,"position":-99999999999,"players":{"not":"a list"}}}})";

TEST(LeaderBoardDatas, ARepliesMembersAreReadByNameWithDefaultsForTheRest) {
    auto data = LeaderBoardDatas::ParseData(THREE_TABS);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->status, 1);
    EXPECT_EQ(data->message, "ok");
    const auto& day = data->ranks.rankday;
    EXPECT_EQ(day.score, 120);
    EXPECT_EQ(day.position, 3);
    EXPECT_EQ(day.avt, 2);
    // Four entries go in and three come out: the bare string is dropped, while the record with a
    // text score and a numeric name stays with 0 and an empty name.
    ASSERT_EQ(day.players.size(), 3u) << "an entry that is not a record is skipped";
    EXPECT_EQ(day.players[0].player_name, "Ann");
    EXPECT_EQ(day.players[0].score, 500);
    EXPECT_EQ(day.players[0].rank, 1);
    EXPECT_EQ(day.players[1].player_name, "Bob");
    EXPECT_EQ(day.players[1].score, -7) << "the first page keeps what it got";
    EXPECT_EQ(day.players[1].position, 0);
    EXPECT_EQ(day.players[2].player_name, "") << "members of the wrong kind keep their defaults";
    EXPECT_EQ(day.players[2].score, 0);
    EXPECT_EQ(data->ranks.rankweek.players.size(), 0u);
    EXPECT_EQ(data->ranks.rankweek.score, 0);
    EXPECT_EQ(data->ranks.rankall.score, INT32_MAX) << "beyond 32 bits is clamped";
    EXPECT_EQ(data->ranks.rankall.position, INT32_MIN);
    EXPECT_TRUE(data->ranks.rankall.players.empty());
}

TEST(LeaderBoardDatas, RepliesThatCannotBeTheAnswerAreRefused) {
    // 200 nested arrays, closed properly, so the depth is the reason for refusal and not the
    // syntax.
    const std::string deep = std::string(200, '[') + std::string(200, ']');
    // The padding alone is as long as the bound, so the text around it takes the reply past the
    // limit.
    const std::string big = R"({"ranks":{"rankday":{},"rankweek":{},"rankall":{}},"pad":")" +
                            std::string(LeaderBoardDatas::MAX_REPLY_BYTES, 'x') + "\"}";
    struct Case {
        const char* what;
        std::string text;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"empty", ""},
             {"not JSON", "<html>502 Bad Gateway</html>"},
             {"cut short", R"({"ranks":{"rankday":{})"},
             {"not an object", "[1,2,3]"},
             {"no ranks", R"({"status":1})"},
             {"ranks not a record", R"({"ranks":[]})"},
             {"a tab missing", R"({"ranks":{"rankday":{},"rankall":{}}})"},
             {"a tab not a record", R"({"ranks":{"rankday":{},"rankweek":3,"rankall":{}}})"},
             {"nested too deep", R"({"ranks":{"rankday":{},"rankweek":{},"rankall":{},"x":)" + deep + "}"},
             {"larger than the bound", big},
         }) {
        EXPECT_FALSE(LeaderBoardDatas::ParseData(c.text)) << c.what;
        EXPECT_FALSE(LeaderBoardDatas::ParseDataMore(c.text)) << c.what;
    }
    // The counterpart of the refused replies: three empty tabs are enough, which shows that
    // status, message and players may all be absent.
    EXPECT_TRUE(LeaderBoardDatas::ParseData(R"({"ranks":{"rankday":{},"rankweek":{},"rankall":{}}})"));
}

// An empty list is a valid page with no players, whereas a missing list or an object in its place
// is refused.
TEST(LeaderBoardDatas, APageOfMorePlayersNeedsItsList) {
    auto more = LeaderBoardDatas::ParseDataMore(R"({"status":1,"players":[{"player_name":"Cy","score":4}]})");
    ASSERT_TRUE(more);
    ASSERT_EQ(more->players.size(), 1u);
    EXPECT_EQ(more->players[0].player_name, "Cy");
    EXPECT_TRUE(LeaderBoardDatas::ParseDataMore(R"({"players":[]})"));
    EXPECT_FALSE(LeaderBoardDatas::ParseDataMore(R"({"status":1})"));
    EXPECT_FALSE(LeaderBoardDatas::ParseDataMore(R"({"players":{"a":1}})"));
}

}  // namespace
