#include "leaderboard/HiScore.h"

#include "engine/ui/Graphic.h"

void HiScore::setStt(int stt) {
    if (!txtStt) return;
    // The server answers place 0 for a player with nothing on the board.
    if (stt <= 0) {
        txtStt->SetText("-");
        return;
    }
    // Appended in steps: `"#" + std::to_string(stt)` makes GCC 12 warn falsely at -O3.
    std::string text = "#";
    text += std::to_string(stt);
    txtStt->SetText(text);
}

void HiScore::setName(const std::string& playerName) {
    if (txtName) txtName->SetText(playerName);
}

void HiScore::setScore(int score) {
    if (txtScore) txtScore->SetText(std::to_string(score));
}
