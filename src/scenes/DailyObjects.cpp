/*
 * Builds the menu's two daily tiles and the month calendar they belong with. The objects are made
 * here and their pointers stored in Menu and DailyCalendar, which fill in the texts and decide
 * what shows. Button callbacks find those screens through their instance when pressed, so they
 * hold no pointer that could go stale.
 */
#include "scenes/DailyObjects.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "scenes/UIKit.h"
#include "screens/DailyCalendar.h"
#include "screens/Menu.h"

namespace {

// Level with the mascot (the menu's CHARACTER_ANCHOR), clear of it on either side.
constexpr eng::Vector2 ROW_ANCHOR = {0.5f, 860.0f / 1280};
// A tile 224 wide centred at 235 spans 123 to 347, inside the half width of 360 that the row has.
constexpr float TILE_X = 235;
// Wide enough for "CALENDAR" at the caption size, still clear of the mascot.
constexpr eng::Vector2 TILE_SIZE = {224, 100};
// The label's top lies at -78 + 15 = -63, 13 units below the tile's lower edge at -50.
constexpr float INFO_Y = -78;
constexpr eng::Vector2 INFO_SIZE = {230, 30};

constexpr eng::Vector2 PANEL_SIZE = {660, 900};
constexpr float GRID_TOP = 195;
// Seven columns take 7 * 86 = 602 of the panel's 660 units, leaving 29 on either side.
constexpr float CELL = 86;
constexpr float CELL_GAP = 4;
// The height under a day's number for its score line (two lines of it).
constexpr float SCORE_ROOM = 38;
constexpr float MONTH_Y = 268;
constexpr float STREAK_Y = -375;
// The headings are 30 high and centred at 217, so they end at 202, 7 above the grid.
constexpr float WEEKDAY_Y = GRID_TOP + 22;
// An arrow covers 218 to 282 from the middle, clear of the month label, which ends at 210.
constexpr float ARROW_X = 250;
constexpr float ARROW_SIZE = 64;
constexpr eng::Vector2 CLOSE_POS = {280, 400};
constexpr float CLOSE_SIZE = 80;
// Weeks start on Monday; whoever fills the day cells must count columns the same way.
const char* const WEEKDAYS[DailyCalendar::DAYS_IN_WEEK] = {"MO", "TU", "WE", "TH", "FR", "SA", "SU"};

// Takes a plain function pointer, so the lambdas passed in can't capture anything.
std::function<void()> CalendarCall(void (*op)(DailyCalendar&)) {
    return [op] {
        if (DailyCalendar* c = DailyCalendar::instance.Get()) op(*c);
    };
}

void MakeGrid(DailyCalendar* calendar, eng::Transform* panel) {
    const float width = DailyCalendar::DAYS_IN_WEEK * CELL;
    for (int col = 0; col < DailyCalendar::DAYS_IN_WEEK; ++col)
        UIKit::Label(std::string("Weekday") + WEEKDAYS[col], panel, WEEKDAYS[col], 24,
                     {-width / 2 + CELL * (col + 0.5f), WEEKDAY_Y}, {CELL, 30}, UIKit::GOLD);
    for (int row = 0; row < DailyCalendar::WEEKS; ++row)
        for (int col = 0; col < DailyCalendar::DAYS_IN_WEEK; ++col) {
            // Centres of the columns run from -301 + 43 = -258 for column 0 through 0 for column 3
            // to 258 for column 6; rows go down from GRID_TOP.
            const eng::Vector2 at = {-width / 2 + CELL * (col + 0.5f), GRID_TOP - CELL * (row + 0.5f)};
            DailyCalendar::DayCell c;
            // The number equals the cell's index in `cells`, which is filled row by row: row 1,
            // column 2 is Day9.
            const std::string name = "Day" + std::to_string(row * DailyCalendar::DAYS_IN_WEEK + col);
            c.face = UIKit::Picture(name, panel, "row_bg", at, {CELL - CELL_GAP, CELL - CELL_GAP});
            // Day cells are for display and don't take the pointer.
            c.face->raycastTarget = false;
            // The number spans 1 to 37 above the cell's centre and the score 4 to 42 below it, so
            // the two boxes don't overlap.
            c.number = UIKit::Label("Number", c.face->transform(), "", 30, {0, SCORE_ROOM / 2}, {CELL, 36});
            // A score and a place too wide for the cell go on two lines.
            c.score = UIKit::Label("Score", c.face->transform(), "", 17, {0, -SCORE_ROOM / 2 - 4},
                                   {CELL - 2 * CELL_GAP, SCORE_ROOM});
            c.score->wrap = true;
            calendar->cells.push_back(c);
        }
}

}  // namespace

