#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Weak.h"

namespace eng {
class Image;
class Text;
struct Sprite;
}  // namespace eng

// The month view of the daily challenge: each day of the month with the score of its game that
// counted and its place on that day's board, today marked, and the current and longest streak.
// Opened from the menu; months before and after are a press away. The places shown are the
// history's, asked afresh of the leaderboard server for the month shown.
class DailyCalendar : public eng::Component {
public:
    static inline eng::Weak<DailyCalendar> instance;
    static constexpr int WEEKS = 6;
    static constexpr int DAYS_IN_WEEK = 7;

    struct DayCell {
        eng::Image* face = nullptr;
        eng::Text* number = nullptr;
        eng::Text* score = nullptr;
    };
    eng::Image* panel = nullptr;
    eng::Image* shade = nullptr;
    eng::Text* month = nullptr;
    eng::Text* streak = nullptr;
    std::vector<DayCell> cells;  // WEEKS x DAYS_IN_WEEK, Monday first
    // A day played, and any other day of the month.
    const eng::Sprite* playedFace = nullptr;
    const eng::Sprite* dayFace = nullptr;

    void Awake() override;
    void Show(bool shown);
    bool IsShown() const;
    // Months from the one shown; the view never goes past today's month.
    void MoveMonth(int delta);
    // Year * 12 + month - 1 of the month shown.
    int ShownMonth() const { return shownMonth; }
    void Refresh();

    // What a day's cell says under its number: score and place, or nothing.
    static std::string ScoreLine(int score, int place);
    static std::string MonthTitle(int monthIndex);
    static std::string StreakLine(int current, int longest);

private:
    int shownMonth = 0;
    int TodaysMonth() const;
    void AskForPlaces();
};
