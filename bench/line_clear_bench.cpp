// The heaviest frames of play: a drop that clears five lines on the 10 x 10 board, drawn by
// the software renderer (headless, the path a window without a GPU takes). Each run carries
// a five-square bar over the board, drops it into the five rows it completes and times the
// drop frame and the 60 frames after it, update (World::Step) and render (collect and draw)
// apart. Goal: worst frame under 4 ms at 540 x 960 and under 12 ms at 1080 x 1920.
// Frames are timed in the thread's CPU time, so a machine busy with other work does not
// count its waits as frame time. The first clear after the scene loaded, which makes the
// textures of the bursts and the praise, is reported apart (first_*); the runs after it
// show the clears that follow in a session. turned_copies counts the large turned draws
// (the light streak) turned in the measured frames: prepared ones are turned before.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <memory>

#include "GameBench.h"
#include "engine/render/Renderer.h"
#include "game/board/FiveLineClear.h"

namespace {

constexpr int FOLLOWING = 60;

// CPU time of this thread in milliseconds.
double CpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

struct Figures {
    double dropUpdate = 0, dropRender = 0, update = 0, render = 0;
    double worstUpdate = 0, worstRender = 0, worstFrame = 0;
    long runs = 0;
    long turned = 0;  // turned copies made in the measured frames
};

class LineClear {
public:
    LineClear(int w, int h) : g(w, h), renderer(eng::Renderer::Headless(w, h)) {}

    void Prepare() {
        renderer->ForceRedraw();
        renderer->Render();
        finger = FiveLineClear::CarryTheBar(g, [this] { renderer->Render(); });
    }

    // The drop and the frames after it; false when the lines did not clear.
    bool Measure(Figures& f) {
        g.host.QueueTouchWorld(eng::TouchPhase::Ended, finger);
        const long turnedBefore = renderer->stats().turnedCopies;
        for (int k = 0; k <= FOLLOWING; ++k) {
            const double t0 = CpuMs();
            g.host.Frame(GameBench::FRAME);
            const double t1 = CpuMs();
            renderer->Render();
            const double u = t1 - t0, r = CpuMs() - t1;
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
        f.turned += renderer->stats().turnedCopies - turnedBefore;
        const bool cleared = FiveLineClear::Cleared(g);
        // The clearing wave and its bursts play out before the next run.
        for (int k = 0; k < 150; ++k) {
            g.host.Frame(GameBench::FRAME);
            renderer->Render();
        }
        return cleared;
    }

private:
    GameBench g;
    std::unique_ptr<eng::Renderer> renderer;
    eng::Vector3 finger;
};

void BM_FiveLineClear(benchmark::State& state) {
    LineClear clear(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    Figures first, f;
    clear.Prepare();
    clear.Measure(first);
    for (auto _ : state) {
        state.PauseTiming();
        clear.Prepare();
        state.ResumeTiming();
        const double before = f.dropUpdate + f.dropRender + f.update + f.render;
        if (!clear.Measure(f)) state.SkipWithError("the drop did not clear the five lines");
        state.SetIterationTime((f.dropUpdate + f.dropRender + f.update + f.render - before) / 1e3);
    }
    const double runs = static_cast<double>(std::max(1L, f.runs));
    state.counters["drop_update_ms"] = f.dropUpdate / runs;
    state.counters["drop_render_ms"] = f.dropRender / runs;
    state.counters["mean_update_ms"] = f.update / runs / FOLLOWING;
    state.counters["mean_render_ms"] = f.render / runs / FOLLOWING;
    state.counters["worst_update_ms"] = f.worstUpdate;
    state.counters["worst_render_ms"] = f.worstRender;
    state.counters["worst_frame_ms"] = f.worstFrame;
    state.counters["first_drop_render_ms"] = first.dropRender;
    state.counters["first_worst_render_ms"] = first.worstRender;
    state.counters["first_worst_frame_ms"] = first.worstFrame;
    state.counters["turned_copies"] = static_cast<double>(f.turned);
    state.counters["first_turned_copies"] = static_cast<double>(first.turned);
}

BENCHMARK(BM_FiveLineClear)
    ->Args({540, 960})
    ->Args({1080, 1920})
    ->Iterations(8)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
