#include "game/GameStateDump.h"

#include "board/BoardDump.h"
#include "config/Data.h"
#include "effects/EffectsDump.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/World.h"
#include "game/Manager.h"
#include "pieces/Block.h"

namespace {

nlohmann::ordered_json DumpFlags() {
    return {{"isPauseGame", Data::isPauseGame},
            {"isGameOver", Data::isGameOver},
            {"idPopup", Data::idPopup},
            {"countHelp", Data::countHelp}};
}

nlohmann::ordered_json DumpTray(const Manager* manager) {
    nlohmann::ordered_json tray = nlohmann::ordered_json::array();
    if (!manager) return tray;
    for (const Block* block : manager->LiveBlocks())
        tray.push_back({{"id", block->id},
                        {"slot", block->idPosInBot},
                        {"colour", block->idSprite},
                        {"dimmed", !block->isVisible}});
    return tray;
}

// The sounds started since the previous dump.
nlohmann::ordered_json DumpSounds() {
    static size_t reported = 0;
    const auto& played = eng::AudioDevice::Played();
    if (played.size() < reported) reported = 0;
    nlohmann::ordered_json sounds = nlohmann::ordered_json::array();
    for (size_t k = reported; k < played.size(); ++k)
        sounds.push_back({{"name", played[k].clip}, {"volume", played[k].volume}});
    reported = played.size();
    return sounds;
}

}  // namespace

nlohmann::ordered_json DumpGameState() {
    const Manager* manager = Manager::instance.Get();
    nlohmann::ordered_json state;
    state["scene"] = eng::World::ActiveSceneName();
    state["gameType"] = Data::idTypeGame;
    state["score"] = manager ? manager->score : 0;
    state["bestScore"] = manager ? manager->bestScore : 0;
    state["flags"] = DumpFlags();
    state["board"] = DumpBoard();
    state["tray"] = DumpTray(manager);
    state["effects"] = DumpEffects();
    state["sounds"] = DumpSounds();
    return state;
}
