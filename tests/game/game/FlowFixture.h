#pragma once
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/ads/HouseAds.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UI.h"
#include "game/GameData.h"
#include "game/scenes/GamePlayFixture.h"
#include "leaderboard/RankTabs.h"
#include "storage/PlayerPrefs.h"
#include "support/SettingScope.h"

// Collects the engine's warnings while it lives.
class LogCapture {
public:
    LogCapture() {
        eng::Log::SetSink([this](eng::LogLevel level, const std::string& line) {
            if (level != eng::LogLevel::Info) warnings.push_back(line);
        });
    }
    ~LogCapture() { eng::Log::SetSink({}); }
    bool Mentions(const std::string& text) const {
        for (const std::string& w : warnings)
            if (w.find(text) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> warnings;
};

// The real GamePlay scene for whole games: a board with one move left, the ads' controls,
// the stored values, and the application closed and started again on the same data.
class FlowFixture : public GamePlayFixture {
public:
    // Holes (0, 0), (0, 1), (1, 0), (1, 1); tray: a single square, #### and ###. The square
    // fits anywhere in the holes; after it no piece fits and no line was completed.
    static constexpr int SINGLE = 28;
    static constexpr int BAR4 = 4;
    static constexpr int BAR3 = 2;
    static inline const std::vector<std::pair<int, int>> HOLES = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};

    explicit FlowFixture(int gameType = 8, uint64_t seed = 1, int countHelp = HELP_DONE)
        : GamePlayFixture(gameType, seed, countHelp), type(gameType) {}

    void BoardWithOneMoveLeft(int score) {
        // The holes are emptied too: an earlier drop may have filled one of them.
        for (auto [i, j] : HOLES) cells().SetActiveCell(false, 0, 0, i, j);
        FillAllBut(HOLES);
        manager().SetScore(score - manager().score);
        SetTray({SINGLE, BAR4, BAR3});
    }
    // Drops the single square at (0, 0): the game ends or the continue is offered.
    void PlayTheLastMove() { DragTo(tray()[0], 0, 0); }

    // The window closes (the application goes to the background first, as the desktop host
    // does) and the game starts again on the same data directory, straight into `gameType`.
    void Relaunch(std::optional<int> gameType = std::nullopt) {
        eng::World::SendApplicationPause(true);
        Restart(gameType);
    }
    // The process ends without warning: nothing is told.
    void Restart(std::optional<int> gameType = std::nullopt) {
        if (gameType) type = *gameType;
        eng::World::Reset();
        eng::Time::Reset();
        eng::Input::Clear();
        eng::UI::Reset();
        Utilities::PlayerPrefs::Reset();
        Data::ResetForTests();
        RankTabs::ResetForTests();
        Data::isSound = 1;
        Data::idTypeGame = type;
        // What the start-up reads; an installation that never stored it keeps its first count.
        Data::countHelp = Utilities::PlayerPrefs::HasKey(Data::KEY_HELP)
                              ? Utilities::PlayerPrefs::GetInt(Data::KEY_HELP)
                              : helpAtStart;
        eng::AudioDevice::ClearPlayed();
        RegisterGamePlayScene();
        host.LoadScene("GamePlay");
    }

    // Runs frames until `predicate` holds or `limit` seconds have passed; the seconds it took.
    template <class Predicate>
    float RunUntil(Predicate predicate, float limit) {
        float t = 0;
        while (!predicate() && t < limit) {
            host.Frame(FRAME);
            t += FRAME;
        }
        return t;
    }
    // The frame in which a rewarded video is loaded.
    void WaitForVideo() {
        RunUntil([] { return eng::HouseAds::IsRewardedVideoAvailable(); }, 5);
        ASSERT_TRUE(eng::HouseAds::IsRewardedVideoAvailable());
    }

    static std::string StoredGame() { return Utilities::PlayerPrefs::GetString(Data::KEY_GAME_DATA, ""); }
    static bool HasStoredGame() {
        return Utilities::PlayerPrefs::HasKey(Data::KEY_GAME_DATA) && !StoredGame().empty();
    }
    static int StoredBest() { return Utilities::PlayerPrefs::GetInt(Data::KEY_BEST_SCORE, 0); }

    int FilledCount() const {
        int n = 0;
        for (int i = 0; i < Data::MATRIX_N; ++i)
            for (int j = 0; j < Data::MATRIX_N; ++j) n += cells().IsActiveCell(i, j) ? 1 : 0;
        return n;
    }
    int CountPlayed(const std::string& name) const {
        int n = 0;
        for (const auto& p : eng::AudioDevice::Played()) n += p.clip == name ? 1 : 0;
        return n;
    }
    bool CaptionShown() const {
        return manager().spriteEnd && manager().spriteEnd->gameObject()->activeSelf();
    }

    int type;
};
