// The software renderer composites through pixman where it can; these tests hold its
// pictures of the heaviest frames of play against SDL's own blitter and against itself.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <memory>

#include "engine/render/Renderer.h"
#include "engine/render/SoftCompositor.h"
#include "game/board/FiveLineClear.h"
#include "game/scenes/GamePlayFixture.h"

namespace {

constexpr int W = 540, H = 960;

struct Difference {
    double meanAbs = 0;  // over every channel of every pixel
    int largest = 0;     // channel difference at a single pixel
    // Largest channel difference of BLOCK x BLOCK averages, each pixel against the nearest
    // match among its neighbours: SDL places a turned draw at its truncated position, the
    // compositor where it is, so a thin bright edge may sit one pixel apart; edges sampled a
    // little differently average out. A sprite missing, misplaced by more, wrongly scaled or
    // blended does not.
    double largestBlock = 0;
};

constexpr int BLOCK = 8;

// A captured picture's channels (RGBA32, byte order r, g, b, a).
struct Picture {
    const SDL_Surface* s;
    int At(int x, int y, int c) const {
        x = std::clamp(x, 0, s->w - 1);
        y = std::clamp(y, 0, s->h - 1);
        return static_cast<const Uint8*>(s->pixels)[y * s->pitch + x * 4 + c];
    }
};

// The channel differences of a's pixel to b's pixel among b's 3 x 3 nearest that matches best.
void NearestDelta(const Picture& a, const Picture& b, int x, int y, int delta[3]) {
    static constexpr int OFFSETS[9][2] = {{0, 0},   {-1, 0}, {1, 0},  {0, -1}, {0, 1},
                                          {-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    int best = INT_MAX;
    for (const auto& [dx, dy] : OFFSETS) {
        int d[3], worst = 0;
        for (int c = 0; c < 3; ++c) {
            d[c] = a.At(x, y, c) - b.At(x + dx, y + dy, c);
            worst = std::max(worst, std::abs(d[c]));
        }
        if (worst < best) {
            best = worst;
            std::copy(d, d + 3, delta);
        }
        if (best == 0) return;
    }
}

Difference Compare(const SDL_Surface* sa, const SDL_Surface* sb) {
    const Picture a{sa}, b{sb};
    Difference d;
    double sum = 0;
    for (int by = 0; by < sa->h; by += BLOCK)
        for (int bx = 0; bx < sa->w; bx += BLOCK) {
            int block[3] = {0, 0, 0}, n = 0;
            for (int y = by; y < std::min(sa->h, by + BLOCK); ++y)
                for (int x = bx; x < std::min(sa->w, bx + BLOCK); ++x, ++n) {
                    int near[3];
                    NearestDelta(a, b, x, y, near);
                    for (int c = 0; c < 3; ++c) {
                        const int delta = a.At(x, y, c) - b.At(x, y, c);
                        block[c] += near[c];
                        sum += std::abs(delta);
                        d.largest = std::max(d.largest, std::abs(delta));
                    }
                }
            for (int c : block)
                d.largestBlock = std::max(d.largestBlock, std::abs(c) / static_cast<double>(n));
        }
    d.meanAbs = sum / (3.0 * sa->w * sa->h);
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
        // rasters a size apart); a misplaced, missing or wrongly scaled sprite moves these
        // by far more.
        EXPECT_LT(d.meanAbs, 1.5) << "frame " << at;
        EXPECT_LT(d.largestBlock, 16) << "frame " << at;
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
