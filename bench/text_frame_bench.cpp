// Per-frame cost of changing text, headless (software renderer, 540 x 960): the score bar
// counting up after a clear and floating scores popping with a bounce, each with its
// outline, over the game's background. Reports the text textures made per frame; the
// desktop process as a whole is measured by bench/measure_window.sh.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/host/HeadlessHost.h"
#include "engine/input/Camera.h"
#include "engine/platform/Resources.h"
#include "engine/render/Fonts.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/tween/Ease.h"

namespace {

using namespace eng;

constexpr int W = 540, H = 960;
constexpr float SCORE_SIZE = 0.72f;

TextMesh* Label(Vector3 at, const std::string& text) {
    GameObject* go = World::Create("label");
    go->transform()->SetPosition(at);
    auto* mesh = go->AddComponent<TextMesh>(text, SCORE_SIZE);
    mesh->outlineWidth = SCORE_SIZE * 0.08f;
    mesh->outlineColor = Color::FromBytes(30, 20, 70);
    return mesh;
}

struct Scene {
    HeadlessHost host{1, W, H};
    std::unique_ptr<Renderer> renderer = Renderer::Headless(W, H);
    TextMesh* score = nullptr;
    TextMesh* best = nullptr;
    std::vector<TextMesh*> floating;
    int value = 0;
    int frame = 0;

    bool counting = true;

    Scene(int floatingLabels, bool count) : counting(count) {
        GameObject* cam = World::Create("Camera");
        cam->transform()->SetPosition({0, 0, -10});
        cam->AddComponent<Camera>()->orthographicSize = 6.4f;
        GameObject* bg = World::Create("background");
        bg->transform()->SetPosition({0, 0, 5});
        bg->transform()->SetLocalScale({1.33f, 1.33f, 1});
        bg->AddComponent<SpriteRenderer>(Resources::LoadSprite("Sprites/background"));
        score = Label({-1.2f, 5.2f, 0}, "0");
        best = Label({1.6f, 5.2f, 0}, "12480");
        for (int i = 0; i < floatingLabels; ++i) floating.push_back(Label({-2.0f + 2.0f * i, 0, 0}, "+120"));
        host.Frame();
        renderer->Render();
    }

    // One frame of the score counting up by about 3000 a second and of the labels' one-second bounce.
    void Step() {
        value += 53;
        // The same redraw without new text: the score changes colour instead.
        if (counting)
            score->SetText(std::to_string(value));
        else
            score->SetColor(frame % 2 ? Color::White() : Color::FromBytes(250, 250, 250));
        const float t = static_cast<float>(frame++ % 60) / 60.0f;
        const float s = EaseValue(Ease::OutBounce, t);
        for (TextMesh* label : floating) label->transform()->SetLocalScale({s, s, 1});
        renderer->Render();
    }
};

void Run(benchmark::State& state) {
    Fonts::glyphRuns = state.range(2) != 0;
    Scene scene(static_cast<int>(state.range(0)), state.range(1) != 0);
    const long made = scene.renderer->stats().textTextures;
    long frames = 0;
    for (auto _ : state) {
        scene.Step();
        ++frames;
    }
    state.counters["text_textures_per_frame"] =
        static_cast<double>(scene.renderer->stats().textTextures - made) / static_cast<double>(frames);
    state.counters["texture_MiB"] = static_cast<double>(scene.renderer->stats().textureBytes) / (1 << 20);
    Fonts::glyphRuns = true;
}

void BM_CountingScoreFrame(benchmark::State& state) {
    Run(state);
}

}  // namespace

// {floating scores popping, whether the score counts (else it only changes colour, for the
// same redraw without new text), numbers drawn from glyphs (else each value whole)}.
BENCHMARK(BM_CountingScoreFrame)
    ->ArgNames({"floating", "counting", "glyphs"})
    ->Args({0, 1, 1})
    ->Args({0, 1, 0})
    ->Args({0, 0, 1})
    ->Args({2, 1, 1})
    ->Args({2, 1, 0})
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
