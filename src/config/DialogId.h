#pragma once

// The dialog that is open (Data::idPopup), for the back key. The numbers are shown in the
// headless dump, so they never change.
namespace DialogId {
inline constexpr int NONE = 0;
inline constexpr int SETTINGS = 1;
inline constexpr int GAME_OVER = 2;
inline constexpr int LEADERBOARD = 3;
inline constexpr int LEADERBOARD_NOTICE = 4;
inline constexpr int CONTINUE_OFFER = 7;
inline constexpr int HIGH_SCORE = 10;
inline constexpr int TIP = 11;
inline constexpr int OPTIONS = 20;
inline constexpr int CONTROLS = 21;
inline constexpr int DAILY_CALENDAR = 12;
inline constexpr int REPLAYS = 13;

// Numbers kept free; the back key in play ignores them rather than open the settings.
inline constexpr bool IsUnused(int id) {
    return id == 5 || id == 6 || id == 8 || id == 9;
}
}  // namespace DialogId
