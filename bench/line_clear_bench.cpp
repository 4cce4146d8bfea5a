// The heaviest frames of play: a drop that clears five lines on the 10 x 10 board, drawn by
// the software renderer (headless, the path a window without a GPU takes). Each run carries
// a five-square bar over the board, drops it into the five rows it completes and times the
// drop frame and the 60 frames after it, update (World::Step) and render (collect and draw)
// apart. Goal: worst frame under 4 ms at 540 x 960 and under 12 ms at 1080 x 1920.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>

#include "GameBench.h"
#include "engine/render/Renderer.h"

namespace {

constexpr int BAR5 = 24;  // five squares in a column
constexpr int COLUMN = 4;
constexpr int FOLLOWING = 60;

double Ms(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

struct Figures {
    double dropUpdate = 0, dropRender = 0, update = 0, render = 0;
    double worstUpdate = 0, worstRender = 0, worstFrame = 0;
    long runs = 0;
};

class LineClear {
public:
    LineClear(int w, int h) : g(w, h), renderer(eng::Renderer::Headless(w, h)) {}

    // Rows 0-4 full but for the bar's column, a scatter of jewels above, the bar in the tray.
    void Prepare() {
        g.Board([](int i, int j) { return i < 5 ? j != COLUMN : (i * 7 + j * 3) % 5 == 0; });
        g.SetTray({BAR5, 28, 0});
        renderer->ForceRedraw();
        renderer->Render();
        Block* bar = g.tray()[0];
        const eng::Vector3 start = g.GrabPoint(bar);
        Frame(eng::TouchPhase::Began, start);
        for (int k = 0; k < 9; ++k) Frame(eng::TouchPhase::Stationary, start);
        finger = g.FingerFor(bar, 4, COLUMN);
        for (int k = 1; k <= 6; ++k) Frame(eng::TouchPhase::Moved, start + (finger - start) * (k / 6.0f));
    }

    // The drop and the frames after it; false when the lines did not clear.
    bool Measure(Figures& f) {
        using Clock = std::chrono::steady_clock;
        g.host.QueueTouchWorld(eng::TouchPhase::Ended, finger);
        for (int k = 0; k <= FOLLOWING; ++k) {
            const auto t0 = Clock::now();
            g.host.Frame(GameBench::FRAME);
            const auto t1 = Clock::now();
            renderer->Render();
            const auto t2 = Clock::now();
            const double u = Ms(t1 - t0), r = Ms(t2 - t1);
            if (k == 0) {
                f.dropUpdate += u;
                f.dropRender += r;
            } else {
                f.update += u;
                f.render += r;
            }
            f.worstUpdate = std::max(f.worstUpdate, u);
            f.worstRender = std::max(f.worstRender, r);
            f.worstFrame = std::max(f.worstFrame, u + r);
            if (const char* dir = std::getenv("MW_BENCH_SHOTS"); dir && f.runs == 0 && k % 10 == 0)
                renderer->SavePNG(std::string(dir) + "/clear_" + std::to_string(k) + ".png");
        }
        ++f.runs;
        const bool cleared = !g.cells().IsActiveCell(0, 0) && !g.cells().IsActiveCell(4, COLUMN);
        // The clearing wave and its bursts play out before the next run.
        for (int k = 0; k < 150; ++k) Frame(eng::TouchPhase::Stationary, {}, false);
        return cleared;
    }

private:
    void Frame(eng::TouchPhase phase, eng::Vector3 at, bool touch = true) {
        if (touch) g.host.QueueTouchWorld(phase, at);
        g.host.Frame(GameBench::FRAME);
        renderer->Render();
    }

    GameBench g;
    std::unique_ptr<eng::Renderer> renderer;
    eng::Vector3 finger;
};

void BM_FiveLineClear(benchmark::State& state) {
    LineClear clear(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    Figures f;
    clear.Prepare();
    clear.Measure(f);  // warm-up: textures of the bursts are made on first use
    f = {};
    for (auto _ : state) {
        state.PauseTiming();
        clear.Prepare();
        state.ResumeTiming();
        if (!clear.Measure(f)) state.SkipWithError("the drop did not clear the five lines");
    }
    const double runs = static_cast<double>(std::max(1L, f.runs));
    state.counters["drop_update_ms"] = f.dropUpdate / runs;
    state.counters["drop_render_ms"] = f.dropRender / runs;
    state.counters["mean_update_ms"] = f.update / runs / FOLLOWING;
    state.counters["mean_render_ms"] = f.render / runs / FOLLOWING;
    state.counters["worst_update_ms"] = f.worstUpdate;
    state.counters["worst_render_ms"] = f.worstRender;
    state.counters["worst_frame_ms"] = f.worstFrame;
}

BENCHMARK(BM_FiveLineClear)
    ->Args({540, 960})
    ->Args({1080, 1920})
    ->Iterations(8)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
