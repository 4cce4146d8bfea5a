#pragma once
#include <cstdint>
#include <string>

#include "daily/DailyHistory.h"

// The daily challenge as the game plays it: which day's game is open, its saves (under keys
// of their own, one per day, so the normal game of the same type keeps its save), its random
// source (seeded from the day alone for every new game of that day, carried through a save so a
// resumed game draws what it would have drawn) and the rule that the first game finished
// on a day is the one that counts. A game keeps the day it was opened on, after midnight too.
class DailyGame {
public:
    static inline const std::string KEY_HISTORY = "DailyHistory";
    // The day whose game was opened last: its save, when there is one, is resumed first.
    static inline const std::string KEY_LAST_OPENED = "DailyLastOpened";
    static inline const std::string KEY_SAVE_PREFIX = "MapDataDaily";
    static inline const std::string RANDOM_SUFFIX = "_random";

    // The day the Daily tile opens at `today`: a game of an earlier day still in progress
    // first, else today's.
    static int64_t DayToOpen(int64_t today);
    // Makes `day`'s challenge the game to open: its type, its keys. Data::Init runs.
    static void Open(int64_t day);
    // Data::Init puts the type's own keys back: the open daily game takes its keys again.
    static void ApplyKeys();
    // Back to the normal games (a game-type tile).
    static void Close();
    static bool Active();
    static int64_t Day();
    static int GameType(int64_t day);
    static std::string SaveKey(int64_t day);

    // Called where a new game is about to deal its first tray: the day's seed.
    static void SeedNewGame();
    // Called right before the daily game is saved, and where the saved game is taken back.
    static void NoteRandomForSave();
    static void RestoreRandomFromSave();
    // The save was deleted: its random state goes with it.
    static void DropSave();

    // The game reached its game-over: true when it is the one that counts for its day.
    static bool Finished(int score);
    // A game begun on a day that already had its counted game is practice (decided where it
    // begins, so the game that counts stays the one that counted after its game-over).
    static bool IsPractice();
    // What the last game-over of a daily game did: counted for its day, or not.
    static bool LastCounted();

    static DailyHistory History();
    static void StoreHistory(const DailyHistory& history);

    static void ResetForTests();
};
