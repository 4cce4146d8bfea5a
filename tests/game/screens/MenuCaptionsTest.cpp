/*
 * Steps the menu's entrance frame by frame and checks that the captions of two neighbouring tiles
 * do not overlap while the tiles move apart and grow. CaptionOf turns a tile into a centre, an
 * estimated width and a visibility, and the test compares two of these in each frame.
 */
#include <cmath>
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/screens/ScreensFixture.h"
#include "screens/Menu.h"

namespace {

class MenuCaptionsTest : public ScreensFixture {};

struct Caption {
    float x;      // canvas units, the tile's centre
    float width;  // canvas units, about the drawn text's width
    bool visible;
};

Caption CaptionOf(eng::RectTransform* tile) {
    const eng::Text* text = tile->transform()->Find("Caption")->gameObject()->GetComponent<eng::Text>();
    const float scale = tile->transform()->localScale().x;
    // Estimates the width from the text length: at font size 40, ten characters on a tile at scale
    // 0.5 give 0.55 * 40 * 10 * 0.5 = 110 units.
    const float width = 0.55f * text->fontSize * static_cast<float>(text->text().size()) * scale;
    return {tile->anchoredPosition.x, width, text->color().a > 0.02f && scale > 0.05f};
}

TEST_F(MenuCaptionsTest, TheLowerTilesCaptionsAreNeverDrawnOverEachOtherWhileTheTilesOpenOut) {
    host.LoadScene("Menu");
    Menu* menu = Menu::instance.Get();
    ASSERT_NE(menu, nullptr);
    int bothShown = 0;
    for (int frame = 0; frame < 180; ++frame) {
        host.Frame(FRAME);
        const Caption bomb = CaptionOf(menu->buttonBomb), time = CaptionOf(menu->buttonRotate);
        if (!bomb.visible || !time.visible) continue;
        ++bothShown;
        // Two centred texts stay apart when their centres are at least half the summed widths
        // away: widths of 100 and 140 need 120 units.
        EXPECT_GE(std::fabs(time.x - bomb.x), (bomb.width + time.width) / 2) << "frame " << frame;
    }
    EXPECT_GT(bothShown, 0) << "both captions show once the entrance is over";
}

}  // namespace
