// The software renderer composites through pixman where it can; these tests hold its
// pictures of the heaviest frames of play against SDL's own blitter and against itself.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "engine/render/Renderer.h"
#include "engine/render/SoftCompositor.h"
#include "game/board/FiveLineClear.h"

namespace {

constexpr int W = 540, H = 960;

struct Difference {
    double meanAbs = 0;  // over every channel of every pixel
    int largest = 0;     // channel difference at a single pixel
    // Largest channel difference of BLOCK x BLOCK averages: edges sampled a little
    // differently average out, a sprite missing, misplaced or wrongly scaled does not.
    double largestBlock = 0;
};

constexpr int BLOCK = 8;

Difference Compare(const SDL_Surface* a, const SDL_Surface* b) {
    Difference d;
    double sum = 0;
    for (int by = 0; by < a->h; by += BLOCK)
        for (int bx = 0; bx < a->w; bx += BLOCK) {
            int block[3] = {0, 0, 0}, n = 0;
            for (int y = by; y < std::min(a->h, by + BLOCK); ++y)
                for (int x = bx; x < std::min(a->w, bx + BLOCK); ++x, ++n) {
                    const eng::Pixel p = eng::ReadPixel(a, x, y), q = eng::ReadPixel(b, x, y);
                    const int delta[3] = {p.r - q.r, p.g - q.g, p.b - q.b};
                    for (int c = 0; c < 3; ++c) {
                        block[c] += delta[c];
                        sum += std::abs(delta[c]);
                        d.largest = std::max(d.largest, std::abs(delta[c]));
                    }
                }
            for (int c : block)
                d.largestBlock = std::max(d.largestBlock, std::abs(c) / static_cast<double>(n));
        }
    d.meanAbs = sum / (3.0 * a->w * a->h);
    return d;
}

class LineClearPictureTest : public ::testing::Test {
protected:
    GamePlayFixture g{10, 1, GamePlayFixture::HELP_DONE, W, H};
    std::unique_ptr<eng::Renderer> fast = eng::Renderer::Headless(W, H);
    std::unique_ptr<eng::Renderer> reference = eng::Renderer::Headless(W, H, false);

    void SetUp() override {
        g.OpenTray();
        const eng::Vector3 finger = FiveLineClear::CarryTheBar(g, [this] { fast->Render(); });
        g.host.QueueTouchWorld(eng::TouchPhase::Ended, finger);
    }
};

TEST_F(LineClearPictureTest, TheCompositorDrawsTheClearingWaveAsSdlsBlitterDoes) {
    if (!eng::SoftCompositor::Available()) GTEST_SKIP() << "built without pixman";
    // The drop, the wave crossing the board, its bursts at their largest, the praise.
    const int frames[] = {0, 10, 20, 30, 45};
    int frame = 0;
    for (int at : frames) {
        for (; frame <= at; ++frame) {
            g.host.Frame(GamePlayFixture::FRAME);
            fast->Render();
        }
        reference->ForceRedraw();
        reference->Render();
        eng::SurfacePtr a = fast->CaptureSurface(), b = reference->CaptureSurface();
        ASSERT_TRUE(a && b);
        const Difference d = Compare(a.get(), b.get());
        // Sampling and rounding differ a little (premultiplied blending, one bilinear pass,
        // summed over up to a dozen translucent bursts on one pixel);
        // a misplaced, missing or wrongly scaled sprite moves these by far more.
        EXPECT_LT(d.meanAbs, 1.5) << "frame " << at;
        EXPECT_LT(d.largestBlock, 48) << "frame " << at;
    }
    EXPECT_TRUE(FiveLineClear::Cleared(g));
}

TEST_F(LineClearPictureTest, RedrawingOnlyWhatChangedGivesTheComposedPixelsOfAFullRedraw) {
    for (int frame = 0; frame <= 40; ++frame) {
        g.host.Frame(GamePlayFixture::FRAME);
        fast->Render();
        if (frame % 8) continue;
        eng::SurfacePtr partial = fast->CaptureSurface();
        fast->ForceRedraw();
        fast->Render();
        eng::SurfacePtr full = fast->CaptureSurface();
        ASSERT_TRUE(partial && full);
        EXPECT_EQ(Compare(partial.get(), full.get()).largest, 0) << "frame " << frame;
    }
}

}  // namespace
