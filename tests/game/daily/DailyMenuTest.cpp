/*
 * Drives the menu under a clock the test controls, to check how the daily challenge is offered:
 * the tile and its text, the board it opens, the calendar and the notice of a new day. DailyClock
 * reads the fixture's now on each call, so a test moves time by assigning to it. The tests tap a
 * button, let the program run until the scene has settled, then look at shared state such as Data,
 * DailyGame and DailyBanner.
 */
#include <string>

#include "daily/DailyClock.h"
#include "daily/DailyGame.h"
#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/screens/ScreensFixture.h"
#include "platform/PushController.h"
#include "screens/DailyBanner.h"
#include "screens/DailyCalendar.h"
#include "screens/Menu.h"
#include "shared/daily/DailySeed.h"

namespace {

constexpr int64_t DAY = DailySeed::SECONDS_PER_DAY;

int64_t Day(const char* text) {
    return DailySeed::ParseDay(text).value_or(-1);
}

// The menu of a player whose clock reads `now`.
class DailyMenuTest : public ScreensFixture {
protected:
    DailyMenuTest() {
        DailyClock::SetSource([this] { return now; });
    }
    // The clock source captured this fixture, so it has to be dropped before the fixture is gone.
    // The opened day is static and would otherwise carry over into the next test.
    ~DailyMenuTest() override {
        DailyClock::SetSource({});
        DailyGame::ResetForTests();
    }
    Menu& menu() { return *Menu::instance; }
    // Takes the parents into account: a button under a hidden panel counts as not shown.
    static bool Shown(const eng::RectTransform* rt) { return rt->gameObject()->activeInHierarchy(); }
    // A missing text yields a marker that differs from the empty string, so an absent cell cannot
    // pass for an empty one.
    static std::string TextOf(const eng::Text* t) { return t ? t->text() : "<none>"; }

