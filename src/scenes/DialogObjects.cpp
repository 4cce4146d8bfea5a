/*
 * Builds the dialogs of the game scene, along with the settings, options and notice objects that
 * have their own entry points. Each builder makes a root that stays active, puts the screen's
 * component on it and stores the parts that component will show, hide or rewrite. Buttons call
 * back through the screen's instance, looked up at the press. Settings bring the options dialog
 * along, and options bring the controls dialog, so one call builds that whole chain.
 */
#include "scenes/DialogObjects.h"

#include <cmath>
#include <iterator>
#include <numbers>
#include <string>
#include <vector>

#include "engine/ads/HouseAds.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/skeleton/SkeletonClip.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "scenes/LeaderBoardObjects.h"
#include "scenes/UIKit.h"
#include "screens/GameOver.h"
#include "screens/GamePlayUI.h"
#include "screens/HighScore.h"
#include "screens/Options.h"
#include "screens/Rate.h"
#include "screens/SaveMe.h"
#include "screens/Setting.h"
#include "screens/Share.h"
#include "screens/TipController.h"

namespace {

// Over the board and the bar, under the scene fade and the full-window ads.
constexpr int DIALOG_CANVAS_ORDER = 100;
// The ads' banner: over the board, under every dialog, so that their shades dim it too.
constexpr int BANNER_CANVAS_ORDER = 50;
// Over the dialogs that open it (game over, settings).
constexpr int LEADERBOARD_CANVAS_ORDER = 150;
// Over everything, the fade included: the notice outlives scene changes.
constexpr int NOTICE_CANVAS_ORDER = 2000;
// The celebration opens over the game-over panel: a nearly opaque shade makes it a screen of
// its own instead of a layer whose title sits on "GAME OVER" and whose numbers show through.
constexpr float CELEBRATION_SHADE = 0.95f;
// From the top of the column: under the in-game bar and the menu's title, above the board
// and every dialog's header.
constexpr eng::Vector2 NOTICE_POS = {0, -122};
// Placed from the top edge, the strip covers 86 to 158 units below it.
constexpr eng::Vector2 NOTICE_SIZE = {600, 72};
// Shared by the clip and the pictures it moves: both count to it, so that each star bone has a
// picture of the same name.
constexpr int STARS = 8;
// The game-over panel's row of round buttons, inside its 600 units.
constexpr float GAME_OVER_ROW_Y = -355;
// Five buttons have their centres at -236, -118, 0, 118 and 236. The outer edge is 236 + 48 = 284,
// inside the panel's half width of 300, and neighbours stand 22 apart.
constexpr float GAME_OVER_ROW_STEP = 118;
constexpr float GAME_OVER_ROW_BUTTON = 96;
constexpr float STAR_RING = 235;

template <class T>
void Call(eng::Weak<T>& instance, void (T::*op)()) {
    // The weak pointer may have no object behind it; then the press does nothing.
    if (T* t = instance.Get()) (t->*op)();
}

// Each dialog's buttons reach it through its instance, so a copy that lost the
// single-instance rule has no say.
template <class T>
std::function<void()> On(void (T::*op)()) {
    // Keeps just the member pointer. The instance is read when the callback runs, so a button can
    // be built before or after its screen becomes the instance.
    return [op] { Call(T::instance, op); };
}

// A dialog's component sits on an object that stays active, so that it is awake (and is
// its kind's instance) while the panel under it is hidden.
eng::Transform* DialogRoot(const std::string& name, eng::Transform* canvas) {
    return UIKit::Stretched(name, canvas)->transform();
}

// --- Game over -------------------------------------------------------------------------

eng::Text* ScoreLine(eng::Transform* panel, const std::string& caption, float y, float numberSize,
                     eng::Color captionColor) {
    // Packed tight under the title: the lines keep their size at a larger text size.
    UIKit::Label(caption + "Caption", panel, caption, 30, {0, y}, {400, 40}, captionColor)->keepsSize = true;
    // The number's centre follows from its size. For SCORE at y = 80 and size 84 it is 80 - 20 -
    // 46.2 = 13.8, with a box down to -36.6, just above the top of the BEST caption at -40.
    eng::Text* number = UIKit::Label(caption, panel, "0", numberSize, {0, y - 20 - numberSize * 0.55f},
                                     {500, numberSize * 1.2f});
    number->keepsSize = true;
    return number;
}

// The shade and the panel both hang under "Frame", so that one object shows or hides the whole
// screen. This is why the two are switched on here while the frame itself is switched off at the
// end.
void BuildGameOver(eng::Transform* canvas) {
    eng::Transform* root = DialogRoot("GameOver", canvas);
    auto* screen = root->gameObject()->AddComponent<GameOver>();
    eng::RectTransform* frame = UIKit::Stretched("Frame", root);
    eng::Image* shade = UIKit::Shade(frame->transform(), 0.6f);
    shade->enabled = true;  // shown and hidden with the screen
    eng::Image* panel = UIKit::Panel("Panel", frame->transform(), {600, 860}, "GAME OVER");
    panel->gameObject()->SetActive(true);
    eng::Transform* p = panel->transform();

    // The holder carries the fixed scale, which brings the 300-unit picture down to 168. A scale
    // set on the title itself multiplies with it, so an animation there can run up to 1 without
    // knowing about the reduction.
    eng::RectTransform* holder = UIKit::Rect("TitleHolder", p, {0, 220}, {300, 300});
    holder->transform()->SetLocalScale(eng::Vector3::Uniform(0.56f));
    screen->title = UIKit::Picture("Title", holder->transform(), "type_8", {0, 0}, {300, 300});
    // The screen gets a sprite for each kind of ending and picks one; the picture made above
    // starts with the first.
    screen->title88 = UIKit::Sprite("type_8");
    screen->title1010 = UIKit::Sprite("type_10");
    screen->titleBomb = UIKit::Sprite("type_11");
    screen->titleTime = UIKit::Sprite("type_9");

    screen->txtScore = ScoreLine(p, "SCORE", 80, 84, eng::Color::White());
    screen->txtHighScore = ScoreLine(p, "BEST", -60, 50, UIKit::GOLD);
    // ScoreLine applies its colour argument to the caption alone, so the number is coloured here.
    screen->txtHighScore->SetColor(UIKit::GOLD);

    screen->buttonResume = UIKit::TextButton("ButtonResume", p, "button_green", "PLAY AGAIN", {0, -235},
                                             {420, 110}, On(&GameOver::ReSetButton), "icon_restart");
    // Starts at scale zero, laid out but invisible until something scales it up.
    screen->buttonResume->transform()->SetLocalScale(eng::Vector3::Uniform(0));
    struct RowButton {
        const char* name;
        const char* icon;
        void (GameOver::*op)();
    };
    // The buttons stand from left to right in this order. The row is centred from the table's
    // size, so adding an entry shifts the others and may need a smaller step to stay inside the
    // panel.
    const RowButton row[] = {{"ButtonHome", "icon_home", &GameOver::HomeButton},
                             {"ButtonWatch", "icon_replay", &GameOver::WatchButton},
                             {"ButtonRate", "icon_rate", &GameOver::RateButton},
                             {"ButtonShare", "icon_share", &GameOver::ShareButton},
                             {"ButtonRank", "icon_leaderboard", &GameOver::RankButton}};
    // The step is negated as a float before the unsigned size comes in, so nothing wraps: -118 * 4
    // / 2 = -236.
    const float first = -GAME_OVER_ROW_STEP * (std::size(row) - 1) / 2;
    for (size_t k = 0; k < std::size(row); ++k)
        UIKit::IconButton(row[k].name, p, row[k].icon, {first + GAME_OVER_ROW_STEP * k, GAME_OVER_ROW_Y},
                          GAME_OVER_ROW_BUTTON, On(row[k].op));

    screen->frame = frame->gameObject();
    frame->gameObject()->SetActive(false);
}

// --- New best --------------------------------------------------------------------------

// The figure jumps in and dances while stars burst out into a ring.
eng::SkeletonClip CelebrationClip() {
    // Bone names must match the children made in MakeCelebration: "figure" and "star_0" to
    // "star_7". No key lies beyond the clip's length of 2.2 seconds.
    eng::SkeletonClip clip("animation", 2.2f);
    auto& figure = clip.Bone("figure");
    using K3 = eng::SkeletonClip::Key<eng::Vector3>;
    // One high jump of 60 units that lands at 0.7 s, then a smaller hop of 28 that ends at 1.2 s.
    figure.position = {K3{0, {0, -60, 0}, eng::Ease::OutQuad}, K3{0.35f, {0, 60, 0}, eng::Ease::InQuad},
                       K3{0.7f, {0, 0, 0}, eng::Ease::OutQuad}, K3{0.95f, {0, 28, 0}, eng::Ease::InQuad},
                       K3{1.2f, {0, 0, 0}}};
    // At the landing, 0.7 s, the figure is squashed to 1.14 wide and 0.86 high, and is back in
    // shape by 0.85 s.
    figure.scale = {K3{0, {0.2f, 0.2f, 1}, eng::Ease::OutBack}, K3{0.35f, {1, 1, 1}, eng::Ease::InQuad},
                    K3{0.7f, {1.14f, 0.86f, 1}, eng::Ease::OutQuad}, K3{0.85f, {1, 1, 1}}};
    // The sway begins at 1.2 s, when the hops are over, and returns to upright at 2.1 s.
    figure.rotation = {K3{1.2f, {0, 0, 0}, eng::Ease::InOutSine}, K3{1.5f, {0, 0, -9}, eng::Ease::InOutSine},
                       K3{1.8f, {0, 0, 9}, eng::Ease::InOutSine}, K3{2.1f, {0, 0, 0}}};
    for (int k = 0; k < STARS; ++k) {
        auto& star = clip.Bone("star_" + std::to_string(k));
        // Spreads the stars evenly round the circle: star 2 gets a quarter turn, straight up.
        const float a = 2 * std::numbers::pi_v<float> * static_cast<float>(k) / STARS;
        // Each star leaves 0.05 s after the one before it: star 0 at 0.3 s, star 7 at 0.65 s. The
        // last one has settled by 1.45 s, well within the clip.
        const float t0 = 0.3f + 0.05f * static_cast<float>(k);
        // The ring is an ellipse, 235 units to the side but 188 up and down.
        const eng::Vector3 ring{std::cos(a) * STAR_RING, std::sin(a) * STAR_RING * 0.8f, 0};
        star.position = {K3{t0, {0, 0, 0}, eng::Ease::OutCubic}, K3{t0 + 0.6f, ring}};
        star.scale = {K3{t0, {0, 0, 1}, eng::Ease::OutBack},
                      K3{t0 + 0.5f, {1.25f, 1.25f, 1}, eng::Ease::InOutSine}, K3{t0 + 0.8f, {1, 1, 1}}};
        // The stars finish turning together at the clip's end, so those that start later spin a
        // little faster.
        star.rotation = {K3{t0, {0, 0, 0}}, K3{2.2f, {0, 0, 240}}};
    }
    return clip;
}

eng::SkeletonGraphic* MakeCelebration(eng::Transform* parent) {
    eng::RectTransform* root = UIKit::Rect("Celebration", parent, {0, 150}, {600, 420});
    for (int k = 0; k < STARS; ++k) {
        eng::Image* star =
            UIKit::Picture("star_" + std::to_string(k), root->transform(), "star", {0, 0}, {64, 64});
        // Hidden at scale zero until the clip's own scale keys bring the star up.
        star->transform()->SetLocalScale(eng::Vector3::Uniform(0));
    }
    UIKit::Picture("figure", root->transform(), "mascot", {0, 0}, {300, 300});
    auto* skeleton = root->gameObject()->AddComponent<eng::SkeletonGraphic>();
    skeleton->AddClip(CelebrationClip());
    return skeleton;
}

// Hands back the object it was given, so that a part can be created, shrunk to nothing and stored
// in one expression. The part stays active, and its screen has to scale it up to show it.
eng::GameObject* Resting(eng::GameObject* go) {
    go->transform()->SetLocalScale(eng::Vector3::Uniform(0));
    return go;
}

void BuildHighScore(eng::Transform* canvas) {
    eng::Transform* root = DialogRoot("HighScore", canvas);
    auto* screen = root->gameObject()->AddComponent<HighScore>();
    // Unlike the game-over shade, this one is a sibling of the frame and not its child, so hiding
    // the frame leaves it alone; the screen holds both and must switch both.
    eng::Image* shade = UIKit::Shade(root, CELEBRATION_SHADE);
    eng::RectTransform* frame = UIKit::Stretched("Frame", root);
    eng::Transform* f = frame->transform();
    screen->blackImage = shade;
    eng::Text* heading = UIKit::Label("Txt", f, "NEW BEST!", 92, {0, 420}, {680, 130}, UIKit::GOLD);
    heading->outlineWidth = 6;
    screen->txt = Resting(heading->gameObject());
    screen->mSkeletonGraphic = MakeCelebration(f);
    screen->txtScore = UIKit::Label("TxtScore", f, "0", 120, {0, -150}, {680, 150});
    Resting(screen->txtScore->gameObject());
    screen->buttonShare = Resting(UIKit::TextButton("ButtonShare", f, "button_blue", "SHARE", {-150, -350},
                                                    {270, 100}, On(&HighScore::ShareButton), "icon_share")
                                      ->gameObject());
    screen->buttonClose = Resting(UIKit::TextButton("ButtonClose", f, "button_green", "CLOSE", {150, -350},
                                                    {270, 100}, On(&HighScore::CloseButton), "icon_close")
                                      ->gameObject());
    screen->frame = frame->gameObject();
    frame->gameObject()->SetActive(false);
}

// --- Continue offer, tip, rate prompt ----------------------------------------------------

void BuildSaveMe(eng::Transform* canvas) {
    eng::Transform* root = DialogRoot("SaveMe", canvas);
    auto* dialog = root->gameObject()->AddComponent<SaveMe>();
    eng::Image* shade = UIKit::Shade(root);
    eng::Image* panel = UIKit::Panel("Frame", root, {600, 700}, "CONTINUE?");
    dialog->imageShadow = shade;
    dialog->Frame = panel->gameObject();
    eng::Transform* p = panel->transform();
    UIKit::Picture("Mascot", p, "mascot", {0, 130}, {190, 190});
    // The text box ends at -50 - 55 = -105, exactly where the green button begins, so longer
    // wording or a larger box would run into it.
    eng::Text* text =
        UIKit::Label("Text", p, "Watch a short video to clear a block of the board and keep playing!", 30,
                     {0, -50}, {500, 110});
    text->wrap = true;
    UIKit::TextButton("ButtonOK", p, "button_green", "WATCH VIDEO", {0, -160}, {420, 110},
                      On(&SaveMe::ButtonOK), "icon_play");
    UIKit::TextButton("ButtonNoThank", p, "button_red", "NO, THANKS", {0, -268}, {300, 80},
                      On(&SaveMe::ButtonNoThank));
}

void BuildTip(eng::Transform* canvas) {
    eng::Transform* root = DialogRoot("TipController", canvas);
    auto* tip = root->gameObject()->AddComponent<TipController>();
    eng::Image* shade = UIKit::Shade(root);
    eng::Image* panel = UIKit::Panel("Frame", root, {600, 760}, "TIP");
    tip->blackImage = shade;
    tip->frame = panel->gameObject();
    eng::Transform* p = panel->transform();
    // Both pictures start with the bomb's sprites. The bomb and time pairs are stored below so
    // that the controller can swap them; picture and text have to be changed together.
    tip->icon = UIKit::Picture("Icon", p, "tip_bomb", {0, 110}, {500, 300});
    tip->txt = UIKit::Picture("Txt", p, "tip_text_bomb", {0, -135}, {500, 130});
    tip->bombIcon = UIKit::Sprite("tip_bomb");
    tip->timeIcon = UIKit::Sprite("tip_time");
    tip->bombTxt = UIKit::Sprite("tip_text_bomb");
    tip->timeTxt = UIKit::Sprite("tip_text_time");
    // Written out because SetActive takes an argument, while On accepts members without any.
    UIKit::TextButton("ButtonOK", p, "button_green", "GOT IT", {0, -285}, {320, 100}, [] {
        if (TipController* t = TipController::instance.Get()) t->SetActive(false);
    });
}

void BuildRate(eng::Transform* canvas) {
    eng::Transform* root = DialogRoot("Rate", canvas);
    auto* rate = root->gameObject()->AddComponent<Rate>();
    eng::Image* shade = UIKit::Shade(root);
    // The prompt grows from nothing instead of popping.
    eng::Image* panel = UIKit::Panel("Board", root, {600, 700}, "ENJOYING IT?");
    // The panel is active from the start and hidden by its zero scale instead, so growing it is
    // enough to show it.
    panel->gameObject()->SetActive(true);
    panel->transform()->SetLocalScale(eng::Vector3::Uniform(0));
    rate->imgBG = shade;
    rate->board = panel->transform();
    eng::Transform* p = panel->transform();
    // Five stars, 90 apart, from -180 to 180.
    for (int k = 0; k < 5; ++k)
        UIKit::Picture("Star", p, "star", {-180.0f + 90.0f * static_cast<float>(k), 160}, {76, 76});
    eng::Text* text = UIKit::Label("Text", p, "Give Mirrowen a few stars in the store: it helps a lot!", 30,
                                   {0, 45}, {500, 110});
    text->wrap = true;
    // Makes a callback for one answer. The id is copied into the inner lambda, which lives on in
    // the button after this function has returned.
    auto answer = [](int id) {
        return [id] {
            if (Rate* r = Rate::instance.Get()) r->ClickButton(id);
        };
    };
    UIKit::TextButton("ButtonRate", p, "button_green", "RATE NOW", {0, -85}, {400, 100},
                      answer(Rate::RATE_NOW), "icon_rate");
    UIKit::TextButton("ButtonLater", p, "button_blue", "LATER", {-105, -205}, {190, 84},
                      answer(Rate::NOT_NOW));
    UIKit::TextButton("ButtonNever", p, "button_red", "NEVER", {105, -205}, {190, 84}, answer(Rate::NEVER));
}

// The bar's settings button opens the settings dialog of this scene.
void HookSettingButton() {
    for (GamePlayUI* ui : eng::World::FindObjectsOfType<GamePlayUI>())
        ui->openSetting = [] {
            if (Setting* s = Setting::instance.Get()) s->SetActive(true);
        };
}

}  // namespace

