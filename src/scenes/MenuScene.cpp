/*
 * Builds the main menu: the background, the game-type tiles, the top and bottom bars, and the
 * dialogs, leaderboard, calendar and replay list laid over them. Each layer has a canvas of its
 * own, and the sorting orders at the top decide what covers what, from the background at -10 to
 * the fade at 1000. The Menu component sits on the main canvas and receives pointers to the
 * pieces. Many of them are created off screen or at scale 0, as the starting state of the
 * entrance. Tile and button presses go to whichever Menu instance exists at that moment.
 */
#include "scenes/MenuScene.h"

#include <string>
#include <vector>

#include "audio/AudioObjects.h"
#include "config/GameType.h"
#include "engine/ads/HouseAds.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UI.h"
#include "scenes/DailyObjects.h"
#include "scenes/DialogObjects.h"
#include "scenes/LeaderBoardObjects.h"
#include "scenes/PlatformObjects.h"
#include "scenes/ReplayListObjects.h"
#include "scenes/UIKit.h"
#include "screens/Menu.h"

namespace {

constexpr int BACKGROUND_CANVAS_ORDER = -10;
constexpr int DIALOG_CANVAS_ORDER = 10;
// The ads' banner (hidden in the menu): under the dialogs all the same.
constexpr int BANNER_CANVAS_ORDER = 5;
// Over the settings dialog, which opens it.
constexpr int LEADERBOARD_CANVAS_ORDER = 20;
constexpr int CALENDAR_CANVAS_ORDER = 15;
constexpr int FADE_CANVAS_ORDER = 1000;

// Layout on the 720 × 1280 canvas. Where each piece starts is where its entrance begins.
constexpr float TOP_HEIGHT = 320;
// With the bar 320 high and anchored to the screen's top, its lower edge starts 40 units above the
// screen. At TOP_REST_Y, minus half its height, it is flush with the edge.
constexpr float TOP_START_Y = 200;
constexpr float TOP_REST_Y = -160;
constexpr float BOTTOM_HEIGHT = 165;
// Measured at the bar's lower edge, because MakeBottom moves the pivot there: the bar spans -200
// to -35, wholly below the screen.
constexpr float BOTTOM_START_Y = -200;
constexpr eng::Vector2 CHARACTER_ANCHOR = {0.5f, 860.0f / 1280};
constexpr float CHARACTER_START_Y = -900;
constexpr float CHARACTER_SIZE = 190;
// The game-type tiles sit around this point; a lone 8 × 8 tile goes to (0, 290) from it.
constexpr eng::Vector2 MODES_ANCHOR = {0.5f, 175.0f / 1280};
constexpr float TILE = 230;
// The rows are 290 apart and a tile is 230 high, which leaves 60 for the caption under the upper
// row. That caption ends 149 below its tile's centre, 26 above the next tile.
constexpr float ROW_UPPER = 435;
constexpr float ROW_LOWER = 145;
constexpr float COLUMN = 155;
// At steps of 135 the buttons are 25 apart, and the outer two end 325 from the centre, inside the
// bar's 360.
constexpr float ROUND_BUTTON = 110;
// Five round buttons across the bottom bar.
constexpr float BOTTOM_STEP = 135;

// Scales the piece to nothing but leaves it active, so it is invisible until something grows it.
// Returning the same pointer lets the call wrap the line that creates the piece.
eng::RectTransform* Resting(eng::RectTransform* rt) {
    rt->transform()->SetLocalScale(eng::Vector3::Uniform(0));
    return rt;
}

void MakeBackground() {
    eng::Transform* canvas = UIKit::Canvas("BackgroundCanvas", BACKGROUND_CANVAS_ORDER);
    eng::GameObject* go = UIKit::Stretched("Background", canvas)->gameObject();
    go->AddComponent<eng::FullScreenRect>();
    auto* image = go->AddComponent<eng::Image>(UIKit::Sprite("background"));
    // A picture behind everything has no business taking presses.
    image->raycastTarget = false;
    image->preserveAspect = image->envelope = true;
}

// A game-type tile: the choice itself gives the press its sound, so no press feedback.
eng::RectTransform* ModeTile(eng::Transform* canvas, const std::string& name, int type, eng::Vector2 pos) {
    eng::Image* face =
        UIKit::Picture(name, canvas, "type_" + std::to_string(type), pos, {TILE, TILE}, MODES_ANCHOR);
    UIKit::MakeButton(
        face,
        [type] {
            if (Menu* menu = Menu::instance.Get()) menu->GotoGame(type);
        },
        false);
    // A child of the tile, so it grows from scale 0 together with it. Its centre is 131 below the
    // tile's, just under the lower edge at 115.
    UIKit::Label("Caption", face->transform(), GameType::TitleOf(type), 30, {0, -TILE / 2 - 16},
                 {TILE + 40, 36}, UIKit::GOLD);
    return Resting(face->rectTransform());
}

std::function<void()> MenuCall(void (Menu::*op)()) {
    return [op] {
        if (Menu* menu = Menu::instance.Get()) (menu->*op)();
    };
}

void MakeTop(Menu* menu, eng::Transform* canvas) {
    eng::Image* bar = UIKit::Picture("Top", canvas, "bar_bg", {0, TOP_START_Y}, {720, TOP_HEIGHT}, {0.5f, 1});
    menu->top = bar->rectTransform();
    // The title belongs to the canvas and not to the bar, so it does not travel with it: it waits
    // at the bar's resting height, at scale 0.
    menu->title = Resting(
        UIKit::Picture("Title", canvas, "title", {0, TOP_REST_Y}, {600, 180}, {0.5f, 1})->rectTransform());
    menu->character = UIKit::Picture("Character", canvas, "mascot", {0, CHARACTER_START_Y},
                                     {CHARACTER_SIZE, CHARACTER_SIZE}, CHARACTER_ANCHOR)
                          ->rectTransform();
}

void MakeModes(Menu* menu, eng::Transform* canvas) {
    menu->button88 = ModeTile(canvas, "Button88", GameType::PLAIN_8, {-COLUMN, ROW_UPPER});
    menu->button1010 = ModeTile(canvas, "Button1010", GameType::PLAIN_10, {COLUMN, ROW_UPPER});
    // These two open out sideways from the middle.
    menu->buttonBomb = ModeTile(canvas, "ButtonBomb", GameType::BOMBS, {0, ROW_LOWER});
    menu->buttonRotate = ModeTile(canvas, "ButtonRotate", GameType::TIMED, {0, ROW_LOWER});
}

void MakeBottom(Menu* menu, eng::Transform* canvas) {
    eng::Image* bar =
        UIKit::Picture("Bottom", canvas, "bar_bg", {0, BOTTOM_START_Y}, {720, BOTTOM_HEIGHT}, {0.5f, 0});
    // With the pivot on the lower edge, y = 0 means flush with the bottom of the screen. The
    // buttons inside are still placed about the bar's centre.
    bar->rectTransform()->pivot = {0.5f, 0};
    menu->bottom = bar->rectTransform();
    eng::Transform* b = bar->transform();
    const float y = 0;  // about the bar's centre
    menu->buttonRank = Resting(UIKit::IconButton("ButtonRank", b, "icon_leaderboard", {-2 * BOTTOM_STEP, y},
                                                 ROUND_BUTTON, MenuCall(&Menu::LeaderBoardClick)));
    menu->buttonRate = Resting(UIKit::IconButton("ButtonRate", b, "icon_rate", {-BOTTOM_STEP, y},
                                                 ROUND_BUTTON, MenuCall(&Menu::RateClick)));
    menu->buttonReplays = Resting(UIKit::IconButton("ButtonReplays", b, "icon_replay", {0, y}, ROUND_BUTTON,
                                                    MenuCall(&Menu::ReplaysClick)));
    menu->buttonShare = Resting(UIKit::IconButton("ButtonShare", b, "icon_share", {BOTTOM_STEP, y},
                                                  ROUND_BUTTON, MenuCall(&Menu::ShareClick)));
    menu->buttonSetting = Resting(UIKit::IconButton("ButtonSetting", b, "icon_settings", {2 * BOTTOM_STEP, y},
                                                    ROUND_BUTTON, MenuCall(&Menu::SettingClick)));
}

// Starts both transparent and inactive. While active it lies over every other canvas of this
// scene, so it should be switched on only for a fade.
eng::Image* MakeFade() {
    eng::Transform* canvas = UIKit::Canvas("FadeCanvas", FADE_CANVAS_ORDER);
    eng::Image* fade = eng::UI::CreateShade(canvas, eng::Color::Clear(), "BlackIn");
    fade->gameObject()->SetActive(false);
    return fade;
}

void BuildMenuScene() {
    eng::HouseAds::SetBannerSortingOrder(BANNER_CANVAS_ORDER);
    UIKit::UseFocusRing();
    CreatePlatformObjects();
    CreateAudioObjects();
    CreateShareObject();
    MakeBackground();
    eng::Transform* canvas = UIKit::Canvas("MenuCanvas", 0);
    // Menu must exist before the Make functions run, since they store their pieces in its fields.
    // Its last field, blackIn, is set at the end of this function, so Menu can count on a full set
    // only once the build is done.
    auto* menu = canvas->gameObject()->AddComponent<Menu>();
    MakeTop(menu, canvas);
    MakeModes(menu, canvas);
    BuildDailyTiles(menu, canvas);
    MakeBottom(menu, canvas);
    BuildSettingDialog(UIKit::Canvas("DialogCanvas", DIALOG_CANVAS_ORDER), false);
    BuildLeaderBoard(LEADERBOARD_CANVAS_ORDER);
    BuildDailyCalendar(CALENDAR_CANVAS_ORDER);
    // Shares its sorting order with the settings dialog, so the order alone does not decide which
    // of the two is in front.
    BuildReplayList(UIKit::Canvas("ReplaysCanvas", DIALOG_CANVAS_ORDER));
    menu->blackIn = MakeFade();
}

}  // namespace

// Only stores the builder under the scene's name; no menu object is made by this call.
void RegisterMenuScene() {
    eng::World::RegisterScene("Menu", BuildMenuScene);
}
