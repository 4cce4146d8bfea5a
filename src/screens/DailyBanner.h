#pragma once
#include <string>

#include "engine/core/Component.h"

namespace eng {
class TextMesh;
}

// The line over the board of a daily game: its day, and whether this game is practice (the
// day's game that counts has been played) or the one that counts. Hidden in other games.
class DailyBanner : public eng::Component {
public:
    eng::TextMesh* text = nullptr;

    void Update() override;
    // What the line says now ("" outside a daily game).
    static std::string Line();
};
