/*
 * Opens the options dialog through the settings and checks that each choice shows its value, takes
 * effect at once and is stored. Drags and taps go through touch input, and a restart is followed
 * by a look at PlayerPrefs or at the next menu. The last tests skip the screens: they write values
 * straight into PlayerPrefs and call PlayerOptions::Load() to see what it accepts.
 */
#include <array>

#include "audio/MusicManager.h"
#include "board/Cell.h"
#include "board/Cells.h"
#include "board/MyResources.h"
#include "config/DialogId.h"
#include "config/PlayerOptions.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Slider.h"
#include "game/screens/ScreensFixture.h"
#include "screens/ButtonClickEffect.h"
#include "screens/GamePlayUI.h"
#include "screens/Menu.h"
#include "screens/Options.h"
#include "screens/Setting.h"

namespace {

class OptionsTest : public ScreensFixture {
protected:
    Options& options() { return *Options::instance; }
    bool OptionsShown() { return options().frame->activeSelf(); }
    // Finds a control by its object name below the dialog's frame, so the options must be loaded
    // first.
    eng::GameObject* Row(const std::string& name) { return Child(options().frame, name); }
    std::string Shown(const eng::Text* value) { return value->text(); }

    // The menu's settings, then the options through their button.
    void OpenOptions() {
        OpenMenu();
        Menu::instance->SettingClick();
        Run(0.5f);
        Tap(Child(Setting::instance->frame, "ButtonOptions"));
        Run(0.5f);
        ASSERT_TRUE(OptionsShown());
    }
    // A finger pressed on the bar at `from` (0 to 1 of its length), dragged to `to`, lifted.
    void DragSlider(const std::string& name, float from, float to) {
        // The touch runs along the middle of the bar's height, and `at` turns a share of its
        // length into a screen point.
        const eng::ScreenRect r = eng::UI::ScreenRectOf(Row(name));
        const float y = r.y + r.height / 2;
        const auto at = [&](float t) { return eng::Vector2{r.x + t * r.width, y}; };
        host.QueueTouch(eng::TouchPhase::Began, at(from));
        host.Frame(FRAME);
        for (int step = 1; step <= 4; ++step) {
            // Four equal moves, one in each frame: from 0.9 to 0.4 the finger passes 0.775, 0.65
            // and 0.525 before it arrives.
            host.QueueTouch(eng::TouchPhase::Moved, at(from + (to - from) * step / 4));
            host.Frame(FRAME);
        }
        host.QueueTouch(eng::TouchPhase::Ended, at(to));
        host.Frame(FRAME);
    }
    static float MusicVolume() {
        MusicManager* m = MusicManager::instance.Get();
        // -1 stands for no music source; it is no possible volume, so the comparisons fail instead
        // of crashing.
        return m && m->audioSourceBG ? m->audioSourceBG->volume() : -1;
    }
};

TEST_F(OptionsTest, TheVolumeSlidersSetHowLoudEffectsAndMusicPlayAndAreKeptForTheNextRun) {
    OpenOptions();
    EXPECT_EQ(Shown(options().effectsValue), "100%") << "full volume for a new player";
    EXPECT_FLOAT_EQ(MusicVolume(), 1);

    DragSlider("Effects", 0.9f, 0.4f);
    DragSlider("Music", 0.1f, 0.25f);
    EXPECT_EQ(Shown(options().effectsValue), "40%");
    EXPECT_EQ(Shown(options().musicValue), "25%");
    EXPECT_NEAR(MusicVolume(), 0.25f, 1e-4) << "the playing track follows the bar at once";

    eng::AudioDevice::ClearPlayed();
    Tap(Row("ButtonContrast"));
    // The click has a volume of its own, which the 40% set above scales down.
    EXPECT_NEAR(VolumeOf("btn"), ButtonClickEffect::VOLUME * 0.4f, 1e-4);
    // A second tap switches high contrast back off; the first was only there to make a click.
    Tap(Row("ButtonContrast"));

    Restart();
    // Stored as a whole percentage; the fallback of -1 would show that nothing was written.
    EXPECT_EQ(Utilities::PlayerPrefs::GetInt(PlayerOptions::KEY_EFFECTS_VOLUME, -1), 40);
    OpenMenu();
    EXPECT_NEAR(MusicVolume(), 0.25f, 1e-4) << "the next run starts its music at the kept volume";
    EXPECT_EQ(PlayerOptions::Current().effectsVolume, 40);
}

TEST_F(OptionsTest, TheSwitchesTurnAndEscapeGoesBackToTheSettings) {
    OpenOptions();
    struct Press {
        const char* button;
        // A pointer to a member of Options, so the table can name a text without holding an
        // object; the loop applies it to the open dialog.
        eng::Text* Options::*value;
        const char* shown;
    };
    // The order matters, as each press starts from the one before: motion goes on and off again,
    // and the text size goes round from 100% through 125% and 150% back to 100%.
    const Press presses[] = {
        {"ButtonMotion", &Options::motionValue, "ON"},
        {"ButtonMotion", &Options::motionValue, "OFF"},
        {"ButtonTextSize", &Options::textSizeValue, "125%"},
        {"ButtonTextSize", &Options::textSizeValue, "150%"},
        {"ButtonTextSize", &Options::textSizeValue, "100%"},
        {"ButtonContrast", &Options::contrastValue, "ON"},
    };
    for (const Press& p : presses) {
        SCOPED_TRACE(std::string(p.button) + " -> " + p.shown);
        Tap(Row(p.button));
        EXPECT_EQ(Shown(options().*p.value), p.shown);
    }
    Restart();
    EXPECT_TRUE(Utilities::PlayerPrefs::GetBool(PlayerOptions::KEY_HIGH_CONTRAST, false));
    EXPECT_EQ(Utilities::PlayerPrefs::GetInt(PlayerOptions::KEY_TEXT_SIZE, -1), 100);

    // The dialog is still up after the restart, so Escape is tried on it and then on the settings
    // behind it.
    EXPECT_EQ(Data::idPopup, DialogId::OPTIONS);
    Escape();
    Run(0.5f);
    EXPECT_FALSE(OptionsShown());
    EXPECT_TRUE(Setting::instance->frame->activeSelf());
    EXPECT_EQ(Data::idPopup, DialogId::SETTINGS) << "one step back, not out of the menu";
    Escape();
    Run(0.5f);
    EXPECT_FALSE(Setting::instance->frame->activeSelf());
    EXPECT_FALSE(eng::Services::QuitRequested());
}

// How many of the board's cells wear each face: (empty normal, empty high contrast, other).
std::array<int, 3> Faces() {
    // The three counts start at zero and add up to the number of cells, 64 or 100 here.
    std::array<int, 3> n{};
    const MyResources& res = *MyResources::instance;
    for (auto& row : Cells::instance->cells)
        for (Cell* c : row) {
            const eng::Sprite* face = c->sprFront->sprite();
            // Faces are told apart by the sprite object itself; whatever is neither of the two
            // empty ones, such as a jewel, goes to the third count.
            ++n[face == res.spriteNet ? 0 : face == res.spriteNetContrast ? 1 : 2];
        }
    return n;
}

TEST_F(OptionsTest, HighContrastChangesEveryEmptyCellAtOnceAndFromTheNextBoardOn) {
    OpenGame(8);
    // Fills one cell, which leaves 63 of the 64 empty.
    Cells::instance->SetActiveCell(true, 2, 1, 3, 3);
    ASSERT_EQ(Faces(), (std::array<int, 3>{63, 0, 1}));
    GamePlayUI::instance->SettingClick();
    Run(0.5f);
    Tap(Child(Setting::instance->frame, "ButtonOptions"));
    Run(0.5f);
    Tap(Row("ButtonContrast"));
    EXPECT_EQ(Faces(), (std::array<int, 3>{0, 63, 1})) << "the jewel keeps its face";
    Tap(Row("ButtonContrast"));
    EXPECT_EQ(Faces(), (std::array<int, 3>{63, 0, 1}));
    // The third tap leaves high contrast on, so the 10 × 10 board must be built with 100 contrast
    // faces.
    Tap(Row("ButtonContrast"));
    OpenGame(10);
    EXPECT_EQ(Faces(), (std::array<int, 3>{0, 100, 0})) << "a new board is built with it";
}

TEST_F(OptionsTest, DamagedStoredValuesFallBackToTheDefaults) {
    struct Case {
        int effects, textSize;
        int effectsRead, textSizeRead;
    };
    // A volume outside the range goes to its nearer end, 250 to 100 and -5 to 0. A text size has
    // no such end: one that is not offered, such as 130 or 0, becomes 100.
    for (Case c : {Case{250, 130, 100, 100}, Case{-5, 150, 0, 150}, Case{55, 0, 55, 100}}) {
        SCOPED_TRACE(testing::Message() << c.effects << " " << c.textSize);
        Utilities::PlayerPrefs::SetInt(PlayerOptions::KEY_EFFECTS_VOLUME, c.effects);
        Utilities::PlayerPrefs::SetInt(PlayerOptions::KEY_TEXT_SIZE, c.textSize);
        Utilities::PlayerPrefs::SetString(PlayerOptions::KEY_MUSIC_VOLUME, "loud");
        // The argument is the platform's reduced-motion setting, which plays no part in these
        // values.
        PlayerOptions::Load(false);
        EXPECT_EQ(PlayerOptions::Current().effectsVolume, c.effectsRead);
        EXPECT_EQ(PlayerOptions::Current().textSize, c.textSizeRead);
        EXPECT_EQ(PlayerOptions::Current().musicVolume, 100) << "not a number: the default";
    }
}

TEST_F(OptionsTest, ReducedMotionFollowsThePlatformUntilThePlayerChooses) {
    for (bool platform : {false, true}) {
        // Clears the choice stored in the previous round, which would otherwise win over the
        // platform.
        Utilities::PlayerPrefs::DeleteAll();
        PlayerOptions::Load(platform);
        EXPECT_EQ(PlayerOptions::Current().reducedMotion, platform);
        // Stores the opposite of the platform's setting, so the result tells which of the two was
        // used.
        Utilities::PlayerPrefs::SetBool(PlayerOptions::KEY_REDUCED_MOTION, !platform);
        PlayerOptions::Load(platform);
        EXPECT_EQ(PlayerOptions::Current().reducedMotion, !platform) << "the player's choice wins";
    }
}

}  // namespace
