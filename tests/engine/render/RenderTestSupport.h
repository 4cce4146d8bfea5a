#pragma once
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/host/HeadlessHost.h"
#include "engine/input/Camera.h"
#include "engine/platform/Resources.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"

namespace eng::test {

// A headless world of w x h pixels with a camera at 100 pixels per world unit, and a
// private assets folder holding small SVG sprites made by the test.
class RenderFixture : public ::testing::Test {
protected:
    int W = 200, H = 200;
    // False draws through SDL's own software blitter only (no compositor).
    bool fastCompositing = true;

    void SetUp() override {
        oldRoot_ = Resources::Root();
        dir_ = std::filesystem::temp_directory_path() /
               ("mw_render_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_ / "Sprites");
        Resources::SetRoot(dir_.string());
        host_ = std::make_unique<HeadlessHost>(1, W, H);
        GameObject* camGo = World::Create("Camera");
        camGo->transform()->SetPosition({0, 0, -10});
        camera = camGo->AddComponent<Camera>();
        camera->orthographicSize = H / 200.0f;
        camera->backgroundColor = Color::Black();
        renderer = Renderer::Headless(W, H, fastCompositing);
        ASSERT_NE(renderer, nullptr);
    }

    void TearDown() override {
        renderer.reset();
        host_.reset();
        Resources::SetRoot(oldRoot_);
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    // A 100 x 100 SVG (one world unit) made of the given body; the sprite name is unique
    // to this test so the resource cache never hands out another test's file.
    const Sprite* MakeSprite(const std::string& name, const std::string& body, int w = 100, int h = 100) {
        std::string unique = name + "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::ofstream(dir_ / "Sprites" / (unique + ".svg"))
            << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << w << "\" height=\"" << h
            << "\" viewBox=\"0 0 " << w << " " << h << "\">" << body << "</svg>";
        return Resources::LoadSprite("Sprites/" + unique);
    }
    const Sprite* Square(const std::string& fill) {
        return MakeSprite("square_" + fill.substr(1),
                          "<rect width=\"100\" height=\"100\" fill=\"" + fill + "\"/>");
    }

    SpriteRenderer* Put(const Sprite* s, Vector3 pos, const std::string& name = "sprite") {
        GameObject* go = World::Create(name);
        go->transform()->SetPosition(pos);
        return go->AddComponent<SpriteRenderer>(s);
    }

    // Draws the world and samples a pixel (target coordinates, origin top-left).
    Pixel Sample(int x, int y) {
        renderer->Render();
        SurfacePtr s = renderer->CaptureSurface();
        return ReadPixel(s.get(), x, y);
    }
    // The pixel at a world point.
    Pixel SampleWorld(float wx, float wy) {
        return Sample(static_cast<int>(W / 2 + wx * 100), static_cast<int>(H / 2 - wy * 100));
    }

    Camera* camera = nullptr;
    std::unique_ptr<Renderer> renderer;
    std::filesystem::path dir_;

    std::unique_ptr<HeadlessHost> host_;

private:
    std::string oldRoot_;
};

inline ::testing::AssertionResult Near(Pixel p, int r, int g, int b, int tol = 12) {
    if (std::abs(p.r - r) <= tol && std::abs(p.g - g) <= tol && std::abs(p.b - b) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << int(p.r) << ", " << int(p.g) << ", " << int(p.b)
                                         << ") is not near (" << r << ", " << g << ", " << b << ")";
}

// Pixels of `a` (over its size) that `b` holds differently.
inline int DifferingPixels(const SDL_Surface* a, const SDL_Surface* b) {
    int differing = 0;
    for (int y = 0; y < a->h; ++y)
        for (int x = 0; x < a->w; ++x) differing += !(ReadPixel(a, x, y) == ReadPixel(b, x, y));
    return differing;
}

}  // namespace eng::test
