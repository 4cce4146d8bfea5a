// Per-frame cost of the renderer on a board like the game's, headless (software renderer,
// 540 x 960): telling an idle frame from a changed one, a frame of the masked light sweep
// (drawn where it changed) and the same frame drawn whole. The desktop process as a whole
// is measured by bench/measure_window.sh.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/World.h"
#include "engine/host/HeadlessHost.h"
#include "engine/input/Camera.h"
#include "engine/platform/Resources.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"

namespace {

using namespace eng;

constexpr int W = 540, H = 960, N = 10;
constexpr float SPACING = 0.68f;

SpriteRenderer* Put(const char* sprite, Vector3 at, float scale = 1) {
    GameObject* go = World::Create(sprite);
    go->transform()->SetPosition(at);
    go->transform()->SetLocalScale({scale, scale, 1});
    return go->AddComponent<SpriteRenderer>(Resources::LoadSprite(std::string("Sprites/") + sprite));
}

// Background, board, 100 cells of which every third holds a jewel and a mask, and the
// sweep seen inside those masks.
struct Board {
    HeadlessHost host{1, W, H};
    std::unique_ptr<Renderer> renderer = Renderer::Headless(W, H);
    SpriteRenderer* streak = nullptr;
    float t = 0;

    Board() {
        GameObject* cam = World::Create("Camera");
        cam->transform()->SetPosition({0, 0, -10});
        cam->AddComponent<Camera>()->orthographicSize = 6.4f;
        Put("background", {0, 0, 5}, 1.33f);
        Put("board_bg", {0, 0.5f, 2});
        for (int i = 0; i < N * N; ++i) {
            Vector3 at{SPACING * (i % N - 4.5f), 0.5f + SPACING * (i / N - 4.5f), 1};
            SpriteRenderer* cell = Put("cell_empty", at, 0.8f);
            if (i % 3) continue;
            cell->gameObject()->AddComponent<SpriteMask>(cell->sprite());
            Put(i % 2 ? "jewel_1" : "jewel_4", {at.x, at.y, 0}, 0.84f);
        }
        streak = Put("light_streak", {-4.7f, 5.5f, -1});
        streak->transform()->SetLocalEulerAngles({0, 0, -45});
        streak->maskInteraction = MaskInteraction::VisibleInsideMask;
        host.Frame();
        renderer->Render();
    }

    // One frame's step of the 4-second sweep across the board.
    void Sweep() {
        t = t >= 4 ? 0 : t + 1.0f / 60;
        streak->transform()->SetPosition({-4.7f + 2.3f * t, 5.5f - 2.3f * t, -1});
    }
};

void BM_IdleFrame(benchmark::State& state) {
    Board b;
    for (auto _ : state) {
        b.renderer->Collect();
        benchmark::DoNotOptimize(b.renderer->NeedsDraw());
    }
}

void BM_SweepFrame(benchmark::State& state) {
    Board b;
    double dirty = 0;
    for (auto _ : state) {
        b.Sweep();
        b.renderer->Render();
        dirty += static_cast<double>(b.renderer->stats().dirtyPixels);
    }
    state.counters["redrawn"] = dirty / static_cast<double>(state.iterations()) / (W * H);
}

void BM_WholeFrame(benchmark::State& state) {
    Board b;
    for (auto _ : state) {
        b.Sweep();
        b.renderer->ForceRedraw();
        b.renderer->Render();
    }
}

BENCHMARK(BM_IdleFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SweepFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholeFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
