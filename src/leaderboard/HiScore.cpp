#include "leaderboard/HiScore.h"

#include "engine/ui/Graphic.h"

void HiScore::setStt(int stt) {
    if (txtStt) txtStt->SetText("#" + std::to_string(stt));
}

void HiScore::setName(const std::string& playerName) {
    if (txtName) txtName->SetText(playerName);
}

void HiScore::setScore(int score) {
    if (txtScore) txtScore->SetText(std::to_string(score));
}
