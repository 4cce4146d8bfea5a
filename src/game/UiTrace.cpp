/*
 * Appends the visible game state to a file as one JSON line whenever it differs from the last line
 * written. Nothing is created unless the setting names a path; after that, each Update builds the
 * line and compares its text with the previous one.
 */
#include "game/UiTrace.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "config/Data.h"
#include "engine/core/GameObject.h"
#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "engine/platform/Announcer.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Selectable.h"
#include "game/Manager.h"

void UiTrace::StartIfAsked() {
    const std::string path = eng::Settings::Get("ui_trace", "");
    if (path.empty()) return;
    eng::GameObject* go = eng::World::Create("UiTrace");
    // The path is set only after AddComponent returns, so code run inside that call must not read
    // it.
    go->AddComponent<UiTrace>()->path = path;
}

void UiTrace::Awake() {
    eng::World::DontDestroyOnLoad(gameObject());
}

void UiTrace::Update() {
    const eng::Selectable* focus = eng::FocusNavigator::Focused();
    const Manager* manager = Manager::instance.Get();
    const auto& said = eng::Announcer::Said();
    nlohmann::ordered_json line = {{"scene", eng::World::ActiveSceneName()},
                                   {"dialog", Data::idPopup},
                                   {"gameOver", Data::isGameOver},
                                   {"score", manager ? manager->score : 0},
                                   {"countStep", manager ? manager->items.countStep : 0},
                                   {"focus", focus ? focus->gameObject()->name : ""},
                                   {"said", said.empty() ? "" : said.back()}};
    std::string text = line.dump();
    if (text == last_) return;
    last_ = std::move(text);
    // The file is opened and closed for each line, so a reader sees it at once; append mode keeps
    // earlier lines.
    std::ofstream(path, std::ios::app) << last_ << "\n";
}