void BuildDailyTiles(Menu* menu, eng::Transform* canvas) {
    eng::RectTransform* row = UIKit::Rect("DailyRow", canvas, {0, 0}, {720, 1}, ROW_ANCHOR);
    eng::Transform* r = row->transform();
    menu->buttonDaily =
        UIKit::TextButton("ButtonDaily", r, "button_orange", "DAILY", {TILE_X, 0}, TILE_SIZE, [] {
            if (Menu* m = Menu::instance.Get()) m->DailyClick();
        });
    menu->dailyInfo = UIKit::Label("DailyInfo", menu->buttonDaily->transform(), "", 22, {0, INFO_Y},
                                   INFO_SIZE, UIKit::GOLD);
    menu->buttonCalendar =
        UIKit::TextButton("ButtonCalendar", r, "button_blue", "CALENDAR", {-TILE_X, 0}, TILE_SIZE, [] {
            if (Menu* m = Menu::instance.Get()) m->CalendarClick();
        });
    // Both tiles start inactive and at scale zero, so showing one takes activating it and scaling
    // it up.
    for (eng::RectTransform* b : {menu->buttonDaily, menu->buttonCalendar}) {
        b->transform()->SetLocalScale(eng::Vector3::Uniform(0));
        b->gameObject()->SetActive(false);
    }
}

void BuildDailyCalendar(int calendarOrder) {
    eng::Transform* canvas = UIKit::Canvas("DailyCalendarCanvas", calendarOrder);
    // The component sits on the canvas, outside the shade and the panel, so hiding those leaves it
    // active.
    auto* calendar = canvas->gameObject()->AddComponent<DailyCalendar>();
    calendar->shade = UIKit::Shade(canvas);
    // The image is enabled but its object is off, so the object's active flag alone shows or hides
    // the shade.
    calendar->shade->enabled = true;
    calendar->shade->gameObject()->SetActive(false);
    calendar->panel = UIKit::Panel("DailyCalendar", canvas, PANEL_SIZE, "DAILY CALENDAR");
    eng::Transform* p = calendar->panel->transform();
    calendar->month = UIKit::Label("Month", p, "", 34, {0, MONTH_Y}, {420, 50});
    calendar->streak = UIKit::Label("Streak", p, "", 30, {0, STREAK_Y}, {600, 44}, UIKit::GOLD);
    calendar->playedFace = UIKit::Sprite("button_orange");
    calendar->dayFace = UIKit::Sprite("row_bg");
    // The same play icon serves both arrows; a scale of -1 in x turns this one to the left.
    UIKit::IconButton("Earlier", p, "icon_play", {-ARROW_X, MONTH_Y}, ARROW_SIZE,
                      CalendarCall([](DailyCalendar& c) { c.MoveMonth(-1); }))
        ->transform()
        ->SetLocalScale({-1, 1, 1});
    UIKit::IconButton("Later", p, "icon_play", {ARROW_X, MONTH_Y}, ARROW_SIZE,
                      CalendarCall([](DailyCalendar& c) { c.MoveMonth(1); }));
    UIKit::IconButton("Close", p, "icon_close", CLOSE_POS, CLOSE_SIZE,
                      CalendarCall([](DailyCalendar& c) { c.Show(false); }));
    MakeGrid(calendar, p);
}
