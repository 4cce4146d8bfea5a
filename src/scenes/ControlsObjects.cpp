// Scene data of the controls screen: a row per action with its key cell and its pad cell, a
// message line, reset and close.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "scenes/DialogObjects.h"
#include "scenes/UIKit.h"
#include "screens/ControlsScreen.h"

namespace {

constexpr eng::Vector2 PANEL = {680, 1220};
constexpr float TOP_GAP = 48;  // under the header band
constexpr float HEAD_ROW = 40;
constexpr float ROW = 64;
// Cells 58 high in rows of 64 leave 6 units between neighbours.
constexpr eng::Vector2 CELL = {176, 58};
constexpr float CAPTION_X = -190;
constexpr eng::Vector2 CAPTION = {220, 50};
// The columns fit side by side: captions span -300 to -80, keys -48 to 128 and pads 138 to 314,
// inside a panel that reaches 340.
constexpr float KEY_X = 40;
constexpr float PAD_X = 226;
constexpr eng::Vector2 MESSAGE = {620, 70};
constexpr eng::Vector2 LOWER_BUTTON = {300, 96};
constexpr float LOWER_X = 160;

// Depends on TextButton naming its label "Caption"; the result of Find is used unchecked, so a
// rename there would break this.
eng::Text* CellText(eng::RectTransform* cell) {
    return cell->transform()->Find("Caption")->gameObject()->GetComponent<eng::Text>();
}

template <class F>
std::function<void()> OnScreen(F f) {
    // The screen is looked up at each press rather than captured, so a press without a live screen
    // does nothing.
    return [f] {
        if (ControlsScreen* screen = ControlsScreen::instance.Get()) f(*screen);
    };
}

}  // namespace

void BuildControlsDialog(eng::Transform* canvas) {
    eng::Transform* root = UIKit::Stretched("Controls", canvas)->transform();
    auto* screen = root->gameObject()->AddComponent<ControlsScreen>();
    screen->blackImage = UIKit::Shade(root);
    eng::Image* panel = UIKit::Panel("Frame", root, PANEL, "CONTROLS");
    screen->frame = panel->gameObject();
    eng::Transform* p = panel->transform();

    // `y` is a cursor that walks down the panel, whose origin is its centre; it starts below the
    // header band.
    float y = PANEL.y / 2 - UIKit::HEADER_HEIGHT - TOP_GAP;
    UIKit::Label("KeyHead", p, "KEY", 26, {KEY_X, y}, {CELL.x, HEAD_ROW}, UIKit::GOLD);
    UIKit::Label("PadHead", p, "PAD", 26, {PAD_X, y}, {CELL.x, HEAD_ROW}, UIKit::GOLD);
    // From centre to centre: half the heading row plus half a key row, 20 + 32 = 52.
    y -= HEAD_ROW / 2 + ROW / 2;
    // The loop number serves both as the action and as the index into the screen's value arrays,
    // so the actions must run from 0 to COUNT - 1 without gaps.
    for (int a = 0; a < ControlsScreen::COUNT; ++a, y -= ROW) {
        const auto action = static_cast<eng::Action>(a);
        const std::string name = eng::Controls::ActionName(action);
        eng::Text* caption = UIKit::Label("Caption_" + name, p, ControlsScreen::ActionCaption(action), 28,
                                          {CAPTION_X, y}, CAPTION);
        caption->alignment = eng::TextAnchor::MiddleLeft;
        // The button is made with an empty caption, and its text object is kept for the screen to
        // write to.
        screen->keyValues[a] =
            CellText(UIKit::TextButton("Key_" + name, p, "button_blue", "", {KEY_X, y}, CELL,
                                       OnScreen([action](ControlsScreen& s) { s.ChooseKey(action); })));
        screen->buttonValues[a] =
            CellText(UIKit::TextButton("Pad_" + name, p, "button_blue", "", {PAD_X, y}, CELL,
                                       OnScreen([action](ControlsScreen& s) { s.ChooseButton(action); })));
    }
    // The loop leaves `y` one row below the last one. Adding 32 gives that row's lower edge;
    // taking 35 and 6 puts the message's top 6 units under it.
    y += ROW / 2 - MESSAGE.y / 2 - 6;
    screen->message = UIKit::Label("Message", p, "", 26, {0, y}, MESSAGE, UIKit::GOLD);
    screen->message->wrap = true;
    // Half the message, half a button and a gap of 6: 35 + 48 + 6 = 89.
    y -= MESSAGE.y / 2 + LOWER_BUTTON.y / 2 + 6;
    UIKit::TextButton("ButtonReset", p, "button_orange", "DEFAULTS", {-LOWER_X, y}, LOWER_BUTTON,
                      OnScreen([](ControlsScreen& s) { s.ResetButton(); }), "icon_restart");
    UIKit::TextButton("ButtonClose", p, "button_green", "CLOSE", {LOWER_X, y}, LOWER_BUTTON,
                      OnScreen([](ControlsScreen& s) { s.CloseButton(); }), "icon_close");
}
