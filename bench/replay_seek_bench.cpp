// Jumps on the playback bar: how long a jump takes to land, from the start of the replay to
// its end (the longest jump back: the game is played again from its start) and to its middle,
// for a 10-minute game on the 10 x 10 board played by the tests' greedy player. Goal: a jump
// lands within a second. The world is stepped in one frame without drawing, as the window does.
#include <benchmark/benchmark.h>

#include "engine/core/Log.h"
#include "engine/host/FrameSteps.h"
#include "engine/host/HeadlessHost.h"
#include "game/replay/BotGame.h"
#include "replay/PlaybackController.h"
#include "scenes/GamePlayScene.h"
#include "support/TempDataDir.h"

namespace {

constexpr int TEN_MINUTES = 600;

const BotGame::Result& TenMinuteGame() {
    static const BotGame::Result game = [] {
        eng::Log::SetQuiet(true);
        return BotGame::Play(10, 20270102, TEN_MINUTES);
    }();
    return game;
}

// The share of the replay the jump goes to, in hundredths.
void BM_JumpBackFromTheEnd(benchmark::State& state) {
    const BotGame::Result& game = TenMinuteGame();
    TempDataDir dir("seek-bench");
    eng::HeadlessHost host(1);
    RegisterGamePlayScene();
    std::string error;
    if (!PlaybackController::Open(game.replay, error, "GamePlay", false)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const uint64_t length = PlaybackController::Length();
    const uint64_t target = length * static_cast<uint64_t>(state.range(0)) / 100;
    for (auto _ : state) {
        state.PauseTiming();
        PlaybackController::SeekTo(length);
        host.Frame(Replay::TICK_SECONDS);
        state.ResumeTiming();
        PlaybackController::SeekTo(target);
        host.Frame(Replay::TICK_SECONDS);
    }
    if (PlaybackController::Failed()) state.SkipWithError(PlaybackController::Error().c_str());
    state.counters["game_s"] = static_cast<double>(length) / Replay::TICKS_PER_SECOND;
    state.counters["landed_s"] =
        static_cast<double>(PlaybackController::Position()) / Replay::TICKS_PER_SECOND;
    PlaybackController::Close();
    eng::FrameSteps::Reset();
}
BENCHMARK(BM_JumpBackFromTheEnd)->Arg(50)->Arg(99)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