void BuildSettingDialog(eng::Transform* canvas, bool inGame) {
    eng::Transform* root = DialogRoot("Setting", canvas);
    auto* setting = root->gameObject()->AddComponent<Setting>();
    eng::Image* shade = UIKit::Shade(root);
    // In a game two more buttons need room, so the panel is 200 units taller there.
    const float height = inGame ? 800 : 600;
    eng::Image* panel = UIKit::Panel("Frame", root, {600, height}, "SETTINGS");
    setting->blackImage = shade;
    setting->frame = panel->gameObject();
    eng::Transform* p = panel->transform();
    // The lower edge of the header band; the rows below are placed from it, so they keep their
    // distance from the title at either height.
    const float top = height / 2 - UIKit::HEADER_HEIGHT;

    // Builds a round button with a dimmed copy laid over it, which carries the "_off" icon. That
    // overlay is what comes back, so the dialog can show it while the sound or music is off.
    auto toggle = [&](const std::string& name, float x, const std::string& icon, void (Setting::*op)()) {
        eng::RectTransform* button = UIKit::IconButton(name, p, icon, {x, top - 95}, 124, On(op));
        eng::Image* off = UIKit::Picture("Off", button->transform(), "button_round", {0, 0}, {124, 124});
        off->SetColor(eng::Color::FromBytes(120, 110, 140));
        UIKit::Picture("Icon", off->transform(), icon + "_off", {0, 4}, {77, 77});
        // The caption depends on the name: anything other than "ButtonSound" reads MUSIC, so a
        // third toggle would need its own text.
        UIKit::Label(name + "Caption", p, name == "ButtonSound" ? "SOUND" : "MUSIC", 26, {x, top - 180},
                     {200, 36});
        return off;
    };
    setting->sprSoundOff = toggle("ButtonSound", -110, "icon_sound", &Setting::SoundButton);
    setting->sprMusicOff = toggle("ButtonMusic", 110, "icon_music", &Setting::MusicButton);

    // From here `y` is the centre of the current row and moves down as buttons are added.
    float y = top - 280;
    UIKit::TextButton("ButtonResume", p, "button_green", inGame ? "RESUME" : "CLOSE", {0, y}, {400, 100},
                      On(&Setting::ResumeButton), inGame ? "icon_play" : "icon_close");
    if (inGame) {
        // The braces are evaluated where they stand, so `y` drops by 115 before this button is
        // placed and keeps that value for the next one: RESUME at top - 280, RESTART at top - 395,
        // HOME at top - 510.
        UIKit::TextButton("ButtonReset", p, "button_orange", "RESTART", {0, y -= 115}, {400, 100},
                          On(&Setting::ReSetButton), "icon_restart");
        UIKit::TextButton("ButtonHome", p, "button_blue", "HOME", {0, y -= 115}, {400, 100},
                          On(&Setting::HomeButton), "icon_home");
    }
    // The icon row comes at top - 630 in a game and top - 400 in the menu. Its outer edge is 160 +
    // 38 = 198, against 200 for the wide buttons.
    y -= 120;
    // A row no wider than the three buttons above it, so that it leaves the tray alone.
    UIKit::IconButton("ButtonRank", p, "icon_leaderboard", {-160, y}, 76, On(&Setting::RankButton));
    UIKit::IconButton("ButtonRate", p, "icon_rate", {-80, y}, 76, On(&Setting::RateButton));
    UIKit::IconButton("ButtonOptions", p, "icon_options", {0, y}, 76, On(&Setting::OptionsButton));
    UIKit::IconButton("ButtonPolicy", p, "icon_policy", {80, y}, 76, On(&Setting::Policy));
    UIKit::IconButton("ButtonExit", p, "icon_exit", {160, y}, 76, On(&Setting::ExitButton));
    // Options are opened from this dialog, so they are built on the same canvas wherever settings
    // are.
    BuildOptionsDialog(canvas);
}

