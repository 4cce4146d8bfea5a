#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "daily/DailyClock.h"
#include "daily/DailyGame.h"
#include "engine/core/Random.h"
#include "game/GameStateDump.h"
#include "replay/ReplayRecorder.h"
#include "game/game/FlowFixture.h"
#include "shared/daily/DailySeed.h"

namespace {

constexpr int64_t DAY = DailySeed::SECONDS_PER_DAY;

int64_t Day(const char* text) {
    return DailySeed::ParseDay(text).value_or(-1);
}

// A date of each type (2027-01-04 is a Monday).
const char* const PLAIN_8_DAY = "2027-01-04";
const char* const PLAIN_10_DAY = "2027-01-06";

// What a player sets and what the machine differs in, none of which may reach the daily game.
struct Player {
    uint64_t processSeed;
    int sound;
    bool allowRate;
    bool tipsSeen;
    std::string name;
};
const Player FIRST{1, 1, true, false, "Player101"};
const Player SECOND{987654321, 0, false, true, "Somebody else"};

// One player's installation opening the daily challenge of `date`, a data folder of its own.
class DailyPlayer {
public:
    DailyPlayer(const char* date, const Player& p)
        : day(Day(date)), fixture(std::make_unique<FlowFixture>(DailyGame::GameType(day), p.processSeed)) {
        Utilities::PlayerPrefs::SetInt(Data::KEY_SOUND, p.sound);
        Utilities::PlayerPrefs::Flush();
        settings = p;
        Open();
    }
    ~DailyPlayer() { DailyGame::ResetForTests(); }

    // The Daily tile: the day it picks, then the board scene; started again on the same data.
    void Open() {
        DailyGame::Open(day);
        fixture->Restart(DailyGame::GameType(day));
        Data::ALLOW_RATE = settings.allowRate;
        Data::isTipTime = Data::isTipBoomb = settings.tipsSeen;
        Data::namePlayer = settings.name;
        fixture->OpenTray(true);
    }

    FlowFixture& f() { return *fixture; }

    std::vector<std::pair<int, int>> Tray() {
        std::vector<std::pair<int, int>> out;
        for (const TrayPiece& p : f().tray()) out.emplace_back(p->id, p->idSprite);
        return out;
    }
    // The rules' state after a drop: the board, the tray, the score and the items.
    static nlohmann::ordered_json RulesState() {
        nlohmann::ordered_json s = DumpGameState();
        return {{"board", s["board"]}, {"tray", s["tray"]}, {"score", s["score"]}, {"items", s["items"]}};
    }
    // Drops the first tray piece that fits, at the first cell it fits on; false when none does.
    bool DropFirstFit() {
        for (const TrayPiece& p : f().tray())
            for (int i = 0; i < Data::MATRIX_N; ++i)
                for (int j = 0; j < Data::MATRIX_N; ++j)
                    if (p->CheckAbilitiInMatrixBlock(i, j)) {
                        f().DragTo(p, i, j);
                        f().host.RunFor(1.5f);
                        return true;
                    }
        return false;
    }
    std::vector<nlohmann::ordered_json> Play(int drops) {
        std::vector<nlohmann::ordered_json> states;
        for (int k = 0; k < drops && DropFirstFit(); ++k) states.push_back(RulesState());
        return states;
    }
    void FinishTheGame(int score) {
        f().BoardWithOneMoveLeft(score);
        f().PlayTheLastMove();
        f().host.RunFor(4);
    }

