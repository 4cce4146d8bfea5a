#pragma once
#include <string>

// What a screen-reader player hears of a game (eng::Announcer): the score after each drop
// with the lines it cleared, the clock's last seconds and the end of the game.
class Narration {
public:
    // The clock is read out from this many seconds on, once a second.
    static constexpr int LAST_SECONDS = 10;

    static std::string AfterDrop(int lines, int score);
    // Empty outside the last seconds, and for the same second twice.
    static std::string SecondsLeft(float seconds, int& lastSaid);
    static std::string GameOver(int score, int best);
    static void Say(const std::string& text);
};
