// Frame cost while a rocket chain flies over a full 10 x 10 board: the real board scene,
// headless, with every effect a clearing makes (bursts, overlays, masks) and the flights'
// trails, drawn by the software renderer. Twelve rockets lie each on the cross of the one
// before, so launching the first sets off all of them; every frame of the chain is timed,
// update (World::Step) and render apart. Goal: under 1 ms of update per frame (the mean and the
// 99th percentile; single worst frames on a shared machine are mostly the scheduler's).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "GameBench.h"
#include "engine/render/Renderer.h"
#include "items/PoolsRocket.h"

namespace {

const std::vector<std::pair<int, int>> CHAIN = {{5, 5}, {5, 1}, {1, 1}, {1, 8}, {8, 8}, {8, 3},
                                                {3, 3}, {3, 6}, {6, 6}, {6, 0}, {0, 0}, {0, 9}};

double Ms(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

struct Figures {
    double update = 0, render = 0, worstUpdate = 0, worstRender = 0;
    long frames = 0, chains = 0;
    std::vector<double> updates;
    // The update time that `q` of the frames stay under.
    double UpdateQuantile(double q) {
        if (updates.empty()) return 0;
        std::sort(updates.begin(), updates.end());
        return updates[static_cast<size_t>(q * static_cast<double>(updates.size() - 1))];
    }
};

class RocketChain {
public:
    RocketChain(int w, int h) : g(w, h), renderer(eng::Renderer::Headless(w, h)) {}

    void Prepare() {
        g.Board([](int, int) { return true; });
        for (auto [i, j] : CHAIN) g.cells().CreateRocket(i, j);
        for (int k = 0; k < 40; ++k) Frame();  // the rockets grow in
    }

    void Measure(Figures& f) {
        using Clock = std::chrono::steady_clock;
        g.cells().EatCells(CHAIN[0].first, CHAIN[0].second);
        PoolsRocket& pool = *PoolsRocket::instance;
        for (int k = 0; !pool.Flights().empty(); ++k) {
            const auto t0 = Clock::now();
            g.host.Frame(GameBench::FRAME);
            const auto t1 = Clock::now();
            renderer->Render();
            const auto t2 = Clock::now();
            f.update += Ms(t1 - t0);
            f.render += Ms(t2 - t1);
            f.updates.push_back(Ms(t1 - t0));
            f.worstUpdate = std::max(f.worstUpdate, Ms(t1 - t0));
            f.worstRender = std::max(f.worstRender, Ms(t2 - t1));
            ++f.frames;
            if (const char* dir = std::getenv("MW_BENCH_SHOTS"); dir && f.chains == 0 && k % 20 == 0)
                renderer->SavePNG(std::string(dir) + "/rockets_" + std::to_string(k) + ".png");
        }
        ++f.chains;
        for (int k = 0; k < 120; ++k) Frame();  // the last bursts fade
    }

private:
    void Frame() {
        g.host.Frame(GameBench::FRAME);
        renderer->Render();
    }

    GameBench g;
    std::unique_ptr<eng::Renderer> renderer;
};

void BM_RocketChain(benchmark::State& state) {
    RocketChain chain(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    Figures f;
    for (auto _ : state) {
        state.PauseTiming();
        chain.Prepare();
        state.ResumeTiming();
        chain.Measure(f);
    }
    const double frames = static_cast<double>(std::max(1L, f.frames));
    state.counters["update_ms"] = f.update / frames;
    state.counters["render_ms"] = f.render / frames;
    state.counters["p99_update_ms"] = f.UpdateQuantile(0.99);
    state.counters["worst_update_ms"] = f.worstUpdate;
    state.counters["worst_render_ms"] = f.worstRender;
    state.counters["frames_per_chain"] = frames / static_cast<double>(std::max(1L, f.chains));
}

BENCHMARK(BM_RocketChain)->Args({540, 960})->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
