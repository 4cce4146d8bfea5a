#pragma once

// What a board cell holds. The numbers are stored in saved games, tutorial boards and dumps,
// so they never change; the last three are the item kinds.
namespace CellStatus {
inline constexpr int EMPTY = 0;
inline constexpr int JEWEL = 1;
inline constexpr int STAR = 2;
inline constexpr int BOMB = 3;
inline constexpr int ROCKET = 4;
inline constexpr int ADD_TIME = 5;

inline constexpr bool IsItem(int status) {
    return status == BOMB || status == ROCKET || status == ADD_TIME;
}
}  // namespace CellStatus
