/*
 * Taps one real button three times, the second time while the pop from the first still runs, and
 * counts sounds and clicks separately. The press feedback may be held back, but the button's
 * action has to run for each tap.
 */
#include "audio/AudioObjects.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/screens/ScreensFixture.h"
#include "scenes/UIKit.h"
#include "screens/ButtonClickEffect.h"

namespace {

class ButtonClickEffectTest : public ScreensFixture {
protected:
    // A lone button in the middle of an empty screen.
    eng::GameObject* MakeButton(bool oneClick) {
        CreateAudioObjects();
        eng::Transform* canvas = UIKit::Canvas("Canvas", 0);
        eng::Image* face = UIKit::Picture("Button", canvas, "button_green", {0, 0}, {300, 100});
        UIKit::MakeButton(
            face, [this] { ++clicks; }, true, oneClick);
        Data::isSound = 1;
        host.Frame(FRAME);
        return face->gameObject();
    }
    int clicks = 0;
};

TEST_F(ButtonClickEffectTest, PressesDuringThePopAreNotShownAgainAndAOnePressButtonShowsOnlyItsFirst) {
    struct Case {
        bool oneClick;
        int sounds;
    };
    // The ordinary button sounds for the first and third taps, the second falling into the pop;
    // the one-press button sounds for the first alone.
    for (Case c : {Case{false, 2}, Case{true, 1}}) {
        SCOPED_TRACE(c.oneClick);
        // Both cases share one host, so world, UI, played sounds and click count start afresh;
        // otherwise the second case would include the first one's results.
        eng::World::Reset();
        eng::UI::Reset();
        eng::AudioDevice::ClearPlayed();
        clicks = 0;
        eng::GameObject* button = MakeButton(c.oneClick);
        const eng::Vector2 at = ScreenPointOf(button);
        TapAt(at);
        Run(0.1f);
        EXPECT_GT(ScaleOf(button), 1.0f) << "popping";
        TapAt(at);  // while the pop runs
        Run(0.5f);
        EXPECT_FLOAT_EQ(ScaleOf(button), 1);
        TapAt(at);
        Run(0.5f);
        EXPECT_EQ(Count("btn"), c.sounds);
        EXPECT_FLOAT_EQ(VolumeOf("btn"), 0.6f);
        EXPECT_EQ(clicks, 3) << "the feedback never swallows the press itself";
    }
}

}  // namespace