namespace {

// A caption on the left of a row and its value on the right.
eng::Text* OptionRow(eng::Transform* p, const std::string& name, const std::string& caption, float y) {
    // The box spans -260 to 60 and the text is aligned left, so captions of different lengths
    // start on one line. A switch beside it begins at 85.
    eng::Text* label = UIKit::Label(name + "Caption", p, caption, 30, {-100, y}, {320, 44});
    label->alignment = eng::TextAnchor::MiddleLeft;
    return label;
}

// A button whose caption shows the current value. It is made empty, and the text object is
// returned for Options to fill in; this relies on TextButton's child being called "Caption".
eng::Text* Switch(eng::Transform* p, const std::string& name, float y, void (Options::*op)()) {
    eng::RectTransform* button = UIKit::TextButton(name, p, "button_blue", "", {170, y}, {170, 76}, On(op));
    return button->transform()->Find("Caption")->gameObject()->GetComponent<eng::Text>();
}

}  // namespace

void BuildOptionsDialog(eng::Transform* canvas) {
    eng::Transform* root = DialogRoot("Options", canvas);
    auto* options = root->gameObject()->AddComponent<Options>();
    constexpr float HEIGHT = 980;
    options->blackImage = UIKit::Shade(root);
    eng::Image* panel = UIKit::Panel("Frame", root, {600, HEIGHT}, "OPTIONS");
    options->frame = panel->gameObject();
    eng::Transform* p = panel->transform();
    // As in the settings, `y` walks down from the header. The lambda below captures it by
    // reference and moves it, so the order of the calls is the order on the screen.
    float y = HEIGHT / 2 - UIKit::HEADER_HEIGHT - 50;

    // Adds one volume setting: a caption and value on one line, the slider 62 units lower, then 88
    // to the next row, 150 in all. `slider` and `value` refer to the dialog's own fields, which
    // are assigned here.
    auto volume = [&](const std::string& name, const std::string& caption, void (Options::*op)(int),
                      eng::Slider*& slider, eng::Text*& value) {
        OptionRow(p, name, caption, y);
        value = UIKit::Label(name + "Value", p, "", 30, {190, y}, {140, 44});
        y -= 62;
        // `op` is copied because the slider keeps this callback after the builder has returned.
        slider = UIKit::MakeSlider(name, p, {0, y}, {440, 30}, [op](int v) {
            if (Options* o = Options::instance.Get()) (o->*op)(v);
        });
        y -= 88;
    };
    volume("Effects", "EFFECTS", &Options::SetEffectsVolume, options->effectsSlider, options->effectsValue);
    volume("Music", "MUSIC", &Options::SetMusicVolume, options->musicSlider, options->musicValue);
    OptionRow(p, "Motion", "LESS MOTION", y);
    options->motionValue = Switch(p, "ButtonMotion", y, &Options::MotionButton);
    y -= 100;
    OptionRow(p, "TextSize", "TEXT SIZE", y);
    options->textSizeValue = Switch(p, "ButtonTextSize", y, &Options::TextSizeButton);
    y -= 100;
    OptionRow(p, "Contrast", "HIGH CONTRAST", y);
    options->contrastValue = Switch(p, "ButtonContrast", y, &Options::ContrastButton);
    y -= 120;
    UIKit::TextButton("ButtonControls", p, "button_orange", "CONTROLS", {0, y}, {440, 100},
                      On(&Options::ControlsButton), "icon_options");
    y -= 115;
    UIKit::TextButton("ButtonClose", p, "button_green", "CLOSE", {0, y}, {400, 100},
                      On(&Options::CloseButton), "icon_close");
    // Controls are opened from here, so this dialog brings them along on the same canvas.
    BuildControlsDialog(canvas);
}

