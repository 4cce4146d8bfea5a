/*
 * Runs the settings dialog: opens and closes its panel, flips the sound and music switches, and
 * passes the other buttons on to the game, the leaderboard, the options or the browser. Opening
 * and closing both go through SetActive, and closing releases the shared pause and popup state in
 * Data from the callback given to DialogPop. The switches live in Data and are written to
 * PlayerPrefs at each press.
 */
#include "screens/Setting.h"

#include "audio/MusicManager.h"
#include "config/Data.h"
#include "engine/core/GameObject.h"
#include "engine/core/SingleInstance.h"
#include "engine/platform/Services.h"
#include "engine/tween/Anim.h"
#include "engine/ui/Graphic.h"
#include "items/TimeCount.h"
#include "leaderboard/DataServer.h"
#include "replay/ReplayRecorder.h"
#include "screens/AppQuit.h"
#include "screens/DialogPop.h"
#include "screens/Options.h"
#include "screens/SceneFade.h"
#include "storage/PlayerPrefs.h"

namespace {

void ShowOffMark(eng::Image* mark, int isOn) {
    // Zero and negative values both count as off.
    if (mark) mark->gameObject()->SetActive(isOn <= 0);
}

}  // namespace

void Setting::Awake() {
    eng::ClaimInstance(instance, this);
}

void Setting::Start() {
    ShowSwitches();
}

void Setting::ShowSwitches() {
    ShowOffMark(sprSoundOff, Data::isSound);
    ShowOffMark(sprMusicOff, Data::isMusic);
}

void Setting::SetActive(bool isActive) {
    TimeCount::PauseForDialog(isActive);
    eng::Transform* panel = frame ? frame->transform() : nullptr;
    if (isActive) {
        if (blackImage) blackImage->enabled = true;
        if (frame) {
            // Full scale is set before the panel shows, whatever scale its last use left.
            panel->SetLocalScale(eng::Vector3::Uniform(1));
            frame->SetActive(true);
        }
        DialogPop::Play(panel);
        return;
    }
    // The callback can come after the scene has taken this dialog with it; the weak handle then
    // makes it do nothing.
    eng::Weak<Setting> self = WeakSelf<Setting>();
    DialogPop::Play(panel, [self] {
        Setting* s = self.Get();
        if (!s) return;
        if (s->blackImage) s->blackImage->enabled = false;
        if (s->frame) s->frame->SetActive(false);
        Data::isPauseGame = false;
        Data::isPlayEffect = false;
        Data::idPopup = DialogId::NONE;
    });
}

void Setting::SoundButton() {
    Data::isSound = Data::isSound == 0 ? 1 : 0;
    ShowOffMark(sprSoundOff, Data::isSound);
    Utilities::PlayerPrefs::SetInt(Data::KEY_SOUND, Data::isSound);
    Utilities::PlayerPrefs::Flush();
}

void Setting::MusicButton() {
    MusicManager* music = MusicManager::instance.Get();
    eng::AudioSource* bg = music ? music->audioSourceBG : nullptr;
    if (Data::isMusic == 1) {
        // The switch flips and is stored even without a MusicManager; the IsPlaying checks keep a
        // track from being paused or started twice.
        Data::isMusic = 0;
        if (music && music->IsPlaying(bg)) music->Pause(bg);
    } else {
        Data::isMusic = 1;
        if (music && !music->IsPlaying(bg)) music->Play(bg, 1);
    }
    ShowOffMark(sprMusicOff, Data::isMusic);
    Utilities::PlayerPrefs::SetInt(Data::KEY_MUSIC, Data::isMusic);
    Utilities::PlayerPrefs::Flush();
}

void Setting::ResumeButton() {
    ReplayRecorder::Record(Replay::Kind::SETTINGS_RESUME);
    SetActive(false);
}

void Setting::RankButton() {
    if (DataServer* server = DataServer::instance.Get()) server->Request(DataServer::ACTION_THREE_TAB, true);
}

void Setting::HomeButton() {
    // Comes first so that it stops what is already running; after the calls below it could stop
    // the panel's closing or the fade as well.
    eng::Anim::KillAll();
    if (onHome) onHome();
    SetActive(false);
    SceneFade::FadeToScene(SceneFade::ControllerImage(), FADE_SECONDS, "Menu");
}

void Setting::RateButton() {
    eng::Services::OpenURL(Data::LINK_RATE());
}

void Setting::ReSetButton() {
    if (onRestart) onRestart();
    // Released at once as well as in the closing callback, so the restarted game need not wait for
    // the panel.
    Data::isPauseGame = false;
    Data::isPlayEffect = false;
    Data::idPopup = DialogId::NONE;
    SetActive(false);
}

void Setting::ExitButton() {
    AppQuit::Quit();
}

void Setting::OptionsButton() {
    if (Options* options = Options::instance.Get()) options->SetActive(true);
}

void Setting::Policy() {
    eng::Services::OpenURL(Data::LINK_POLICY());
}
