// No effect may flash more than three times a second: a flash is a pair of opposite changes
// of at least a tenth of the relative luminance of a screen area, the darker state below 0.8.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "config/GameType.h"
#include "config/PlayerOptions.h"
#include "engine/render/Renderer.h"
#include "game/board/FiveLineClear.h"
#include "game/items/ItemsFixture.h"
#include "items/TimeCount.h"

namespace {

constexpr int W = 540, H = 960;
constexpr int TILE = 90;  // a screen area about a tenth of the width: small flashing things count
constexpr double STEP = 0.1;
constexpr double DARK_BELOW = 0.8;
constexpr int MAX_FLASHES_PER_SECOND = 3;
constexpr int FRAMES_PER_SECOND = 60;

double Linear(int channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

std::vector<double> TileLuminance(const SDL_Surface* s) {
    const int cols = s->w / TILE, rows = s->h / TILE;
    std::vector<double> out(static_cast<size_t>(cols * rows), 0);
    for (int y = 0; y < rows * TILE; y += 3)
        for (int x = 0; x < cols * TILE; x += 3) {
            const eng::Pixel p = eng::ReadPixel(s, x, y);
            out[static_cast<size_t>((y / TILE) * cols + x / TILE)] +=
                0.2126 * Linear(p.r) + 0.7152 * Linear(p.g) + 0.0722 * Linear(p.b);
        }
    for (double& v : out) v /= (TILE / 3.0) * (TILE / 3.0);
    return out;
}

// Counts, per area, the turns of its luminance (a change of STEP against the last extreme,
// the other way from the last turn) and keeps the most flashes seen within one second.
class FlashCounter {
public:
    void Add(const std::vector<double>& frame) {
        if (areas_.empty())
            for (double v : frame) areas_.push_back({v, 0, {}});
        for (size_t i = 0; i < frame.size(); ++i) Step(areas_[i], frame[i]);
        ++frame_;
    }
    int MostPerSecond() const { return most_; }

private:
    struct Area {
        double extreme;
        int direction = 0;
        std::deque<long> turns;
    };
    void Step(Area& a, double v) {
        const int dir = v > a.extreme ? 1 : -1;
        if (std::fabs(v - a.extreme) >= STEP && dir != a.direction && std::min(v, a.extreme) < DARK_BELOW) {
            a.direction = dir;
            a.turns.push_back(frame_);
            while (a.turns.front() <= frame_ - FRAMES_PER_SECOND) a.turns.pop_front();
            most_ = std::max(most_, static_cast<int>(a.turns.size()) / 2);
        }
        if ((a.direction >= 0 && v > a.extreme) || (a.direction < 0 && v < a.extreme) || a.direction == 0)
            a.extreme = v;
    }
    std::vector<Area> areas_;
    long frame_ = 0;
    int most_ = 0;
};

struct Scene {
    const char* name;
    int board;
    std::function<void(ItemsFixture&)> start;
    float seconds;
};

int MostFlashes(const Scene& scene, bool reduced) {
    ItemsFixture f(scene.board);
    PlayerOptions::Current().reducedMotion = reduced;
    auto renderer = eng::Renderer::Headless(W, H);
    scene.start(f);
    FlashCounter counter;
    for (int k = 0; k < static_cast<int>(scene.seconds * FRAMES_PER_SECOND); ++k) {
        f.host.Frame(1.0f / FRAMES_PER_SECOND);
        renderer->Render();
        eng::SurfacePtr s = renderer->CaptureSurface();
        counter.Add(TileLuminance(s.get()));
    }
    return counter.MostPerSecond();
}

TEST(FlashRateTest, NoEffectFlashesMoreThanThreeTimesASecondWithOrWithoutReducedMotion) {
    const Scene scenes[] = {
        {"five lines, their wave and praise", 10,
         [](ItemsFixture& f) {
             const eng::Vector3 finger = FiveLineClear::CarryTheBar(f, [] {});
             f.host.QueueTouchWorld(eng::TouchPhase::Ended, finger);
         },
         3},
        {"a bomb going off", GameType::BOMBS,
         [](ItemsFixture& f) {
             f.PlaceBomb(5, 5, 1);
             f.DropSingle(3, 3);
         },
         2},
        {"the clock's last ten seconds", GameType::TIMED,
         [](ItemsFixture& f) { f.clock().SetActive(true, 10); }, 12},
    };
    for (const Scene& scene : scenes)
        for (bool reduced : {false, true}) {
            SCOPED_TRACE(std::string(scene.name) + (reduced ? ", reduced motion" : ""));
            EXPECT_LE(MostFlashes(scene, reduced), MAX_FLASHES_PER_SECOND);
        }
}

}  // namespace
