#pragma once

class Menu;
namespace eng {
class Transform;
}

// Scene data of the daily challenge in the menu: on either side of the mascot, the Daily tile
// (the day's game, with the date and the streak under it) and the calendar's button; and the
// calendar itself, a month of day cells in a panel over its shade, hidden, on its own canvas
// of sorting order `calendarOrder`.
void BuildDailyTiles(Menu* menu, eng::Transform* canvas);
void BuildDailyCalendar(int calendarOrder);
