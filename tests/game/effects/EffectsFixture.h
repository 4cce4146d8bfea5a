#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "config/Data.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/host/HeadlessHost.h"
#include "engine/platform/Application.h"
#include "scenes/GamePlayScene.h"
#include "storage/PlayerPrefs.h"

// A private data folder and fresh game values for one test.
class TempInstall {
public:
    TempInstall() {
        std::string pattern = (std::filesystem::temp_directory_path() / "mw-effects-XXXXXX").string();
        if (::mkdtemp(pattern.data())) root = pattern;
        eng::Application::SetDataPaths(root + "/data", root + "/cache");
        Utilities::PlayerPrefs::Reset();
        Data::ResetForTests();
    }
    ~TempInstall() {
        Data::ResetForTests();
        Utilities::PlayerPrefs::Reset();
        eng::Application::SetDataPaths("", "");
        std::error_code ec;
        if (!root.empty()) std::filesystem::remove_all(root, ec);
    }
    std::string root;
};

// The real GamePlay scene of one game type, headless.
class GamePlaySceneFixture : public ::testing::Test {
protected:
    static constexpr float FRAME = 1.0f / 60.0f;

    void Open(int gameType) {
        Data::idTypeGame = gameType;
        RegisterGamePlayScene();
        host.LoadScene("GamePlay");
    }
    // Seconds of 60 fps frames since the scene opened.
    void RunUntil(double seconds) {
        while (eng::Time::unscaledTime + FRAME / 2 < seconds) host.Frame(FRAME);
    }

    TempInstall install;
    eng::HeadlessHost host;
};

// Live objects of the world with this name.
inline int CountNamed(const std::string& name) {
    int n = 0;
    for (eng::GameObject* go : eng::World::AllObjects())
        if (!go->IsDestroyed() && go->name == name) ++n;
    return n;
}