void CreateShareObject() {
    // The notice outlives its scene, so a later scene build may find one already there. The search
    // also catches a Share object that is not registered as the instance, and either one prevents
    // a second strip.
    if (Share::instance || !eng::World::FindObjectsOfType<Share>().empty()) return;
    eng::Transform* canvas = UIKit::Canvas("Share", NOTICE_CANVAS_ORDER);
    auto* share = canvas->gameObject()->AddComponent<Share>();
    // Just below the top bar, where no screen has a button.
    eng::Image* strip = UIKit::Picture("Notice", canvas, "", NOTICE_POS, NOTICE_SIZE, {0.5f, 1});
    strip->SetColor({0.05f, 0.02f, 0.15f, Share::NOTICE_ALPHA});
    // The strip lies over everything, so it must let presses through to what is under it.
    strip->raycastTarget = false;
    eng::Text* text =
        UIKit::Label("Text", strip->transform(), "", 30, {0, 0}, {NOTICE_SIZE.x - 40, NOTICE_SIZE.y - 10});
    text->wrap = true;
    share->noticeRoot = strip->gameObject();
    share->noticeBack = strip;
    share->notice = text;
}

// Sets up the layers from back to front: the ad banner at 50, the dialogs at 100, the leaderboard
// at 150 and the notice at 2000. The GamePlayUI bar must exist before this runs, since the last
// step looks for it and connects its settings button.
void BuildGamePlayDialogs() {
    eng::HouseAds::SetBannerSortingOrder(BANNER_CANVAS_ORDER);
    CreateShareObject();
    // The dialogs from game over to the rate prompt share this canvas; the leaderboard is given a
    // sorting order of its own.
    eng::Transform* canvas = UIKit::Canvas("DialogCanvas", DIALOG_CANVAS_ORDER);
    BuildGameOver(canvas);
    BuildHighScore(canvas);
    BuildSettingDialog(canvas, true);
    BuildSaveMe(canvas);
    BuildTip(canvas);
    BuildRate(canvas);
    BuildLeaderBoard(LEADERBOARD_CANVAS_ORDER);
    HookSettingButton();
}