    // Noon leaves hours on both sides, so the time a test runs does not cross midnight by itself.
    int64_t now = Day("2027-01-06") * DAY + 12 * 3600;  // a Wednesday: the 10 x 10 board
};

TEST_F(DailyMenuTest, TheDailyTileIsForPlayersWhoFinishedTheTutorial) {
    // A count of 0 is a tutorial not begun and 4 a finished one. It is set before Run, so the menu
    // runs with it.
    for (auto [countHelp, shown] : {std::pair{0, false}, std::pair{4, true}}) {
        host.LoadScene("Menu");
        Data::countHelp = countHelp;
        Run(2.0f);
        EXPECT_EQ(Shown(menu().buttonDaily), shown) << countHelp;
        EXPECT_EQ(Shown(menu().buttonCalendar), shown) << countHelp;
    }
}

TEST_F(DailyMenuTest, TheTileOpensTodaysBoardWhoseLineSaysTheGameCounts) {
    OpenMenu();
    EXPECT_EQ(TextOf(menu().dailyInfo), "01-06 - STREAK 0");
    Tap(menu().buttonDaily->gameObject());
    // The wait covers the scene change and the board's first step, after which the three blocks
    // counted below are there.
    Run(2.0f + Manager::FirstStepDelay() + 0.7f);
    ASSERT_EQ(eng::World::ActiveSceneName(), "GamePlay");
    EXPECT_EQ(Data::idTypeGame, DailySeed::TypeOfDay(Day("2027-01-06")));
    // The save key carries the date, so each day's game is stored apart from other days and from
    // the normal 10 x 10 game.
    EXPECT_EQ(Data::KEY_GAME_DATA, "MapDataDaily2027-01-06");
    EXPECT_EQ(DailyBanner::Line(), "DAILY 2027-01-06 - THIS GAME COUNTS");
    EXPECT_EQ(Manager::instance->LiveBlocks().size(), 3u);
}

TEST_F(DailyMenuTest, ANormalTileAfterADailyGameOpensTheNormalGame) {
    // A daily game is left open on purpose: the normal tile has to close it, or the board would
    // load and save under the daily key.
    DailyGame::Open(Day("2027-01-06"));
    OpenMenu();
    Tap(menu().button1010->gameObject());
    Run(2.0f + Manager::FirstStepDelay() + 0.7f);
    ASSERT_EQ(eng::World::ActiveSceneName(), "GamePlay");
    EXPECT_FALSE(DailyGame::Active());
    EXPECT_EQ(Data::KEY_GAME_DATA, "MapData");
    EXPECT_EQ(DailyBanner::Line(), "");
}

TEST_F(DailyMenuTest, TheCalendarShowsTheMonthsScoresPlacesAndStreaks) {
    DailyHistory h;
    // Two runs of three days: 20 to 22 December, and 4 to 6 January once the result below is
    // added. Current and longest streak are therefore both 3.
    for (const char* d : {"2026-12-20", "2026-12-21", "2026-12-22", "2027-01-04", "2027-01-05"})
        h.RecordFinished(Day(d), 100);
    h.RecordFinished(Day("2027-01-06"), 4321);
    h.SetPlace(Day("2027-01-06"), 3);
    // Stored before the menu opens, so the tile's line already reports the day as done.
    DailyGame::StoreHistory(h);
    OpenMenu();
    EXPECT_EQ(TextOf(menu().dailyInfo), "01-06 DONE - STREAK 3");
    Tap(menu().buttonCalendar->gameObject());
    DailyCalendar& c = *DailyCalendar::instance;
    ASSERT_TRUE(c.IsShown());
    EXPECT_EQ(Data::idPopup, DialogId::DAILY_CALENDAR);
    EXPECT_EQ(TextOf(c.month), "JANUARY 2027");
    EXPECT_EQ(TextOf(c.streak), "STREAK 3   LONGEST 3");
    // January 2027 begins on a Friday: the first row's fifth cell is the 1st.
    EXPECT_EQ(TextOf(c.cells[3].number), "");
    EXPECT_EQ(TextOf(c.cells[4].number), "1");
    // A day's cell is the offset of the 1st plus the day minus one: the 6th is at 4 + 5 = 9.
    EXPECT_EQ(TextOf(c.cells[4 + 5].number), "6");
    EXPECT_EQ(TextOf(c.cells[4 + 5].score), "4321 #3");
    // The 5th has a score but no place, so no number sign follows it.
    EXPECT_EQ(TextOf(c.cells[4 + 3].score), "100");
    // The 7th is still to come and shows no score.
    EXPECT_EQ(TextOf(c.cells[4 + 6].score), "");

    c.MoveMonth(-1);
    EXPECT_EQ(TextOf(c.month), "DECEMBER 2026");
    // December 2026 begins on a Tuesday.
    EXPECT_EQ(TextOf(c.cells[1 + 19].score), "100");
    EXPECT_EQ(TextOf(c.cells[1 + 19].number), "20");
    // Five months on from December would be May; the calendar stops at January.
    c.MoveMonth(5);  // never past today's month
    EXPECT_EQ(TextOf(c.month), "JANUARY 2027");

    // Escape closes only the calendar and leaves the menu scene open.
    Escape();
    EXPECT_FALSE(c.IsShown());
    EXPECT_EQ(Data::idPopup, DialogId::NONE);
    EXPECT_EQ(eng::World::ActiveSceneName(), "Menu");
}

TEST_F(DailyMenuTest, ThePushStandInAnnouncesEachNewDayOnce) {
    OpenMenu();
    auto pushes = eng::World::FindObjectsOfType<PushController>();
    ASSERT_EQ(pushes.size(), 1u);
    PushController& push = *pushes[0];
    EXPECT_EQ(push.lastNotification, "Today's daily challenge is ready: 2027-01-06, big 10x10");
    // Opening the menu already announced today, so asking again reports nothing new.
    EXPECT_FALSE(push.AnnounceDailyChallenge());
    // Longer than the minute between checks, so at least one more check has passed on the same
    // day.
    Run(70);
    EXPECT_FALSE(push.AnnounceDailyChallenge());
    // The night goes on in the game: the new day is announced within the minute.
    now = Day("2027-01-07") * DAY + 5;
    // Cleared so that the text read next must have been written during the following 61 seconds.
    push.lastNotification.clear();
    Run(61);
    EXPECT_EQ(push.lastNotification, "Today's daily challenge is ready: 2027-01-07, bombs");
    // Started again that day: nothing new to say.
    Restart();
    EXPECT_FALSE(push.AnnounceDailyChallenge());
}

}  // namespace
