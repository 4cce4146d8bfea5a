// The leaderboard's DAILY tab and the calendar's places against the real server, whose replay
// checker is the server tests' stand-in (told what it found): both read the daily board.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <ostream>

#include "daily/DailyClock.h"
#include "daily/DailyGame.h"
#include "game/leaderboard/LeaderBoardFixture.h"
#include "leaderboard/HiScore.h"
#include "screens/DailyCalendar.h"
#include "screens/Menu.h"
#include "shared/daily/DailySeed.h"
#include "storage/PlayerPrefs.h"

#ifdef MIRROWEN_VERIFIER

namespace {

// The server's fixed clock: a Wednesday noon.
const char* const TODAY = "2026-12-16";

// A text that does not parse gives -1, so a mistyped date shows up as a wrong day number in the
// comparisons.
int64_t Day(const char* text) {
    return DailySeed::ParseDay(text).value_or(-1);
}

// Counts back in whole day numbers, so month and year ends need no care: with TODAY, 1 gives
// 2026-12-15 and 2 gives 2026-12-14.
std::string DateBefore(int days) {
    return DailySeed::FormatDay(Day(TODAY) - days);
}

// Puts the game's clock on the same noon as the server's, so both mean the same day by today, and
// lets a test hand in daily scores for other players and read back the rows the screen lists.
class DailyTabTest : public LeaderBoardFixture {
protected:
    DailyTabTest() {
        DailyClock::SetSource([] { return Day(TODAY) * DailySeed::SECONDS_PER_DAY + 12 * 3600; });
    }
    ~DailyTabTest() override {
        // The clock source and the daily game's state are static and outlive the fixture. Without
        // this, later tests in the same process would still run on TODAY.
        DailyClock::SetSource({});
        DailyGame::ResetForTests();
    }

    // A verified daily game of `date` handed in straight to the server.
    void HandIn(const std::string& ime, const std::string& name, int score, const std::string& date) {
        const int64_t day = Day(date.c_str());
        char seed[24];
        // 16 hex digits with leading zeros and the closing null take 17 of the 24 characters.
        std::snprintf(seed, sizeof seed, "%016" PRIx64, DailySeed::SeedOfDay(day));
        DataServer::UrlParams p;
        p.domain = server.BaseUrl();
        p.path = "send_replay";
        p.ime = ime;
        p.nameGame = "Daily";
        p.playerName = name;
        p.score = score;
        eng::HttpRequest request{DataServer::BuildUrl(p), 10};
        request.isPost = true;
        // The replay text repeats the player and score of the URL and adds the date, with the game
        // type and seed both derived from that same day. All of them must come from the same
        // arguments so that the hand-in is consistent.
        request.postBody = "daily " + std::to_string(DailySeed::TypeOfDay(day)) + " " + ime + " " +
                           std::to_string(score) + " " + date + " " + seed + "\n";
        int status = 0;
        // The callback writes to a local variable, so the request has to finish inside this
        // method; Idle() below waits for that. A failed ASSERT here ends only HandIn, and the
        // calling test runs on.
        eng::Http::Get(request, [&status](const eng::HttpResponse& r) { status = r.status; });
        ASSERT_TRUE(Idle());
        ASSERT_EQ(status, 200) << ime << " " << date;
    }
    static std::string Me() { return eng::Application::DeviceUniqueIdentifier(); }

    struct Row {
        std::string name;
        int place;  // as shown, from 1; 0 for the caption
        bool verified;
        bool operator==(const Row&) const = default;
        friend void PrintTo(const Row& r, std::ostream* os) {
            *os << r.place << " " << r.name << (r.verified ? " verified" : "");
        }
    };
    // A caption gets place 0. Other rows show mPlace + 1, or mId + 1 when mPlace is negative:
    // mPlace 0 gives 1, while mPlace -1 with mId 2 gives 3. Yesterday's rows therefore count from
    // 1 again although they stand below today's.
    static std::vector<Row> Rows() {
        std::vector<Row> out;
        for (const LeaderBoardItemData& d : rows().mItemDataList)
            out.push_back({d.mName, d.mHeading ? 0 : (d.mPlace >= 0 ? d.mPlace : d.mId) + 1, d.mVerified});
        return out;
    }
};

}  // namespace

