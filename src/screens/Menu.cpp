/*
 * Brings the main menu in, waits for a choice, then plays the pieces out and fades to the game
 * scene. isEndEffect is the gate: Start raises it, and GotoGame and DailyClick lower it, so one
 * game choice is taken per visit. Both prepare the shared game data before EffectOut, because the
 * scene change follows after a delay. While the menu runs, the Back action goes to the dialog
 * named by Data::idPopup, so a dialog must keep that number right as it opens and closes.
 */
#include "screens/Menu.h"

#include "audio/MusicManager.h"
#include "audio/SoundManager.h"
#include "config/Data.h"
#include "daily/DailyClock.h"
#include "daily/DailyGame.h"
#include "engine/core/GameObject.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/World.h"
#include "engine/input/Controls.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/platform/Services.h"
#include "engine/tween/Anim.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "leaderboard/DataServer.h"
#include "leaderboard/LeaderBoard.h"
#include "platform/AdsController.h"
#include "screens/AppQuit.h"
#include "screens/ControlsScreen.h"
#include "screens/DailyCalendar.h"
#include "screens/Options.h"
#include "screens/ReplayList.h"
#include "screens/SceneFade.h"
#include "screens/Setting.h"
#include "screens/Share.h"
#include "screens/UITween.h"
#include "shared/daily/DailySeed.h"
#include "storage/PlayerPrefs.h"

namespace {

using eng::Ease;

// Lets the helpers below take a button that was never set, passing null on as the tween's target.
eng::Transform* T(eng::RectTransform* rt) {
    return rt ? rt->transform() : nullptr;
}

void ScaleTo(eng::RectTransform* rt, float to, float seconds, float delay, Ease ease) {
    eng::Anim::Scale(T(rt), to, seconds).SetDelay(delay).SetEase(ease);
}

// The two lower tiles grow in one place and then open out sideways: their captions, of
// different widths, would be drawn over each other until then, so they show once the tiles
// stand apart.
constexpr float LOWER_CAPTIONS_SHOW_AT = 1.5f;
constexpr float LOWER_CAPTIONS_FADE = 0.25f;

// Finds the tile's child named "Caption" and does nothing when the child or its text is absent.
// The target alpha is forced to 1, so the caption ends opaque even if it was already transparent
// on entry.
void RevealCaptionLater(eng::RectTransform* tile) {
    eng::Transform* t = tile ? tile->transform()->Find("Caption") : nullptr;
    eng::Text* caption = t ? t->gameObject()->GetComponent<eng::Text>() : nullptr;
    if (!caption) return;
    eng::Color shown = caption->color();
    shown.a = 1;
    eng::Color hidden = shown;
    hidden.a = 0;
    caption->SetColor(hidden);
    // The 1.5 s delay is when the sideways slide in EffectIn ends, 0.9 s of delay plus 0.6 s of
    // movement. Change the two together, or captions will overlap or come late.
    UITween::Color(caption, shown, LOWER_CAPTIONS_FADE).SetDelay(LOWER_CAPTIONS_SHOW_AT);
}

}  // namespace

void Menu::Awake() {
    eng::ClaimInstance(instance, this);
    Data::InitStatic();
}

void Menu::Start() {
    MusicManager* music = MusicManager::instance.Get();
    // Music that is already playing is left alone, so entering the menu again does not restart the
    // track.
    if (Data::isMusic == 1 && music && !music->IsPlaying(music->audioSourceBG))
        music->Play(music->audioSourceBG, 1);
    // Raised before the entry effect rather than after it, so a press counts while the tiles are
    // still moving in.
    isEndEffect = true;
    EffectIn();
    if (AdsController* ads = AdsController::instance.Get()) ads->HideBanner();
    eng::Screen::targetFrameRate = 60;
    Data::IS_CLICKED = false;
    if (DataServer* server = DataServer::instance.Get())
        server->Request(DataServer::ACTION_SEND_SCORE, false);
}

