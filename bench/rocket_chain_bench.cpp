// Update cost of one frame while a rocket chain flies over a full 10 × 10 board: the real
// GamePlay scene, headless, with every effect a clearing makes (bursts, overlays, masks).
// Goal: under 1 ms of update per frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <utility>
#include <vector>

#include "board/Cells.h"
#include "config/Data.h"
#include "engine/core/World.h"
#include "engine/host/HeadlessHost.h"
#include "game/Manager.h"
#include "items/PoolsRocket.h"
#include "scenes/GamePlayScene.h"
#include "storage/PlayerPrefs.h"

namespace {

constexpr float FRAME = 1.0f / 60;
// Each rocket lies on the cross of the one before: launching the first sets off all of them.
const std::vector<std::pair<int, int>> CHAIN = {{5, 5}, {5, 1}, {1, 1}, {1, 8}, {8, 8}, {8, 3},
                                                {3, 3}, {3, 6}, {6, 6}, {6, 0}, {0, 0}, {0, 9}};

void OpenBoard(eng::HeadlessHost& host) {
    Utilities::PlayerPrefs::Reset();
    Data::ResetForTests();
    Data::idTypeGame = 10;
    RegisterGamePlayScene();
    host.LoadScene("GamePlay");
    host.RunFor(Manager::FirstStepDelay() + 1.0f, FRAME);
}

void FillWithChain(Cells& cells) {
    for (int i = 0; i < Data::MATRIX_N; ++i)
        for (int j = 0; j < Data::MATRIX_N; ++j) cells.SetActiveCell(true, (i + j) % 6, 1, i, j);
    for (auto [i, j] : CHAIN) cells.CreateRocket(i, j);
}

void BM_RocketChainFrame(benchmark::State& state) {
    eng::HeadlessHost host(7);
    OpenBoard(host);
    Cells& cells = *Cells::instance;
    PoolsRocket& rockets = *PoolsRocket::instance;
    std::vector<double> all;
    for (auto _ : state) {
        FillWithChain(cells);
        host.RunFor(0.6f, FRAME);  // the rockets have grown in
        cells.EatCells(CHAIN[0].first, CHAIN[0].second);
        double total = 0;
        int n = 0;
        while (!rockets.Flights().empty()) {
            const auto start = std::chrono::steady_clock::now();
            host.Frame(FRAME);
            const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            total += s;
            all.push_back(s);
            ++n;
        }
        state.SetIterationTime(n > 0 ? total / n : 0);
        host.RunFor(1.6f, FRAME);  // the bursts of the last cells fade
    }
    std::sort(all.begin(), all.end());
    const auto at = [&](double q) {
        return all.empty() ? 0 : all[static_cast<size_t>(q * (all.size() - 1))] * 1000;
    };
    state.counters["frames_per_chain"] =
        static_cast<double>(all.size()) / static_cast<double>(state.iterations());
    state.counters["p95_frame_ms"] = at(0.95);
    state.counters["p99_frame_ms"] = at(0.99);
    state.counters["worst_frame_ms"] = at(1.0);
    state.counters["rockets_left"] = static_cast<double>(rockets.Rockets().size());
}

// Reported time: the mean update time of one frame of the chain.
BENCHMARK(BM_RocketChainFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
