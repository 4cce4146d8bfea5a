// Checking a replay as the leaderboard's checker does (ReplayRun::Play: the game's own scene,
// headless, nothing drawn, the store in memory). Goal: at most 50 ms of CPU for a 10-minute
// game on the 10 x 10 board. The games are played first by the greedy player of the tests,
// with a drop every 0.3 to 2.7 s; the counters give the replay's size and its drops.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "engine/core/Log.h"
#include "game/replay/BotGame.h"
#include "headless/ReplayRun.h"
#include "replay/ReplayFile.h"

namespace {

constexpr int TEN_MINUTES = 600;

const BotGame::Result& TenMinuteGame() {
    static const BotGame::Result game = [] {
        eng::Log::SetQuiet(true);
        return BotGame::Play(10, 20270102, TEN_MINUTES);
    }();
    return game;
}

void BM_CheckTenMinuteGame(benchmark::State& state) {
    const BotGame::Result& game = TenMinuteGame();
    bool ok = true;
    for (auto _ : state) {
        const ReplayRun::Outcome out = ReplayRun::Play(game.replay, {});
        ok = ok && out.ok;
        benchmark::DoNotOptimize(out.score);
    }
    if (!ok) state.SkipWithError("the replay did not check out");
    state.counters["drops"] = game.replay.DropCount();
    state.counters["game_s"] = static_cast<double>(game.replay.TotalTicks()) / Replay::TICKS_PER_SECOND;
    state.counters["bytes"] = static_cast<double>(ReplayFile::Write(game.replay).size());
}

// The sizes of a sample of games: four types, three seeds each, up to ten minutes each.
void BM_ReplaySizes(benchmark::State& state) {
    std::vector<size_t> sizes;
    for (auto _ : state) {
        sizes.clear();
        for (int type : {8, 9, 10, 11})
            for (uint64_t seed : {1, 2, 3})
                sizes.push_back(ReplayFile::Write(BotGame::Play(type, seed, TEN_MINUTES).replay).size());
    }
    std::sort(sizes.begin(), sizes.end());
    state.counters["games"] = static_cast<double>(sizes.size());
    state.counters["median_bytes"] = static_cast<double>(sizes[sizes.size() / 2]);
    state.counters["largest_bytes"] = static_cast<double>(sizes.back());
}

BENCHMARK(BM_CheckTenMinuteGame)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_ReplaySizes)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