void Menu::EffectIn() {
    UITween::AnchorPosY(character, 0, 0.8f).SetEase(Ease::OutBack);
    UITween::AnchorPosY(top, -160, 0.5f).SetDelay(0.2f);
    UITween::AnchorPosY(bottom, 0, 0.3f).SetDelay(0.2f);
    ScaleTo(title, 1, 0.8f, 0.3f, Ease::OutBack);
    const bool all = Data::AllTypesOpen();
    // These tiles are switched off as whole objects while not all game types are open, so they can
    // be neither seen nor pressed.
    for (eng::RectTransform* b : {buttonBomb, buttonRotate, button1010})
        if (b) b->gameObject()->SetActive(all);
    if (all) {
        ScaleTo(buttonRotate, 1, 0.8f, 0.7f, Ease::OutBack);
        // The slide starts 0.2 s after the tile begins to grow, and buttonBomb mirrors it to -155.
        UITween::AnchorPosX(buttonRotate, 155, 0.6f).SetDelay(0.9f);
        ScaleTo(button1010, 1, 0.8f, 0.5f, Ease::OutBack);
        ScaleTo(buttonBomb, 1, 0.8f, 0.7f, Ease::OutBack);
        UITween::AnchorPosX(buttonBomb, -155, 0.6f).SetDelay(0.9f);
        RevealCaptionLater(buttonBomb);
        RevealCaptionLater(buttonRotate);
    } else if (button88) {
        // With the other tiles hidden, the one left is placed on its own instead of in the group's
        // layout.
        button88->anchoredPosition = {0, 290};
    }
    for (eng::RectTransform* b : {buttonDaily, buttonCalendar})
        if (b) b->gameObject()->SetActive(all);
    if (all) {
        // Written once per entry, so the line does not follow a change of day while the menu stays
        // open.
        if (dailyInfo) dailyInfo->SetText(DailyInfoLine());
        ScaleTo(buttonDaily, 1, 0.6f, 0.9f, Ease::OutBack);
        ScaleTo(buttonCalendar, 1, 0.6f, 1.0f, Ease::OutBack);
    }
    ScaleTo(button88, 1, 0.6f, 0.5f, Ease::OutBack);
    // From here the delays rise by 0.2 s, from 0.8 to 1.6, so the small buttons appear one after
    // another.
    ScaleTo(buttonRank, 1, 0.3f, 0.8f, Ease::OutBack);
    ScaleTo(buttonRate, 1, 0.3f, 1.0f, Ease::OutBack);
    ScaleTo(buttonShare, 1, 0.3f, 1.2f, Ease::OutBack);
    ScaleTo(buttonSetting, 1, 0.3f, 1.4f, Ease::OutBack);
    ScaleTo(buttonReplays, 1, 0.3f, 1.6f, Ease::OutBack);
}

void Menu::GotoGame(int typeBlock) {
    if (!isEndEffect) return;
    SoundManager::PlaySound("btn", BUTTON_VOLUME);
    isEndEffect = false;
    // Leaves the daily game before an ordinary one is set up, so that its state does not carry
    // over.
    DailyGame::Close();
    Data::idTypeGame = typeBlock;
    Data::Init();
    EffectOut();
}

void Menu::DailyClick() {
    if (!isEndEffect) return;
    SoundManager::PlaySound("btn", BUTTON_VOLUME);
    isEndEffect = false;
    // DayToOpen can give a day other than today; DailyInfoLine shows that case as in progress.
    DailyGame::Open(DailyGame::DayToOpen(DailyClock::Today()));
    EffectOut();
}

void Menu::CalendarClick() {
    // Show sets Data::idPopup itself, so unlike SettingClick nothing is marked here.
    if (DailyCalendar* calendar = DailyCalendar::instance.Get()) calendar->Show(true);
}

std::string Menu::DailyInfoLine() {
    const int64_t today = DailyClock::Today();
    const int64_t day = DailyGame::DayToOpen(today);
    const int streak = DailyGame::History().CurrentStreak(today);
    // Drops the first five characters: a day written as 2025-06-01 becomes 06-01. A string shorter
    // than five would make substr throw, so this line depends on the format of FormatDay.
    const std::string date = DailySeed::FormatDay(day).substr(5);
    // The streak is left out for an earlier day still open; the two lines below speak of today
    // alone.
    if (day != today) return date + " IN PROGRESS";
    return DailyGame::History().Counted(today) ? date + " DONE - STREAK " + std::to_string(streak)
                                               : date + " - STREAK " + std::to_string(streak);
}

