#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

// The player's daily challenges: for each UTC day played, the score of the game that counted
// (the first one finished that day) and its place on the day's board once known. Kept as one
// line of text in the file store; what is read back is checked entry by entry, and a damaged
// entry is dropped, never trusted.
class DailyHistory {
public:
    // A year and a month of calendar past the longest month view.
    static constexpr size_t MAX_DAYS = 400;
    static constexpr int NO_PLACE = 0;

    struct Entry {
        int score = 0;
        int place = NO_PLACE;
        bool operator==(const Entry&) const = default;
    };

    static DailyHistory Parse(std::string_view text);
    std::string Serialize() const;

    // The first finished game of `day` counts: true when this one did, false (nothing changes)
    // when that day already has its game.
    bool RecordFinished(int64_t day, int score);
    bool Counted(int64_t day) const;
    const Entry* Find(int64_t day) const;
    void SetPlace(int64_t day, int place);

    // Days played in a row up to today; a day not yet played today keeps yesterday's run alive.
    int CurrentStreak(int64_t today) const;
    int LongestStreak() const;

    const std::map<int64_t, Entry>& Days() const { return days; }

private:
    std::map<int64_t, Entry> days;
    void Trim();
};
