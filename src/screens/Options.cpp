/*
 * Shows the player's stored options in a dialog and changes them. Each setter writes one field of
 * PlayerOptions::Current(), saves it and ends in Show(), which reads the controls back from that
 * same object, so the labels follow the stored values. Two of them also push the change to the
 * music or the board. Opening and closing go through SetActive, which takes over Data::idPopup
 * while the dialog is up.
 */
#include "screens/Options.h"

#include <string>

#include "audio/MusicManager.h"
#include "board/Cell.h"
#include "board/Cells.h"
#include "config/Data.h"
#include "config/DialogId.h"
#include "config/PlayerOptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/SingleInstance.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Slider.h"
#include "screens/ControlsScreen.h"
#include "screens/DialogPop.h"

namespace {

std::string Percent(int value) {
    return std::to_string(value) + "%";
}

const char* OnOff(bool on) {
    return on ? "ON" : "OFF";
}

void SetLabel(eng::Text* label, const std::string& text) {
    if (label) label->SetText(text);
}

}  // namespace

void Options::Awake() {
    eng::ClaimInstance(instance, this);
}

void Options::Start() {
    Show();
}

void Options::Show() {
    const PlayerOptions& o = PlayerOptions::Current();
    // The sliders are set without notifying, so that showing a stored value doesn't come back as a
    // change made by the player.
    if (effectsSlider) effectsSlider->SetValueWithoutNotify(o.effectsVolume);
    if (musicSlider) musicSlider->SetValueWithoutNotify(o.musicVolume);
    SetLabel(effectsValue, Percent(o.effectsVolume));
    SetLabel(musicValue, Percent(o.musicVolume));
    SetLabel(motionValue, OnOff(o.reducedMotion));
    SetLabel(textSizeValue, Percent(o.textSize));
    SetLabel(contrastValue, OnOff(o.highContrast));
}

bool Options::IsOpen() const {
    return frame && frame->activeSelf();
}

void Options::SetActive(bool isActive) {
    if (isActive) {
        // The number in force is kept so that closing can hand it back to whatever the options
        // were opened over.
        idPopupBefore_ = Data::idPopup;
        Data::idPopup = DialogId::OPTIONS;
        Show();
        if (blackImage) blackImage->enabled = true;
        if (frame) frame->SetActive(true);
        DialogPop::Play(frame ? frame->transform() : nullptr);
        return;
    }
    // Closing while nothing is open must leave Data::idPopup alone, since idPopupBefore_ may be
    // left from an earlier opening.
    if (!IsOpen()) return;
    Data::idPopup = idPopupBefore_;
    // The popup number is already back, but the frame stays active until the callback runs, so
    // IsOpen() is still true in between. The weak handle covers a dialog destroyed before then.
    eng::Weak<Options> self = WeakSelf<Options>();
    DialogPop::Play(frame->transform(), [self] {
        Options* o = self.Get();
        if (!o) return;
        if (o->blackImage) o->blackImage->enabled = false;
        if (o->frame) o->frame->SetActive(false);
    });
}

void Options::SetEffectsVolume(int percent) {
    PlayerOptions::Current().effectsVolume = percent;
    PlayerOptions::Save();
    Show();
}

void Options::SetMusicVolume(int percent) {
    PlayerOptions::Current().musicVolume = percent;
    PlayerOptions::Save();
    if (MusicManager* music = MusicManager::instance.Get()) music->ApplyMusicLevel();
    Show();
}

void Options::MotionButton() {
    PlayerOptions::Current().reducedMotion = !PlayerOptions::Current().reducedMotion;
    PlayerOptions::Save();
    Show();
}

void Options::TextSizeButton() {
    PlayerOptions& o = PlayerOptions::Current();
    o.textSize = PlayerOptions::NextTextSize(o.textSize);
    PlayerOptions::Save();
    Show();
}

void Options::ContrastButton() {
    PlayerOptions::Current().highContrast = !PlayerOptions::Current().highContrast;
    PlayerOptions::Save();
    // Cells already on the board are told to show their empty face again; without a board the
    // option is just stored.
    if (Cells* board = Cells::instance.Get())
        for (auto& row : board->cells)
            for (Cell* cell : row)
                if (cell) cell->ShowEmptyFace();
    Show();
}

void Options::ControlsButton() {
    if (ControlsScreen* screen = ControlsScreen::instance.Get()) screen->SetActive(true);
}

void Options::CloseButton() {
    SetActive(false);
}