void Menu::EffectOut() {
    // Entry tweens may still be waiting, buttonReplays for up to 1.6 s, and would pull against the
    // exit ones. This must come first, as it would also kill the delayed scene change set up at
    // the end.
    eng::Anim::KillAll();
    for (eng::RectTransform* b : {buttonRank, buttonRate, buttonShare, buttonSetting, buttonReplays})
        ScaleTo(b, 0, 0.6f, 0, Ease::InBack);
    if (Data::AllTypesOpen()) {
        ScaleTo(buttonRotate, 0, 0.4f, 0, Ease::InBack);
        // Flies 200 further out than its resting place of 155, while the tile shrinks over the
        // same 0.4 s.
        UITween::AnchorPosX(buttonRotate, 355, 0.4f);
        ScaleTo(button1010, 0, 0.6f, 0, Ease::InBack);
        ScaleTo(buttonBomb, 0, 0.4f, 0, Ease::InBack);
        UITween::AnchorPosX(buttonBomb, -355, 0.4f);
    }
    ScaleTo(button88, 0, 0.8f, 0.3f, Ease::InBack);
    for (eng::RectTransform* b : {buttonDaily, buttonCalendar}) ScaleTo(b, 0, 0.4f, 0, Ease::InBack);
    eng::Anim::Scale(T(character), 2, 1).SetDelay(0.4f);
    UITween::AnchorPos(character, {700, -315}, 1).SetDelay(0.4f);
    ScaleTo(title, 0, 1, 0.4f, Ease::InBack);
    // Copied to a local so that the lambda holds the image pointer and not the menu itself.
    eng::Image* fade = blackIn;
    eng::Anim::DelayedCall(FADE_DELAY, [fade] {
        SceneFade::FadeToScene(fade, FADE_SECONDS, GAME_SCENE);
    }).SetOwner(Life());
}

void Menu::Update() {
    // Set on each frame, so focus navigation comes back on even if something else turned it off.
    eng::FocusNavigator::enabled = true;
    // Asked as an action rather than a fixed key, so it follows the bindings chosen on the
    // controls screen.
    if (eng::Controls::Down(eng::Action::Back)) HandleEscape();
}

void Menu::HandleEscape() {
    switch (Data::idPopup) {
        case DialogId::SETTINGS:
            if (Setting* setting = Setting::instance.Get()) setting->ResumeButton();
            break;
        case DialogId::OPTIONS:
            if (Options* options = Options::instance.Get()) options->CloseButton();
            break;
        case DialogId::CONTROLS:
            if (ControlsScreen* controls = ControlsScreen::instance.Get()) controls->CloseButton();
            break;
        // Both numbers belong to the leaderboard, and BackKey handles either.
        case DialogId::LEADERBOARD:
        case DialogId::LEADERBOARD_NOTICE:
            LeaderBoard::BackKey();
            break;
        case DialogId::DAILY_CALENDAR:
            if (DailyCalendar* calendar = DailyCalendar::instance.Get()) calendar->Show(false);
            break;
        case DialogId::REPLAYS:
            if (ReplayList* list = ReplayList::instance.Get()) list->SetActive(false);
            break;
        case 5:
        case 6:
            // Numbers no dialog uses: the key does nothing rather than quit.
            break;
        // Reached with no dialog open, but also with a number that has no case above. A new dialog
        // opened from the menu needs its own case, or Back will quit instead of closing it.
        default:
            AppQuit::Quit();
            break;
    }
}

void Menu::OnApplicationPause(bool paused) {
    if (AdsController* ads = AdsController::instance.Get()) ads->ApplicationPause(paused);
}

void Menu::SettingClick() {
    // Marked as the current dialog first, so that Back reaches Setting and not the quit branch.
    Data::idPopup = DialogId::SETTINGS;
    if (Setting* setting = Setting::instance.Get()) setting->SetActive(true);
}

void Menu::RateClick() {
    // The player has been to the store: no more prompts, in this run or later ones.
    Data::ALLOW_RATE = false;
    Utilities::PlayerPrefs::SetBool(Data::KEY_ALLOW_RATE, false);
    // Saved before the app gives way to the store, since it may not be resumed.
    Utilities::PlayerPrefs::Flush();
    eng::Services::OpenURL(Data::LINK_RATE());
}

void Menu::LeaderBoardClick() {
    if (DataServer* server = DataServer::instance.Get()) server->Request(DataServer::ACTION_THREE_TAB, true);
}

void Menu::ReplaysClick() {
    if (ReplayList* list = ReplayList::instance.Get()) list->SetActive(true);
}

void Menu::ShareClick() {
    if (Share* share = Share::instance.Get()) share->ShareClick(false);
}
