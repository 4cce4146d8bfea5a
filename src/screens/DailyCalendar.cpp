/*
 * Draws one month of daily results into a fixed grid of cells and lets the player step between
 * months. The month is held as a single running number, so stepping and clamping are plain integer
 * arithmetic. Show and MoveMonth set that number, draw at once from the history at hand and then
 * ask for places; the reply draws again if the view is still open. Data::idPopup is claimed on
 * opening and released on closing.
 */
#include "screens/DailyCalendar.h"

#include <algorithm>

#include "audio/SoundManager.h"
#include "config/Data.h"
#include "daily/DailyClock.h"
#include "daily/DailyGame.h"
#include "daily/DailyPlaces.h"
#include "engine/core/GameObject.h"
#include "engine/core/SingleInstance.h"
#include "engine/ui/Graphic.h"
#include "shared/daily/DailySeed.h"

namespace {

constexpr int MONTHS_PER_YEAR = 12;
const char* const MONTH_NAMES[MONTHS_PER_YEAR] = {"JANUARY",   "FEBRUARY", "MARCH",    "APRIL",
                                                  "MAY",       "JUNE",     "JULY",     "AUGUST",
                                                  "SEPTEMBER", "OCTOBER",  "NOVEMBER", "DECEMBER"};
constexpr eng::Color SHOWN = eng::Color::White();
constexpr eng::Color TODAY = eng::Color::FromBytes(120, 200, 255);
// Alpha 0 hides the face of a cell outside the month while the cell keeps its place in the grid.
constexpr eng::Color OUTSIDE = eng::Color::FromBytes(255, 255, 255, 0);
constexpr float BUTTON_VOLUME = 0.6f;

// Splits a running month number into the first day of that month: 24305 is 2025 * 12 + 5, so it
// gives 1 June 2025.
DailySeed::Date DateOfMonth(int monthIndex) {
    return {monthIndex / MONTHS_PER_YEAR, monthIndex % MONTHS_PER_YEAR + 1, 1};
}

}  // namespace

void DailyCalendar::Awake() {
    eng::ClaimInstance(instance, this);
}

int DailyCalendar::TodaysMonth() const {
    const DailySeed::Date d = DailySeed::DateOfDay(DailyClock::Today());
    return d.year * MONTHS_PER_YEAR + d.month - 1;
}

void DailyCalendar::Show(bool shown) {
    if (shown) {
        shownMonth = TodaysMonth();
        Refresh();
        AskForPlaces();
        Data::idPopup = DialogId::DAILY_CALENDAR;
    } else if (Data::idPopup == DialogId::DAILY_CALENDAR) {
        // Released only while it still names the calendar, so closing cannot wipe the mark of
        // another dialog.
        Data::idPopup = DialogId::NONE;
    }
    if (panel) panel->gameObject()->SetActive(shown);
    if (shade) shade->gameObject()->SetActive(shown);
}

bool DailyCalendar::IsShown() const {
    return panel && panel->gameObject()->activeSelf();
}

void DailyCalendar::MoveMonth(int delta) {
    SoundManager::PlaySound("btn", BUTTON_VOLUME);
    const int first = DailySeed::MIN_YEAR * MONTHS_PER_YEAR;
    // A step past either end lands on the end month, which is simply drawn again.
    shownMonth = std::clamp(shownMonth + delta, first, TodaysMonth());
    Refresh();
    AskForPlaces();
}

void DailyCalendar::AskForPlaces() {
    const DailySeed::Date first = DateOfMonth(shownMonth);
    const int64_t firstDay = DailySeed::DayOfDate(first);
    std::vector<int64_t> days;
    for (int k = 0; k < DailySeed::DaysInMonth(first.year, first.month); ++k) days.push_back(firstDay + k);
    // The reply may come after the calendar is freed or closed, hence the weak handle and the
    // IsShown test. Refresh reads shownMonth afresh, so a late reply for an earlier month still
    // draws the month now in view.
    eng::Weak<DailyCalendar> self = WeakSelf<DailyCalendar>();
    DailyPlaces::Fetch(days, DailyClock::Today(), [self] {
        if (DailyCalendar* c = self.Get(); c && c->IsShown()) c->Refresh();
    });
}

std::string DailyCalendar::ScoreLine(int score, int place) {
    std::string line = std::to_string(score);
    // A place of 0 or less adds nothing: (1200, 3) gives "1200 #3" and (1200, 0) gives "1200".
    if (place > 0) line += " #" + std::to_string(place);
    return line;
}

std::string DailyCalendar::MonthTitle(int monthIndex) {
    const DailySeed::Date d = DateOfMonth(monthIndex);
    return std::string(MONTH_NAMES[d.month - 1]) + " " + std::to_string(d.year);
}

std::string DailyCalendar::StreakLine(int current, int longest) {
    return "STREAK " + std::to_string(current) + "   LONGEST " + std::to_string(longest);
}

void DailyCalendar::Refresh() {
    const DailyHistory history = DailyGame::History();
    const int64_t today = DailyClock::Today();
    const DailySeed::Date first = DateOfMonth(shownMonth);
    const int64_t firstDay = DailySeed::DayOfDate(first);
    const int length = DailySeed::DaysInMonth(first.year, first.month);
    // Steps back to the start of the week holding day one. With a weekday of 2, the month begins
    // in cells[2] and two blank cells come before it.
    const int64_t gridStart = firstDay - DailySeed::WeekdayOfDay(firstDay);
    if (month) month->SetText(MonthTitle(shownMonth));
    if (streak) streak->SetText(StreakLine(history.CurrentStreak(today), history.LongestStreak()));
    for (size_t k = 0; k < cells.size(); ++k) {
        const int64_t day = gridStart + static_cast<int64_t>(k);
        const bool inMonth = day >= firstDay && day < firstDay + length;
        const DailyHistory::Entry* e = inMonth ? history.Find(day) : nullptr;
        const DayCell& c = cells[k];
        if (c.face) {
            c.face->SetSprite(e ? playedFace : dayFace);
            // Today is tinted until it has an entry; after that the played face marks it like
            // other played days.
            c.face->SetColor(!inMonth ? OUTSIDE : (day == today && !e) ? TODAY : SHOWN);
        }
        if (c.number) c.number->SetText(inMonth ? std::to_string(DailySeed::DateOfDay(day).day) : "");
        if (c.score) c.score->SetText(e ? ScoreLine(e->score, e->place) : "");
    }
}
