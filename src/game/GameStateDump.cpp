/*
 * Collects a JSON picture of the running game from the Manager, the global Data and the dump
 * functions of other parts. DumpGameState puts the sections together, and small helpers build
 * those that need more than one value. A scene without a Manager still gives every key, with zeros
 * for the numbers and an empty tray.
 */
#include "game/GameStateDump.h"

#include "board/BoardDump.h"
#include "config/Data.h"
#include "config/PlayerOptions.h"
#include "daily/DailyGame.h"
#include "effects/EffectsDump.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Selectable.h"
#include "game/Manager.h"
#include "items/ItemsDump.h"
#include "pieces/Block.h"
#include "shared/daily/DailySeed.h"

namespace {

nlohmann::ordered_json DumpFlags() {
    return {{"isPauseGame", Data::isPauseGame},
            {"isGameOver", Data::isGameOver},
            {"idPopup", Data::idPopup},
            {"countHelp", Data::countHelp},
            {"isHaveRocketFly", Data::isHaveRocketFly}};
}

// The board being taught, the one cell its piece may go to (null on board 3 and after) and
// whether the hand is showing the move.
nlohmann::ordered_json DumpTutorial(const Manager* manager) {
    const BPoint target = Block::TutorialTarget();
    // Each pointer is tested before the next is followed, as there may be no Manager or no hand
    // set on it.
    const bool handShown =
        manager && manager->guideHand.hand && manager->guideHand.hand->gameObject()->activeSelf();
    // array() makes the target a list [x, y]; with nullptr in the other branch the conditional
    // still has one JSON type.
    return {{"countHelp", Data::countHelp},
            {"target", target.status ? nlohmann::ordered_json::array({target.x, target.y}) : nullptr},
            {"handShown", handShown}};
}

nlohmann::ordered_json DumpDaily() {
    // Becomes JSON null, so the "daily" key stays in the dump and null tells a reader that no
    // daily game is on.
    if (!DailyGame::Active()) return nullptr;
    return {{"date", DailySeed::FormatDay(DailyGame::Day())}, {"practice", DailyGame::IsPractice()}};
}

nlohmann::ordered_json DumpTray(const Manager* manager) {
    nlohmann::ordered_json tray = nlohmann::ordered_json::array();
    if (!manager) return tray;
    // The slot is written with the piece, so a reader need not take it from the place in the list.
    // "dimmed" is the reverse of isVisible.
    for (const Block* block : manager->LiveBlocks())
        tray.push_back({{"id", block->id},
                        {"slot", block->idPosInBot},
                        {"colour", block->idSprite},
                        {"dimmed", !block->isVisible}});
    return tray;
}

// The control the keys or the pad would press, by its object's name; empty while none is.
std::string FocusedName() {
    const eng::Selectable* s = eng::FocusNavigator::Focused();
    return s ? s->gameObject()->name : "";
}

nlohmann::ordered_json DumpOptions() {
    const PlayerOptions& o = PlayerOptions::Current();
    return {{"reducedMotion", o.reducedMotion}, {"textSize", o.textSize}, {"highContrast", o.highContrast}};
}

}  // namespace

nlohmann::ordered_json DumpGameState() {
    const Manager* manager = Manager::instance.Get();
    // ordered_json keeps members in the order of their first assignment, so moving a line below
    // changes the order of the text.
    nlohmann::ordered_json state;
    state["scene"] = eng::World::ActiveSceneName();
    state["gameType"] = Data::idTypeGame;
    state["score"] = manager ? manager->score : 0;
    state["bestScore"] = manager ? manager->bestScore : 0;
    state["flags"] = DumpFlags();
    state["board"] = DumpBoard();
    state["tray"] = DumpTray(manager);
    state["tutorial"] = DumpTutorial(manager);
    state["effects"] = DumpEffects();
    state["countStep"] = manager ? manager->items.countStep : 0;
    state["ratioShowRocket"] = manager ? manager->items.ratioShowRocket : 0;
    state["items"] = DumpItems();
    state["daily"] = DumpDaily();
    state["options"] = DumpOptions();
    state["focus"] = FocusedName();
    return state;
}
