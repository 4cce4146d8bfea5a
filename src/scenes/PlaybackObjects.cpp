/*
 * Builds the playback canvas of a watched replay: a clear cover that takes stray presses, a strip
 * along the bottom with the buttons and the progress track, and a notice above the strip. The
 * PlaybackBar goes onto the canvas object first, and the helpers then hand it the widgets it works
 * with. Presses and track moves travel back through PlaybackBar::instance, looked up at that
 * moment, so they do nothing once no bar is alive.
 */
#include "scenes/PlaybackObjects.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UI.h"
#include "scenes/UIKit.h"
#include "screens/PlaybackBar.h"
#include "screens/ProgressTrack.h"

namespace {

// Over the dialogs (100) and the leaderboard (150), under the notice strip (2000).
constexpr int PLAYBACK_CANVAS_ORDER = 300;
// The strip along the bottom of the 720 × 1280 canvas, under the tray.
constexpr float BAR_HEIGHT = 120;
// Nearly opaque: the ads banner sits under it.
constexpr float BAR_ALPHA = 0.94f;
// Fits the 120 strip with 18 to spare above and below. Neighbouring centres must stay more than 84
// apart: pause ends at -258 and speed begins at -247.
constexpr float BUTTON = 84;
constexpr float PAUSE_X = -300;
constexpr float SPEED_X = -205;
// The track covers -140 to 160, between the speed button's right edge at -163 and the save
// button's left edge at 173.
constexpr float TRACK_X = 10;
constexpr eng::Vector2 TRACK_SIZE = {300, 26};
constexpr float HANDLE = 40;
constexpr float SAVE_X = 215;
constexpr float CLOSE_X = 305;
// Above the strip: the clock over the track, the notice over the whole width.
constexpr eng::Vector2 TIME_POS = {TRACK_X, 38};
// Measured from the bottom edge of the canvas: the centre at 160 and a height of 80 give 120 to
// 200, so the notice starts where the strip ends.
constexpr eng::Vector2 NOTICE_POS = {0, BAR_HEIGHT + 40};
constexpr eng::Vector2 NOTICE_SIZE = {700, 80};

// Makes a plain callback out of a PlaybackBar method, with no captured pointer that could outlive
// the bar.
template <void (PlaybackBar::*op)()>
void Call() {
    if (PlaybackBar* bar = PlaybackBar::instance.Get()) (bar->*op)();
}

void MakeTrack(PlaybackBar* bar, eng::Transform* strip) {
    eng::Image* trough = UIKit::Picture("Track", strip, "progress_bg", {TRACK_X, -10}, TRACK_SIZE);
    // Only the trough takes presses, as it is the object that holds ProgressTrack; the fill and
    // the handle lie over it and must let them through.
    trough->raycastTarget = true;
    eng::Image* fill = UIKit::Picture("Fill", trough->transform(), "progress_fill", {0, 0}, TRACK_SIZE);
    fill->type = eng::Image::Type::Filled;
    fill->raycastTarget = false;
    eng::Image* knob =
        UIKit::Picture("Handle", trough->transform(), "button_round", {0, 0}, {HANDLE, HANDLE});
    knob->raycastTarget = false;
    auto* track = trough->gameObject()->AddComponent<ProgressTrack>();
    track->onPreview = [](float f) {
        if (PlaybackBar* b = PlaybackBar::instance.Get()) b->Preview(f);
    };
    track->onCommit = [](float f) {
        if (PlaybackBar* b = PlaybackBar::instance.Get()) b->Commit(f);
    };
    bar->track = track;
    bar->fill = fill;
    bar->handle = knob->rectTransform();
    // The handle is anchored to the middle of the trough, so x from -150 to 150 spans this width.
    bar->trackWidth = TRACK_SIZE.x;
    bar->timeLabel = UIKit::Label("Time", strip, "0:00 / 0:00", 24, TIME_POS, {300, 32});
}

void MakeButtons(PlaybackBar* bar, eng::Transform* strip) {
    eng::RectTransform* pause = UIKit::IconButton("PlaybackPause", strip, "icon_pause", {PAUSE_X, 0}, BUTTON,
                                                  Call<&PlaybackBar::PauseButton>);
    // Relies on UIKit::IconButton naming its glyph child "Icon"; a new name there breaks this
    // lookup.
    bar->pauseIcon = pause->transform()->Find("Icon")->gameObject()->GetComponent<eng::Image>();
    bar->pauseSprite = UIKit::Sprite("icon_pause");
    bar->playSprite = UIKit::Sprite("icon_play");
    // Put together by hand because its face carries a text that changes, where IconButton would
    // add a glyph.
    eng::Image* speed =
        UIKit::Picture("PlaybackSpeed", strip, "button_round", {SPEED_X, 0}, {BUTTON, BUTTON});
    UIKit::MakeButton(speed, Call<&PlaybackBar::SpeedButton>);
    bar->speedLabel = UIKit::Label("Speed", speed->transform(), "1x", 30, {0, 2}, {BUTTON, BUTTON});
    UIKit::IconButton("PlaybackSave", strip, "icon_save", {SAVE_X, 0}, BUTTON,
                      Call<&PlaybackBar::SaveButton>);
    UIKit::IconButton("PlaybackClose", strip, "icon_close", {CLOSE_X, 0}, BUTTON,
                      Call<&PlaybackBar::CloseButton>);
}

}  // namespace

void BuildPlaybackObjects() {
    eng::Transform* canvas = UIKit::Canvas("PlaybackCanvas", PLAYBACK_CANVAS_ORDER);
    // Clear, but it takes every press that misses the controls.
    eng::Image* cover = eng::UI::CreateShade(canvas, eng::Color::Clear(), "Cover");
    cover->raycastTarget = true;
    auto* bar = canvas->gameObject()->AddComponent<PlaybackBar>();
    // The empty sprite name leaves a plain rectangle to colour. Anchored at the bottom centre, y =
    // 60 puts the lower edge of the 120 high strip on the canvas edge.
    eng::Image* strip = UIKit::Picture("Bar", canvas, "", {0, BAR_HEIGHT / 2}, {720, BAR_HEIGHT}, {0.5f, 0});
    strip->SetColor({0.05f, 0.02f, 0.15f, BAR_ALPHA});
    strip->raycastTarget = true;
    MakeButtons(bar, strip->transform());
    MakeTrack(bar, strip->transform());
    eng::Text* notice = UIKit::Label("Notice", canvas, "", 24, NOTICE_POS, NOTICE_SIZE);
    notice->wrap = true;
    // Label anchors to the centre, so the anchors move to the bottom edge that NOTICE_POS is
    // measured from.
    notice->rectTransform()->SetAnchors({0.5f, 0}, {0.5f, 0});
    bar->notice = notice;
    // Has to stay last: by now the bar holds all the widgets assigned above.
    bar->Refresh();
}
