#pragma once
#include <string>

#include "engine/core/Component.h"

namespace eng {
class Text;
}

// The player's own row on the leaderboard: position, name and score.
class HiScore : public eng::Component {
public:
    eng::Text* txtStt = nullptr;  // may be absent
    eng::Text* txtName = nullptr;
    eng::Text* txtScore = nullptr;

    void setStt(int stt);
    void setName(const std::string& playerName);
    void setScore(int score);
    // The avatar is not shown.
    void setAvt(int /*idAvt*/) {}
};