    int64_t day;
    Player settings;
    std::unique_ptr<FlowFixture> fixture;
};

TEST(DailyGame, TwoPlayersWithDifferentSettingsGetTheSameFirstTrayOfEachType) {
    SettingScope noAds("ads_enabled", "false", "true");
    for (int64_t d = Day("2027-01-04"); d < Day("2027-01-08"); ++d) {
        const std::string date = DailySeed::FormatDay(d);
        std::vector<std::pair<int, int>> first, second;
        {
            DailyPlayer a(date.c_str(), FIRST);
            EXPECT_EQ(Data::idTypeGame, DailySeed::TypeOfDay(d));
            first = a.Tray();
        }
        {
            DailyPlayer b(date.c_str(), SECOND);
            second = b.Tray();
        }
        ASSERT_EQ(first.size(), 3u) << date;
        EXPECT_EQ(first, second) << date;
    }
}

TEST(DailyGame, TwoPlayersMakingTheSameMovesPlayTheSameGameDropByDrop) {
    SettingScope noAds("ads_enabled", "false", "true");
    for (const char* date : {PLAIN_8_DAY, PLAIN_10_DAY}) {
        std::vector<nlohmann::ordered_json> first, second;
        {
            DailyPlayer a(date, FIRST);
            first = a.Play(14);
        }
        {
            DailyPlayer b(date, SECOND);
            second = b.Play(14);
        }
        ASSERT_GE(first.size(), 8u) << date;
        ASSERT_EQ(first.size(), second.size()) << date;
        for (size_t k = 0; k < first.size(); ++k) ASSERT_EQ(first[k], second[k]) << date << " drop " << k + 1;
    }
}

// The practice game after the first: dealt from the day's seed again, whatever the settings
// (the rate prompt's chance is one of them).
TEST(DailyGame, PlayAgainDealsTheDaysFirstTrayAgainForEveryone) {
    SettingScope noAds("ads_enabled", "false", "true");
    std::vector<std::pair<int, int>> opening, first, second;
    {
        DailyPlayer a(PLAIN_8_DAY, FIRST);
        opening = a.Tray();
        a.FinishTheGame(10);
        a.f().manager().RePlayButton();
        a.f().host.RunFor(3);
        first = a.Tray();
        EXPECT_TRUE(DailyGame::IsPractice());
    }
    {
        DailyPlayer b(PLAIN_8_DAY, SECOND);
        b.FinishTheGame(10);
        b.f().manager().RePlayButton();
        b.f().host.RunFor(3);
        second = b.Tray();
    }
    EXPECT_EQ(first, opening);
    EXPECT_EQ(second, opening);
}

TEST(DailyGame, ItsReplayTellsTheCheckerThatPlayAgainDrewNoRatePromptChance) {
    SettingScope noAds("ads_enabled", "false", "true");
    DailyPlayer a(PLAIN_8_DAY, FIRST);
    ASSERT_TRUE(Data::ALLOW_RATE);
    a.FinishTheGame(10);
    a.f().manager().RePlayButton();
    a.f().host.RunFor(3);
    const Replay& r = ReplayRecorder::Current();
    ASSERT_EQ(r.daily, PLAIN_8_DAY);
    ASSERT_FALSE(r.segments.empty());
    ASSERT_EQ(r.segments.back().start, Replay::Start::PLAY_AGAIN);
    // Played again with the flag set, the checker would draw the prompt's chance and deal
    // other pieces than the player got.
    EXPECT_EQ(r.segments.back().startFlags & Replay::RATE_ALLOWED, 0);
}

TEST(DailyGame, ANormalGameWithTheSameProcessSeedDealsADifferentTray) {
    SettingScope noAds("ads_enabled", "false", "true");
    std::vector<std::pair<int, int>> daily;
    {
        DailyPlayer a(PLAIN_8_DAY, FIRST);
        daily = a.Tray();
    }
    std::vector<std::pair<int, int>> normal;
    for (uint64_t seed : {1u, 2u, 3u}) {
        FlowFixture f(8, seed);
        f.OpenTray(true);
        normal.clear();
        for (const TrayPiece& p : f.tray()) normal.emplace_back(p->id, p->idSprite);
        if (normal != daily) break;
    }
    EXPECT_NE(normal, daily);
}

TEST(DailyGame, ItsSaveLeavesTheNormalGameOfTheSameTypeAlone) {
    SettingScope noAds("ads_enabled", "false", "true");
    FlowFixture f(8, 5);
    f.OpenTray(true);
    f.Fill(7, 7);
    f.manager().SaveGameData();
    const std::string normal = Utilities::PlayerPrefs::GetString("MapData0808", "");
    ASSERT_FALSE(normal.empty());

    DailyGame::Open(Day(PLAIN_8_DAY));
    f.Restart(8);
    f.OpenTray(true);
    f.Fill(0, 0);
    f.manager().SaveGameData();
    EXPECT_EQ(Utilities::PlayerPrefs::GetString("MapData0808", ""), normal);
    EXPECT_FALSE(Utilities::PlayerPrefs::GetString(DailyGame::SaveKey(Day(PLAIN_8_DAY)), "").empty());

    // And the normal board opened again finds its own game.
    DailyGame::Close();
    f.Restart(8);
    f.OpenTray(true);
    EXPECT_TRUE(f.cells().IsActiveCell(7, 7));
    EXPECT_FALSE(f.cells().IsActiveCell(0, 0));
    DailyGame::ResetForTests();
}

TEST(DailyGame, AGameKilledAndResumedDrawsWhatTheGameWouldHaveDrawn) {
    SettingScope noAds("ads_enabled", "false", "true");
    std::vector<nlohmann::ordered_json> straight, resumed;
    {
        DailyPlayer a(PLAIN_8_DAY, FIRST);
        straight = a.Play(12);
    }
    {
        DailyPlayer b(PLAIN_8_DAY, SECOND);
        resumed = b.Play(5);
        // The process ends; a new one, another process seed, resumes the day's game.
        eng::Random::InitState(424242);
        b.Open();
        EXPECT_EQ(DailyPlayer::RulesState()["tray"], resumed.back()["tray"]);
        for (const nlohmann::ordered_json& s : b.Play(7)) resumed.push_back(s);
    }
    ASSERT_EQ(straight.size(), 12u);
    ASSERT_EQ(resumed.size(), straight.size());
    for (size_t k = 0; k < straight.size(); ++k) EXPECT_EQ(straight[k], resumed[k]) << "drop " << k + 1;
}

// The player's clock, moved by the test.
struct TestClock {
    TestClock() {
        DailyClock::SetSource([this] { return now; });
    }
    ~TestClock() { DailyClock::SetSource({}); }
    int64_t now = 0;
};

TEST(DailyGame, AGameStartedBeforeMidnightCountsForTheDayItStartedOn) {
    SettingScope noAds("ads_enabled", "false", "true");
    TestClock clock;
    const int64_t day = Day(PLAIN_8_DAY);
    clock.now = day * DAY + DAY - 10;  // 23:59:50 UTC
    ASSERT_EQ(DailyGame::DayToOpen(DailyClock::Today()), day);
    DailyPlayer p(PLAIN_8_DAY, FIRST);
    p.Play(2);

    // Past midnight the program is started again: the tile resumes the game in progress.
    clock.now = (day + 1) * DAY + 5;
    ASSERT_EQ(DailyClock::Today(), day + 1);
    EXPECT_EQ(DailyGame::DayToOpen(DailyClock::Today()), day);
    p.Open();
    EXPECT_EQ(DailyGame::Day(), day);
    p.FinishTheGame(250);

    const DailyHistory history = DailyGame::History();
    ASSERT_NE(history.Find(day), nullptr);
    EXPECT_EQ(history.Find(day)->score, 251);
    EXPECT_FALSE(history.Counted(day + 1));
    // With that game over, the tile opens the new day.
    EXPECT_EQ(DailyGame::DayToOpen(DailyClock::Today()), day + 1);
}

TEST(DailyGame, OnlyTheFirstFinishedGameOfTheDayCountsAcrossARestart) {
    SettingScope noAds("ads_enabled", "false", "true");
    const int64_t day = Day(PLAIN_8_DAY);
    DailyPlayer p(PLAIN_8_DAY, FIRST);
    EXPECT_FALSE(DailyGame::IsPractice());
    p.FinishTheGame(120);
    EXPECT_TRUE(DailyGame::LastCounted());
    EXPECT_EQ(DumpGameState()["daily"]["practice"], false);

    // The program ends and starts again on the same data folder.
    DailyGame::ResetForTests();
    p.Open();
    EXPECT_TRUE(DailyGame::IsPractice());
    EXPECT_EQ(DumpGameState()["daily"], (nlohmann::ordered_json{{"date", PLAIN_8_DAY}, {"practice", true}}));
    p.FinishTheGame(5000);
    EXPECT_FALSE(DailyGame::LastCounted());
    EXPECT_EQ(DailyGame::History().Find(day)->score, 121);
    EXPECT_EQ(DailyGame::History().Days().size(), 1u);
}

}  // namespace
