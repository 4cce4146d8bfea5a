/*
 * Builds the short English sentences that are spoken during play and passes them to the announcer;
 * it keeps no state, so the caller holds the last second spoken.
 */
#include "game/Narration.h"

#include <cmath>

#include "engine/platform/Announcer.h"

std::string Narration::AfterDrop(int lines, int score) {
    std::string out;
    if (lines == 1) out = "1 line cleared. ";
    if (lines > 1) out = std::to_string(lines) + " lines cleared. ";
    return out + "Score " + std::to_string(score);
}

std::string Narration::SecondsLeft(float seconds, int& lastSaid) {
    // Rounds up: 9.2 seconds left is spoken as 10 and 0.3 as 1.
    const int whole = static_cast<int>(std::ceil(seconds));
    if (whole <= 0 || whole > LAST_SECONDS || whole == lastSaid) return "";
    lastSaid = whole;
    return whole == 1 ? "1 second left" : std::to_string(whole) + " seconds left";
}

std::string Narration::GameOver(int score, int best) {
    return "Game over. Score " + std::to_string(score) + ", best " + std::to_string(best);
}

void Narration::Say(const std::string& text) {
    eng::Announcer::Say(text);
}
