#include <algorithm>
#include <cstdlib>

#include "engine/render/Renderer.h"
#include "game/screens/ScreensFixture.h"
#include "screens/GameOver.h"
#include "screens/HighScore.h"

namespace {

class CelebrationShadeTest : public ScreensFixture {
protected:
    eng::SurfacePtr Picture() {
        if (!renderer) renderer = eng::Renderer::Headless(eng::Screen::width, eng::Screen::height);
        renderer->Render();
        return renderer->CaptureSurface();
    }
    std::unique_ptr<eng::Renderer> renderer;
};

// How much of the game-over panel shows through the celebration: the celebration drawn over
// the panel against the same celebration with the panel taken away.
TEST_F(CelebrationShadeTest, TheGameOverPanelBarelyShowsThroughTheCelebration) {
    OpenGame(8);
    Utilities::PlayerPrefs::SetInt(Data::KEY_BEST_SCORE, 1500);
    Data::isGameOver = true;
    Data::idPopup = 2;
    GameOver::instance->SetActive(true, false);
    Run(1.5f);
    HighScore::instance->SetActive(true);
    Run(0.6f);  // the shade has come in; the celebration is still growing
    eng::GameObject* panel = Child(GameOver::instance->gameObject(), "Frame/Panel");
    ASSERT_NE(panel, nullptr);

    const eng::SurfacePtr over = Picture();
    panel->SetActive(false);
    const eng::SurfacePtr without = Picture();
    panel->SetActive(true);
    ASSERT_TRUE(over && without);

    int worst = 0;
    long total = 0, samples = 0;
    for (int y = 0; y < eng::Screen::height; y += 2)
        for (int x = 0; x < eng::Screen::width; x += 2) {
            const eng::Pixel a = eng::ReadPixel(over.get(), x, y), b = eng::ReadPixel(without.get(), x, y);
            const int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
            worst = std::max(worst, d);
            total += d;
            ++samples;
        }
    // A thin shade let a fifth of the panel's gold and white through (about 50 levels).
    EXPECT_LE(worst, 20) << "the brightest trace of the panel";
    EXPECT_LT(static_cast<double>(total) / static_cast<double>(samples), 4.0) << "on average";
}

}  // namespace
