/*
 * Opens six screens at three window sizes and compares each text block at the designed scale with
 * the same block at 1.5. A grown text must keep to its width, must not run into a text of the same
 * layer unless the two already overlapped, and at least a third of the texts must really grow.
 * Each combination gets its own Screens object, whose fixture constructor and destructor reset the
 * world in between.
 */
#include <map>
#include <string>
#include <vector>

#include "config/DialogId.h"
#include "config/PlayerOptions.h"
#include "game/screens/ScreensFixture.h"
#include "screens/GameOver.h"
#include "screens/GamePlayUI.h"
#include "screens/Menu.h"
#include "screens/Options.h"
#include "screens/Setting.h"

namespace {

// The screens at one window size, each text measured at the designed size and at 150 %.
class Screens : public ScreensFixture {
public:
    Screens(int w, int h) : ScreensFixture(w, h) {}
    // The base class leaves TestBody pure virtual, so an empty one is needed to create the fixture
    // by hand inside a test.
    void TestBody() override {}
    using ScreensFixture::OpenGame;
    using ScreensFixture::OpenMenu;
    using ScreensFixture::Run;

    struct Sample {
        eng::ScreenRect box, designed, grown;
    };
    std::map<const eng::Text*, Sample> Measure() {
        std::map<const eng::Text*, Sample> out;
        eng::Text::SetInterfaceScale(1);
        for (const auto& t : eng::UI::TextBlocks()) out[t.text] = {t.box, t.block, {}};
        eng::Text::SetInterfaceScale(1.5f);
        // Matched to the first pass by Text pointer. No frame runs between the passes, so the
        // scale is the only thing changed here.
        for (const auto& t : eng::UI::TextBlocks()) out[t.text].grown = t.block;
        // The scale is shared by all texts and outlives this object, so it goes back to 1 for
        // whatever runs next.
        eng::Text::SetInterfaceScale(1);
        return out;
    }
};

// The screen part a text belongs to (a dialog, the top bar): the child of its canvas. Texts of
// a dialog lie over the screen under it by design.
const eng::Transform* Layer(const eng::Text* text) {
    // Stops one step below the root: for canvas/dialog/panel/label the answer is the dialog.
    const eng::Transform* t = text->transform();
    while (t->parent() && t->parent()->parent()) t = t->parent();
    return t;
}

bool Overlap(const eng::ScreenRect& a, const eng::ScreenRect& b) {
    constexpr float EDGE = 1;  // touching edges do not count
    // Spans 0 to 100 and 99 to 150 share one pixel and don't count, as 99 + 1 is not below 100.
    return a.x + EDGE < b.x + b.width && b.x + EDGE < a.x + a.width && a.y + EDGE < b.y + b.height &&
           b.y + EDGE < a.y + a.height;
}

TEST(TextSizeTest, AtTheLargestSizeNoTextIsCutOffOrRunsIntoAnotherAndAThirdOrMoreGrow) {
    struct Screen {
        const char* name;
        void (*open)(Screens&);
    };
    const Screen screens[] = {
        {"menu", [](Screens& s) { s.OpenMenu(); }},
        {"menu settings",
         [](Screens& s) {
             s.OpenMenu();
             Menu::instance->SettingClick();
         }},
        {"options",
         [](Screens& s) {
             s.OpenMenu();
             Menu::instance->SettingClick();
             Options::instance->SetActive(true);
         }},
        {"board", [](Screens& s) { s.OpenGame(9); }},
        {"game settings",
         [](Screens& s) {
             s.OpenGame(8);
             GamePlayUI::instance->SettingClick();
         }},
        {"game over",
         [](Screens& s) {
             s.OpenGame(10);
             Data::isGameOver = true;
             Data::idPopup = DialogId::GAME_OVER;
             GameOver::instance->SetActive(true, false);
         }},
    };
    const std::pair<int, int> sizes[] = {{540, 960}, {360, 640}, {1280, 720}};
    for (auto [w, h] : sizes)
        for (const Screen& screen : screens) {
            SCOPED_TRACE(std::string(screen.name) + " at " + std::to_string(w) + "x" + std::to_string(h));
            // Must outlive the texts measured below, since their map holds pointers into this
            // scene.
            Screens s(w, h);
            screen.open(s);
            s.Run(1.0f);
            const auto texts = s.Measure();
            ASSERT_FALSE(texts.empty());
            int grew = 0;
            for (const auto& [text, m] : texts) {
                SCOPED_TRACE(text->text());
                // A text already wider than its box at the designed size is held to that width,
                // with one pixel to spare for rounding.
                EXPECT_LE(m.grown.width, std::max(m.box.width, m.designed.width) + 1)
                    << "cut off at the sides";
                // Only more than 15 % extra height counts as grown: a block of 20 has to pass 23.
                grew += m.grown.height > m.designed.height * 1.15f;
                for (const auto& [other, n] : texts) {
                    if (other == text || Layer(other) != Layer(text) || !Overlap(m.grown, n.grown)) continue;
                    EXPECT_TRUE(Overlap(m.designed, n.designed)) << "runs into \"" << other->text() << "\"";
                }
            }
            // Multiplying avoids the rounding of a division: of 10 texts 4 must grow, where 10 / 3
            // would accept 3.
            EXPECT_GE(grew * 3, static_cast<int>(texts.size())) << grew << " of " << texts.size() << " grew";
        }
}

}  // namespace
