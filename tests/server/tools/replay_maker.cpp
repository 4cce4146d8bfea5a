// Real replays for the server's tests of checking: games played by the game tests' greedy
// player, then changed after the game the ways a cheater holding the format could change them,
// each written again whole (a valid file, its checksum made anew).
//   replay_maker OUT_DIR PLAYER
// writes OUT_DIR/NAME.mwr for each NAME below and OUT_DIR/replays.txt, one "NAME TYPE SCORE" line
// each: the game type and score its header claims.
#include <fstream>
#include <iostream>
#include <string>

#include "daily/DailyGame.h"
#include "engine/core/Log.h"
#include "engine/platform/FileIO.h"
#include "game/replay/BotGame.h"
#include "replay/ReplayFile.h"
#include "shared/daily/DailySeed.h"
#include "support/TempDataDir.h"

namespace {

constexpr int SEED = 7;
constexpr int GAME_SECONDS = 60;
// The player waits most of the hours a replay may last before the first move: the checker has
// every tick of them to play.
constexpr uint32_t IDLE_TICKS = 3u * 3600u * Replay::TICKS_PER_SECOND;
constexpr int SCORE_RAISE = 100;

Replay Played(int gameType, const std::string& player) {
    Replay r = BotGame::Play(gameType, SEED, GAME_SECONDS).replay;
    r.player = player;
    return r;
}

// The daily challenge of DAILY_DATE, opened as the Daily tile opens it.
constexpr const char* DAILY_DATE = "2027-01-06";

Replay PlayedDaily(const std::string& player) {
    const int64_t day = DailySeed::ParseDay(DAILY_DATE).value_or(0);
    DailyGame::Open(day);
    Replay r = Played(DailyGame::GameType(day), player);
    DailyGame::ResetForTests();
    return r;
}

Replay::Event* FirstDrop(Replay& r) {
    for (Replay::Segment& s : r.segments)
        for (Replay::Event& e : s.events)
            if (e.kind == Replay::Kind::DROP) return &e;
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: replay_maker OUT_DIR PLAYER\n";
        return 1;
    }
    const std::string out = argv[1], player = argv[2];
    eng::Log::SetQuiet(true);
    TempDataDir data("replay-maker");
    const Replay game = Played(10, player);
    Replay edited = game;
    edited.score += SCORE_RAISE;
    Replay moved = game;
    if (Replay::Event* drop = FirstDrop(moved)) drop->c = static_cast<uint8_t>((drop->c + 1) % 10);
    Replay retyped = game;
    retyped.gameType = 8;
    Replay idle = game;
    for (Replay::Event& e : idle.segments.front().events) e.tick += IDLE_TICKS;
    const Replay small = Played(8, player);
    const Replay daily = PlayedDaily(player);
    // The same game said to be the next week's challenge on its board (a Wednesday too).
    Replay relabelled = daily;
    relabelled.daily = "2027-01-13";
    std::ofstream list(out + "/replays.txt");
    for (const auto& [name, r] : {std::pair<const char*, const Replay&>{"game", game},
                                  {"score-edited", edited},
                                  {"input-changed", moved},
                                  {"type-changed", retyped},
                                  {"idle-for-hours", idle},
                                  {"other-board", small},
                                  {"daily", daily},
                                  {"daily-relabelled", relabelled}}) {
        if (!eng::AtomicWriteFile(out + "/" + name + ".mwr", ReplayFile::Write(r))) return 1;
        list << name << " " << r.gameType << " " << r.score << "\n";
    }
    return list ? 0 : 1;
}
