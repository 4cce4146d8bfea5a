#pragma once
#include <gtest/gtest.h>

#include <string>

#include "config/Data.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/host/HeadlessHost.h"
#include "leaderboard/RankTabs.h"
#include "scenes/GamePlayScene.h"
#include "storage/PlayerPrefs.h"
#include "support/TempDataDir.h"

// A private data folder and fresh game values for one test.
class TempInstall {
public:
    TempInstall() {
        Utilities::PlayerPrefs::Reset();
        Data::ResetForTests();
        RankTabs::ResetForTests();
    }
    ~TempInstall() {
        Data::ResetForTests();
        RankTabs::ResetForTests();
        Utilities::PlayerPrefs::Reset();
    }

private:
    TempDataDir dir_{"effects"};
};

// The real GamePlay scene of one game type, headless.
class GamePlaySceneFixture : public ::testing::Test {
protected:
    static constexpr float FRAME = 1.0f / 60.0f;

    void Open(int gameType) {
        Data::idTypeGame = gameType;
        Data::countHelp = 4;  // past the tutorial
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
