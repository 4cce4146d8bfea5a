#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/Data.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/host/HeadlessHost.h"
#include "engine/input/Screen.h"
#include "engine/platform/Services.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UI.h"
#include "game/Manager.h"
#include "leaderboard/RankTabs.h"
#include "scenes/GamePlayScene.h"
#include "scenes/MenuScene.h"
#include "storage/PlayerPrefs.h"
#include "support/TempDataDir.h"

// Both real scenes, headless, on a fresh installation of a player past the tutorial: data
// and cache directories of their own, nothing stored but the tutorial count, no ads (so that
// endings open their screens directly).
class ScreensFixture : public ::testing::Test {
protected:
    static constexpr float FRAME = 1.0f / 60.0f;

    explicit ScreensFixture(int width = 540, int height = 960) : host(1, width, height) {
        Utilities::PlayerPrefs::Reset();
        Data::ResetForTests();
        RankTabs::ResetForTests();
        eng::Services::ResetForTests();
        eng::Services::SetHeadless(true);
        eng::AudioDevice::ClearPlayed();
        RegisterMenuScene();
        RegisterGamePlayScene();
        Utilities::PlayerPrefs::SetInt(Data::KEY_HELP, 4);
        Data::countHelp = 4;
    }
    ~ScreensFixture() override {
        eng::World::Reset();
        eng::AudioDevice::ClearPlayed();
        eng::Services::ResetForTests();
        Utilities::PlayerPrefs::Reset();
        Data::ResetForTests();
        RankTabs::ResetForTests();
    }

    // The menu, once its entrance has finished.
    void OpenMenu() {
        host.LoadScene("Menu");
        host.RunFor(2.0f);
    }
    // The board of a game type, once its first real step has run (pieces in the tray).
    void OpenGame(int type) {
        Data::idTypeGame = type;
        host.LoadScene("GamePlay");
        host.RunFor(Manager::FirstStepDelay() + 0.7f);
    }

    void Run(float seconds) { host.RunFor(seconds, FRAME); }
    void Escape() {
        host.QueueKey(eng::KeyCode::Escape);
        host.Frame(FRAME);
    }

    // Where a press lands on `go` (the middle of the screen pixels where it is the topmost
    // target); fails the test when nothing of it can be pressed.
    eng::Vector2 ScreenPointOf(const eng::GameObject* go) {
        double sx = 0, sy = 0;
        int n = 0;
        for (int y = 2; y < eng::Screen::height; y += 16)
            for (int x = 2; x < eng::Screen::width; x += 16)
                if (eng::UI::RaycastAt({float(x), float(y)}) == go) {
                    sx += x;
                    sy += y;
                    ++n;
                }
        EXPECT_GT(n, 0) << go->name << " cannot be pressed";
        return n ? eng::Vector2{float(sx / n), float(sy / n)} : eng::Vector2{-100, -100};
    }
    // A finger pressed on `go` and lifted in the next frame.
    void Tap(const eng::GameObject* go) { TapAt(ScreenPointOf(go)); }
    void TapAt(eng::Vector2 p) {
        host.QueueTouch(eng::TouchPhase::Began, p);
        host.Frame(FRAME);
        host.QueueTouch(eng::TouchPhase::Ended, p);
        host.Frame(FRAME);
    }
    static eng::GameObject* Child(eng::GameObject* go, const std::string& path) {
        eng::Transform* t = go->transform()->Find(path);
        EXPECT_NE(t, nullptr) << "no " << path << " under " << go->name;
        return t ? t->gameObject() : nullptr;
    }

    static int Count(const std::string& sound) {
        int n = 0;
        for (const auto& p : eng::AudioDevice::Played()) n += p.clip == sound;
        return n;
    }
    static std::vector<double> Times(const std::string& sound) {
        std::vector<double> out;
        for (const auto& p : eng::AudioDevice::Played())
            if (p.clip == sound) out.push_back(p.time);
        return out;
    }
    static float VolumeOf(const std::string& sound) {
        for (const auto& p : eng::AudioDevice::Played())
            if (p.clip == sound) return p.volume;
        return -1;
    }
    // A game in progress is in the file store (reading it may leave an empty entry behind).
    static bool GameSaved() {
        return !Utilities::PlayerPrefs::GetString(Data::KEY_GAME_DATA).value_or("").empty();
    }
    // What a later run of the game finds in the file store.
    static void Restart() { Utilities::PlayerPrefs::Reset(); }

    static float ScaleOf(const eng::Component* c) { return c->transform()->localScale().x; }
    static float ScaleOf(const eng::GameObject* go) { return go->transform()->localScale().x; }
    static float ScaleOf(const eng::Transform* t) { return t->localScale().x; }

    eng::HeadlessHost host;
    TempDataDir temp{"screens"};  // made after the host, dropped before it
};