TEST_F(DailyTabTest, TheDailyTabListsTodaysVerifiedScoresThePlayersPlaceAndYesterdaysTopTen) {
    // Handed in out of rank order (900, 500, 700), so the expected order Ada, Bo, Me can come only
    // from sorting by score.
    HandIn("ada", "Ada", 900, TODAY);
    HandIn(Me(), "Me", 500, TODAY);
    HandIn("bo", "Bo", 700, TODAY);
    // Twelve scores from 100 (Y0) to 111 (Y11), two more than the list takes: Y0 and Y1 must drop
    // out.
    for (int k = 0; k < 12; ++k)
        HandIn("y" + std::to_string(k), "Y" + std::to_string(k), 100 + k, DateBefore(1));
    // Sent without a replay: never on the daily board.
    Seed(3, "Daily");
    // Lower than the 500 of the daily game, so a daily score wrongly taken for a best score would
    // change it.
    Utilities::PlayerPrefs::SetInt(Data::KEY_BEST_SCORE, 40);

    OpenBoardInMenu();
    EXPECT_FALSE(board().DailyShown());
    Tap(board().imgTabButton[LeaderBoard::DAILY_TAB]->gameObject());
    ASSERT_TRUE(RunUntil([] { return !rows().mItemDataList.empty(); }));
    Run(0.5f);
    ASSERT_TRUE(board().DailyShown());
    const std::vector<std::string> asked = UrlsOf("get_send_score_three_tab");
    ASSERT_FALSE(asked.empty());
    // The & after the name makes the match exact; a longer name that begins with Daily would not
    // pass.
    EXPECT_NE(asked.back().find("name_game=Daily&"), std::string::npos) << asked.back();

    std::vector<Row> expected = {
        {"Ada", 1, true}, {"Bo", 2, true}, {"Me", 3, true}, {"YESTERDAY'S TOP TEN", 0, false}};
    // Best first: k = 0 is Y11 at place 1, k = 9 is Y2 at place 10.
    for (int k = 0; k < 10; ++k) expected.push_back({"Y" + std::to_string(11 - k), k + 1, true});
    EXPECT_EQ(Rows(), expected);
    EXPECT_EQ(board().playerHiScores->txtStt->text(), "#3");
    EXPECT_EQ(board().playerHiScores->txtScore->text(), "500");
    EXPECT_EQ(board().boardCaption->text(), std::string("DAILY ") + TODAY);
    EXPECT_EQ(Utilities::PlayerPrefs::GetInt(Data::KEY_BEST_SCORE), 40) << "a daily place is no best score";
    EXPECT_EQ(listView().mLoopListView->ShownItemCount() > 0, true);

    // Back on TODAY: the board listed before, from the server again.
    Tap(board().imgTabButton[0]->gameObject());
    ASSERT_TRUE(RunUntil([] { return RankTabs::listRanks[0].has_value(); }));
    Run(0.5f);
    EXPECT_FALSE(board().DailyShown());
    EXPECT_NE(UrlsOf("get_send_score_three_tab").back().find("name_game=Block_quorvat_jewelcu&"),
              std::string::npos);
    for (const Row& r : Rows()) EXPECT_NE(r.name, "YESTERDAY'S TOP TEN");
}

TEST_F(DailyTabTest, TheCalendarShowsTheServersPlacesAndKeepsThemWhenTheServerIsGone) {
    // Played two days ago (placed 9th by an earlier read) and today; nothing of hers yesterday.
    DailyHistory h;
    // The history has to be stored before the menu opens the calendar, which shows these scores
    // and places.
    h.RecordFinished(Day(DateBefore(2).c_str()), 300);
    h.SetPlace(Day(DateBefore(2).c_str()), 9);
    h.RecordFinished(Day(TODAY), 500);
    DailyGame::StoreHistory(h);
    // Yesterday has a daily board on the server but no entry of this player, neither there nor in
    // her history.
    HandIn("lead", "Lead", 999, DateBefore(1));
    HandIn(Me(), "Me", 500, TODAY);
    HandIn("ada", "Ada", 900, TODAY);
    // Two days ago is over for hand-ins at the server's noon: the server's place for it stays unknown.
    OpenMenu();
    Tap(Menu::instance->buttonCalendar->gameObject());
    DailyCalendar& c = *DailyCalendar::instance;
    ASSERT_TRUE(c.IsShown());
    // December 2026 begins on a Tuesday.
    const eng::Text* todayScore = c.cells[1 + 15].score;
    const eng::Text* earlierScore = c.cells[1 + 13].score;
    // Her 500 stands behind Ada's 900, hence #2. The stored history had no place for today, so the
    // number can only come from the server's answer.
    ASSERT_TRUE(RunUntil([&] { return todayScore->text() == "500 #2"; })) << todayScore->text();
    EXPECT_EQ(earlierScore->text(), "300 #9") << "a day the server has no place of keeps the stored one";
    const std::vector<std::string> asked = UrlsOf("get_send_score_three_tab");
    ASSERT_EQ(asked.size(), 1u) << "one answer holds today and the two days before";
    EXPECT_NE(asked[0].find("name_game=Daily&"), std::string::npos);
    EXPECT_NE(asked[0].find(std::string("&day=") + TODAY), std::string::npos) << asked[0];
    c.Show(false);

    // With the server stopped, the calendar shown again has only the stored history to draw on.
    server.Stop();
    c.Show(true);
    EXPECT_TRUE(Idle());
    Run(0.5f);
    EXPECT_EQ(todayScore->text(), "500 #2") << "what the server said last is stored";
    EXPECT_EQ(DailyGame::History().Find(Day(TODAY))->place, 2);
}

#endif
