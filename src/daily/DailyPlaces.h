#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "leaderboard/LeaderBoardDatas.h"

// The player's places on the daily boards as the leaderboard server ranks them. Every answer of
// the daily board (a day and the two before it) goes into the history; the calendar asks for the
// days of the month it shows. Offline, or for a day the server no longer keeps, the history keeps
// what it had.
class DailyPlaces {
public:
    // The server's default for the days a board is kept after its day: older ones are not asked.
    static constexpr int64_t DAYS_KEPT = 30;
    // One answer holds a day and the two before it.
    static constexpr int64_t DAYS_AN_ANSWER = 3;

    // `ranks` are those of `lastDay` and the two days before it; true when a place changed.
    static bool Store(int64_t lastDay, const LeaderBoardDatas::Ranks& ranks);
    // Asks for the places of the days among `days` that the history has a game of; `changed`
    // is called after each answer that stored a place.
    static void Fetch(const std::vector<int64_t>& days, int64_t today, std::function<void()> changed);
    // The days Fetch asks for (each answer the day and the two before it), newest first.
    static std::vector<int64_t> AskedDays(std::vector<int64_t> played, int64_t today);
};
