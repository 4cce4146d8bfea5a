// Per-frame cost of World::Step on a scene of scene objects and running value animations.
// Goal: 2,000 objects and 1,000 looping animations under 0.5 ms per frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/World.h"
#include "engine/host/HeadlessHost.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Anim.h"

namespace {

using namespace eng;

class Ticker : public Component {
public:
    void Update() override { ++ticks; }
    long ticks = 0;
};

constexpr int DEPTH = 4;  // each root carries a chain of DEPTH - 1 descendants

// `objects` objects in chains DEPTH levels deep; every third has a Ticker, every object a sprite.
std::vector<GameObject*> BuildScene(int objects) {
    std::vector<GameObject*> all;
    all.reserve(objects);
    Transform* parent = nullptr;
    for (int i = 0; i < objects; ++i) {
        if (i % DEPTH == 0) parent = nullptr;
        GameObject* go = World::Create("obj", parent);
        go->transform()->SetLocalPosition({0.01f * (i % 97), 0.02f * (i % 31), 0});
        go->AddComponent<SpriteRenderer>();
        if (i % 3 == 0) go->AddComponent<Ticker>();
        parent = go->transform();
        all.push_back(go);
    }
    return all;
}

// A mix of world moves, scales and colour fades, each looping there and back forever.
void StartAnimations(const std::vector<GameObject*>& objects, int count) {
    for (int i = 0; i < count && !objects.empty(); ++i) {
        GameObject* go = objects[(i * 7) % objects.size()];
        const float duration = 0.5f + 0.01f * (i % 50);
        switch (i % 3) {
            case 0:
                Anim::Move(go->transform(), go->transform()->position() + Vector3{1, 0.5f, 0}, duration)
                    .SetLoops(-1, LoopType::Yoyo);
                break;
            case 1:
                Anim::Scale(go->transform(), 1.5f, duration)
                    .SetEase(Ease::OutBack)
                    .SetLoops(-1, LoopType::Yoyo);
                break;
            default:
                Anim::Color(go->GetComponent<SpriteRenderer>(), {1, 0.2f, 0.2f, 0.5f}, duration)
                    .SetEase(Ease::InOutSine)
                    .SetLoops(-1, LoopType::Restart);
                break;
        }
    }
}

void BM_WorldStep(benchmark::State& state) {
    HeadlessHost host;
    const auto objects = BuildScene(static_cast<int>(state.range(0)));
    StartAnimations(objects, static_cast<int>(state.range(1)));
    for (int i = 0; i < 10; ++i) host.Frame(1.0f / 60);  // past the first-frame starts
    for (auto _ : state) host.Frame(1.0f / 60);
    state.counters["animations"] = static_cast<double>(Anim::TotalPlaying());
}

// {objects, animations}: the target scene, then the same scene without animations.
BENCHMARK(BM_WorldStep)->Args({2000, 1000})->Args({2000, 0})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
