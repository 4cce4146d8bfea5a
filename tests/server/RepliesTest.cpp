// The replies are written straight into one buffer; the game reads them as the JSON library
// wrote them before, so each must come out byte for byte as the library dumps the same tree.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "Replies.h"
#include "RowPage.h"

namespace {

using lbserver::PlayerRow;
using lbserver::RowPage;
using lbserver::TabResult;
using Json = nlohmann::ordered_json;

// The -1 asks for the compact form without line breaks. With the replace handler, bytes that are
// not UTF-8 come out as U+FFFD, where the default handler would throw; several of NAMES hold such
// bytes, and the replies must replace them in the same way.
std::string Dump(const Json& json) {
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// ordered_json keeps keys in the order they were added, so the order of these lines is the order
// of the bytes compared. The same goes for Players and Tab: swapping two assignments there breaks
// the comparison.
Json Header(int status, const std::string& message) {
    Json json;
    json["status"] = status;
    json["message"] = message;
    return json;
}

Json Players(const TabResult& tab) {
    Json players = Json::array();
    // No page at all still gives an empty array and not null, so it reads the same as a page
    // without rows.
    if (!tab.page) return players;
    for (const PlayerRow& row : tab.page->Rows()) {
        Json player;
        player["player_name"] = row.playerName;
        player["score"] = row.score;
        player["avt"] = row.avt;
        player["rank"] = row.rank;
        player["position"] = row.rank;
        player["verified"] = row.verified;
        players.push_back(std::move(player));
    }
    return players;
}

Json Tab(const TabResult& tab) {
    Json json;
    json["score"] = tab.score;
    json["position"] = tab.position;
    json["avt"] = tab.avt;
    json["players"] = Players(tab);
    return json;
}

// Names a client or another server may have left in a store.
const char* const NAMES[] = {
    "Player",
    "",
    "Zoë 🎮",
    "say \"hi\"",
    "back\\slash",
    "tab\there",
    "line\nbreak",
    "\x01\x1f ctl",
    "del\x7f",
    "slash/",
    "bad \xff byte",
    "cut \xc3",
    "\xe2\x82",
    "overlong \xc0\xaf",
    "surrogate \xed\xa0\x80",
};

// Builds a tab whose rows differ in what is hard to write: names, signs and the size of numbers.
TabResult MakeTab(size_t first, size_t count, int64_t score, int64_t position) {
    std::vector<PlayerRow> rows;
    for (size_t i = 0; i < count; ++i) {
        PlayerRow row;
        row.ime = "id" + std::to_string(i);
        // Goes round the 15 names starting at first, so a tab of 8 from 0 and a tab of 7 from 8
        // cover each name once.
        row.playerName = NAMES[(first + i) % std::size(NAMES)];
        // The first row holds the largest 64-bit score, to try the longest positive number; the
        // following ones go down by 7, as 993, 986 and so on.
        row.score = i == 0 ? std::numeric_limits<int64_t>::max() : 1000 - static_cast<int64_t>(i) * 7;
        // Gives -1, 0 and 1 in turn, so a minus sign is written too.
        row.avt = static_cast<int>(i % 3) - 1;
        row.rank = static_cast<int64_t>(first + i + 1);
        row.verified = i % 2 == 0;
        rows.push_back(std::move(row));
    }
    TabResult tab;
    tab.score = score;
    tab.position = position;
    tab.avt = 7;
    // With no rows, first decides which kind of empty tab is made: an even one gets a page without
    // rows, an odd one no page. MakeTab(0, 0, 0, 0) and MakeTab(1, 0, 12, 1) below are that pair.
    if (count > 0 || first % 2 == 0) tab.page = std::make_shared<const RowPage>(std::move(rows));
    return tab;
}

TEST(RepliesTest, ThreeTabAndPageRepliesAreTheLibrarysBytes) {
    struct Case {
        const char* what;
        std::vector<TabResult> tabs;
    };
    const Case cases[] = {
        {"every kind of name",
         {MakeTab(0, 8, 5, 2), MakeTab(8, std::size(NAMES) - 8, 0, 0), MakeTab(3, 1, -4, 9)}},
        {"empty pages and no page", {MakeTab(0, 0, 0, 0), MakeTab(1, 0, 12, 1), MakeTab(2, 10, 3, 40)}},
        {"fewer tabs", {MakeTab(4, 2, 1, 1)}},
        {"no tabs", {}},
    };
    for (const Case& c : cases) {
        Json json = Header(200, "ok");
        // Made an object from the start because with no tabs nothing is added, and a plain Json
        // would then dump as null and not as {}.
        Json ranks = Json::object();
        static const char* const TABS[] = {"rankday", "rankweek", "rankall"};
        // Tabs are named by their place, so a single tab is written as rankday and the names after
        // it are left out.
        for (size_t i = 0; i < c.tabs.size(); ++i) ranks[TABS[i]] = Tab(c.tabs[i]);
        json["ranks"] = std::move(ranks);
        EXPECT_EQ(lbserver::ThreeTabReply(c.tabs), Dump(json)) << c.what;
        // Each tab is written once more as a page reply, so the rows are compared in both replies
        // that carry them.
        for (const TabResult& tab : c.tabs) {
            Json page = Header(200, "ok");
            page["players"] = Players(tab);
            EXPECT_EQ(lbserver::MoreRankReply(tab), Dump(page)) << c.what;
        }
    }
}

TEST(RepliesTest, ShortRepliesAreTheLibrarysBytes) {
    Json verified = Header(200, "ok");
    verified["verified"] = true;
    EXPECT_EQ(lbserver::VerifiedReply(), Dump(verified));
    EXPECT_EQ(lbserver::OkReply(), Dump(Header(200, "ok")));
    // An error message needs the same escaping as a name, so the names serve again here, those
    // with broken UTF-8 included.
    for (const char* message : NAMES)
        EXPECT_EQ(lbserver::ErrorReply(400, message), Dump(Header(400, message))) << message;
    EXPECT_EQ(lbserver::ErrorReply(503, "the leaderboard store is unavailable"),
              Dump(Header(503, "the leaderboard store is unavailable")));
}

}  // namespace
