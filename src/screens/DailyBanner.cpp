/*
 * Keeps the daily line in step with the game by polling: the text is set and its object switched
 * only when they differ from what is already shown.
 */
#include "screens/DailyBanner.h"

#include "daily/DailyGame.h"
#include "engine/core/GameObject.h"
#include "engine/render/TextMesh.h"
#include "shared/daily/DailySeed.h"

std::string DailyBanner::Line() {
    if (!DailyGame::Active()) return "";
    const std::string day = "DAILY " + DailySeed::FormatDay(DailyGame::Day());
    return DailyGame::IsPractice() ? day + " - PRACTICE, NOT COUNTED" : day + " - THIS GAME COUNTS";
}

void DailyBanner::Update() {
    if (!text) return;
    const std::string line = Line();
    if (line != text->text()) text->SetText(line);
    // Equal values mean the object is shown with nothing to say, or hidden with a line.
    if (text->gameObject()->activeSelf() == line.empty()) text->gameObject()->SetActive(!line.empty());
}
