#pragma once

// The dialog that is open (Data::idPopup), for the back key. The numbers are shown in the
// headless dump, so they never change; 5, 6, 8 and 9 are kept free and ignore the back key.
namespace DialogId {
inline constexpr int NONE = 0;
inline constexpr int SETTINGS = 1;
inline constexpr int GAME_OVER = 2;
inline constexpr int LEADERBOARD = 3;
inline constexpr int LEADERBOARD_NOTICE = 4;
inline constexpr int CONTINUE_OFFER = 7;
inline constexpr int HIGH_SCORE = 10;
inline constexpr int TIP = 11;
}  // namespace DialogId
