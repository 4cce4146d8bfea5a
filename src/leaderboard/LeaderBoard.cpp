/*
 * Runs the leaderboard screen: its opening and closing, the tabs and board buttons, the player's
 * own row, the rename field and the notices. A change of board forgets the loaded ranks and asks
 * DataServer for new ones; the reply comes back later through SetData or RefeshAgainData, which
 * fill the player's row and the data source and then the list. While dailyShown_ is set the daily
 * board stands in for listedType, which is kept for the way back. Data::idPopup says whether the
 * board or its notice answers the back key.
 */
#include "leaderboard/LeaderBoard.h"

#include "audio/SoundManager.h"
#include "config/Data.h"
#include "daily/DailyClock.h"
#include "daily/DailyGame.h"
#include "engine/core/GameObject.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Time.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "leaderboard/DataServer.h"
#include "leaderboard/HiScore.h"
#include "leaderboard/LeaderBoardDataSource.h"
#include "leaderboard/LeaderBoardListView.h"
#include "leaderboard/RankTabs.h"
#include "platform/AdsController.h"
#include "screens/DialogPop.h"
#include "shared/daily/DailySeed.h"

namespace {

// The leaderboard's own dialog numbers.
constexpr int POPUP_BOARD = DialogId::LEADERBOARD;
constexpr int POPUP_NOTICE = DialogId::LEADERBOARD_NOTICE;

// A part the scene does not have is skipped, so callers need no null checks of their own.
void SetShown(eng::GameObject* go, bool shown) {
    if (go) go->SetActive(shown);
}

void SetShown(eng::Component* c, bool shown) {
    if (c) c->gameObject()->SetActive(shown);
}

void SetShade(eng::Image* shade, bool on) {
    if (shade) shade->enabled = on;
}

eng::Transform* PopTarget(eng::Component* c) {
    return c ? c->transform() : nullptr;
}

// Counts characters of UTF-8 text by leaving out continuation bytes, whose top bits are 10. "é"
// takes two bytes and counts once, so the shortest name allowed is the same length in any script.
size_t CodePoints(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

}  // namespace

// Acts only while the board or its notice holds the dialog number; under any other number the key
// is not meant for this screen.
void LeaderBoard::BackKey() {
    LeaderBoard* board = instance.Get();
    if (!board) return;
    if (Data::idPopup == POPUP_BOARD)
        board->Hide();
    else if (Data::idPopup == POPUP_NOTICE)
        board->SetActiveNoti(false, "");
}

void LeaderBoard::Awake() {
    eng::ClaimInstance(instance, this);
}

void LeaderBoard::Update() {
    if (loadingObject && loadingObject->activeInHierarchy()) {
        eng::Transform* t = loadingObject->transform();
        // Unscaled time keeps the sign turning while the game's own time stands still.
        const float turn = -360 * LOADING_TURNS_PER_SECOND * eng::Time::unscaledDeltaTime;
        t->SetLocalEulerAngles(t->localEulerAngles() + eng::Vector3{0, 0, turn});
    }
}

// With no leaderboard in the scene the board being played is the answer, so a request can still be
// made.
int LeaderBoard::ListedType() {
    if (LeaderBoard* board = instance.Get()) return board->dailyShown_ ? DAILY_BOARD : board->listedType;
    return Data::TypeOfNameGame(Data::NAME_GAME);
}

std::string LeaderBoard::BoardName(int type) {
    return GameType::TitleOf(type);
}

std::string LeaderBoard::NameGameOf(int board) {
    return board == DAILY_BOARD ? DAILY_NAME_GAME : Data::NameGameOf(board);
}

void LeaderBoard::Show() {
    // Opened again over itself (a new name): the board stays the one the player chose.
    if (!open_) {
        listedType = Data::TypeOfNameGame(Data::NAME_GAME);
        // After a daily game its board is the one to see.
        dailyShown_ = DailyGame::Active();
    }
    open_ = true;
    SetShown(topUI, true);
    SetShown(botUI, true);
    // Openings are counted, including one over the open screen. If INTERSTITIAL_EVERY were 3,
    // counts 0 and 1 would pass and the next opening would ask for the ad and start again from 0.
    if (Data::countView < INTERSTITIAL_EVERY - 1) {
        ++Data::countView;
    } else {
        if (AdsController* ads = AdsController::instance.Get()) ads->ShowInterstitial();
        Data::countView = 0;
    }
    SetActiveRename();
    // Comes after dailyShown_ is settled, since the tab follows from it, and before DataServer
    // notes its Ask, which includes the tab.
    ButtonTabView(dailyShown_ ? DAILY_TAB : 0);
    ShowBoardChoice();
    SetShade(imageShadow, true);
    SetShown(loadingObject, true);
    // Opened again over itself (a new name): closing still goes back to what was open before.
    if (Data::idPopup != POPUP_BOARD && Data::idPopup != POPUP_NOTICE) idPopupPre = Data::idPopup;
    Data::idPopup = POPUP_BOARD;
}

void LeaderBoard::ButtonTabView(int id) {
    // All tabs are lowered and given the unchosen picture first, so the tab chosen before need not
    // be remembered.
    for (size_t k = 0; k < imgTabObjects.size(); ++k) {
        if (imgTabObjects[k]) imgTabObjects[k]->transform()->SetLocalPosition({0, 0, 0});
        if (imgTabButton[k]) imgTabButton[k]->SetSprite(tabSprites[1]);
    }
    // The DAILY tab reads its rows from the first of the daily board's three.
    Data::TYPE_RANK = id == DAILY_TAB ? 0 : std::clamp(id, 0, 2);
    // The DAILY tab is raised in its own place although its rows come from rank 0, so here the
    // picture's index and the rank's differ.
    const size_t tab = id == DAILY_TAB ? DAILY_TAB : Data::RankTab();
    if (imgTabObjects[tab]) imgTabObjects[tab]->transform()->SetLocalPosition({0, TAB_RAISE, 0});
    // The tabs keep the size the scene gave them: four share the panel's width.
    if (imgTabButton[tab]) imgTabButton[tab]->SetSprite(tabSprites[0]);
}

void LeaderBoard::ButtonTabClick(int id) {
    SoundManager::PlaySound("btn", TAB_VOLUME);
    ButtonTabView(id);
    const bool daily = id == DAILY_TAB;
    // Going to or from the DAILY tab changes the board, so its ranks must be fetched. Between the
    // other tabs no request is needed, because one reply brings all three.
    if (open_ && daily != dailyShown_) {
        dailyShown_ = daily;
        ListAgain();
        return;
    }
    if (daily) return;
    // There is no rank while a reply is awaited; when it comes, RequestSuccess fills whichever tab
    // is chosen by then.
    if (const auto& rank = RankTabs::listRanks[Data::RankTab()]) RefeshData(*rank);
}

void LeaderBoard::ShowBoardChoice() {
    if (title) {
        // The daily board shows the title of the game type that today's date gives.
        const int shown = dailyShown_ ? DailySeed::TypeOfDay(DailyClock::Today()) : listedType;
        // The sprites are in the order of the types from PLAIN_8 on, so PLAIN_8 itself takes entry
        // 0; a type outside the range gets the nearest end.
        const int entry = std::clamp(shown - GameType::PLAIN_8, 0, static_cast<int>(titleSprites.size()) - 1);
        title->SetSprite(titleSprites[static_cast<size_t>(entry)]);
        title->SetNativeSize();
    }
    if (boardCaption)
        boardCaption->SetText(dailyShown_ ? "DAILY " + DailySeed::FormatDay(DailyClock::Today())
                                          : BoardName(listedType));
    for (size_t k = 0; k < BOARDS.size(); ++k) {
        eng::Image* button = boardButtons[k];
        if (!button) continue;
        // No button is marked on the daily board, although listedType still holds the board chosen
        // before.
        const bool chosen = BOARDS[k] == listedType && !dailyShown_;
        button->SetColor({1, 1, 1, chosen ? 1 : BOARD_OTHER_ALPHA});
        button->transform()->SetLocalScale(eng::Vector3::Uniform(chosen ? BOARD_CHOSEN_SCALE : 1));
    }
}

void LeaderBoard::ButtonBoardClick(int type) {
    // The board already listed is not fetched again, but from the DAILY tab a click on that same
    // board does count as a change.
    if (!open_ || (type == listedType && !dailyShown_)) return;
    SoundManager::PlaySound("btn", TAB_VOLUME);
    listedType = type;
    // A board chosen on the DAILY tab is listed from its first tab.
    if (dailyShown_) {
        dailyShown_ = false;
        ButtonTabView(0);
    }
    ListAgain();
}

void LeaderBoard::ListAgain() {
    ShowBoardChoice();
    // Must come before the request below: the new Ask then carries the raised reset count, while
    // pages still on their way for the old board carry the lower one.
    ResetData();
    // The old rows go at once, or they would stand under the new board's title until the reply
    // arrives.
    SetShown(playerHiScores, false);
    if (LeaderBoardDataSource* source = LeaderBoardDataSource::Get()) source->DoRefreshDataSource({});
    if (LeaderBoardListView* list = LeaderBoardListView::Get()) list->RefeshList();
    SetShown(loadingObject, true);
    // The screen is already open, so isLoad is false; true would run Show again and count another
    // opening towards the ad.
    if (DataServer* server = DataServer::instance.Get()) server->Request(DataServer::ACTION_THREE_TAB, false);
}

void LeaderBoard::FillPlayerRow(const LeaderBoardDatas::Rank& rank) {
    if (playerHiScores) {
        playerHiScores->setStt(rank.position);
        // The name is read from the player's own settings and not from the reply.
        playerHiScores->setName(eng::PreferenceStore::GetString(Data::KEY_NAME_PLAYER, Data::namePlayer));
        playerHiScores->setScore(rank.score);
        playerHiScores->setAvt(rank.avt);
        SetShown(playerHiScores, true);
    }
    LeaderBoardDataSource* source = LeaderBoardDataSource::Get();
    if (!source) return;
    if (!dailyShown_) {
        source->DoRefreshDataSource(rank.players);
        return;
    }
    // Today's rows are all the day has on the first page; yesterday's ten follow them.
    Data::listLoadMore = {false, false, false};
    // Slot 1 holds yesterday's players on the daily board and the week's on the others. When it is
    // empty the list gets today's rows alone.
    const auto& yesterday = RankTabs::listRanks[1];
    source->DoRefreshDaily(rank.players,
                           yesterday ? yesterday->players : std::vector<LeaderBoardDatas::Player>{});
}

// With endsEffect the end of the pop also clears Data::isPlayEffect. Both ways hide the loading
// sign and a notice left from an earlier failure.
void LeaderBoard::ShowFrame(bool endsEffect) {
    SetShown(Frame, true);
    if (endsEffect)
        DialogPop::Play(PopTarget(Frame), [] { Data::isPlayEffect = false; });
    else
        DialogPop::Play(PopTarget(Frame));
    SetShown(loadingObject, false);
    SetShown(noti, false);
}

void LeaderBoard::SetData(const LeaderBoardDatas::Rank& rank) {
    ShowFrame(false);
    FillPlayerRow(rank);
    // Called after FillPlayerRow, which has put the new players into the data source.
    if (LeaderBoardListView* list = LeaderBoardListView::Get()) list->CreateRows();
}

void LeaderBoard::RefeshAgainData(const LeaderBoardDatas::Rank& rank) {
    ShowFrame(true);
    FillPlayerRow(rank);
    if (LeaderBoardListView* list = LeaderBoardListView::Get()) list->RefeshList();
}

// Serves a tab change with ranks at hand: the frame is already up, so it does not pop again.
void LeaderBoard::RefeshData(const LeaderBoardDatas::Rank& rank) {
    FillPlayerRow(rank);
    if (LeaderBoardListView* list = LeaderBoardListView::Get()) list->RefeshList();
}

void LeaderBoard::Hide() {
    if (inputField) inputField->DeactivateInputField();
    // Drops the ranks on closing, so that the next opening does not start from old ones and a page
    // still on its way is refused.
    ResetData();
    // Cleared before the pop begins, because its end looks at this flag to see whether Show has
    // run in the meantime.
    open_ = false;
    eng::Weak<LeaderBoard> self = WeakSelf<LeaderBoard>();
    DialogPop::Play(PopTarget(Frame), [self] {
        LeaderBoard* b = self.Get();
        // Opened again while closing: the new opening owns the screen.
        if (!b || b->open_) return;
        SetShade(b->imageShadow, false);
        SetShown(b->Frame, false);
        SetShown(b->loadingObject, false);
        SetShown(b->noti, false);
        Data::idPopup = b->idPopupPre;
        SetShown(b->topUI, false);
        SetShown(b->botUI, false);
    });
}

void LeaderBoard::ResetData() {
    Data::IS_CLICKED = true;
    RankTabs::listRanks = {};
    Data::listLoadMore = {true, true, true};
    Data::listPageMore = {0, 0, 0};
    // AddPage compares this count with the one in its Ask, which keeps a late page from being
    // added to the ranks of a newer request.
    ++resets;
    // A page asked for before the reset no longer holds the load-more row.
    if (LeaderBoardListView* list = LeaderBoardListView::Get()) list->ResetLoadingTips();
}

void LeaderBoard::SetActiveRename() {
    if (!inputField) return;
    inputField->SetText(Data::namePlayer);
    SetShown(inputField, true);
}

void LeaderBoard::OKRename() {
    if (!inputField) return;
    const std::string name = inputField->text();
    // A name that is too short is not saved, and the field goes back to the current one.
    if (CodePoints(name) < MIN_NAME_LENGTH) {
        inputField->SetText(Data::namePlayer);
        return;
    }
    // Both copies are set before the request: the URL takes the name from Data, and FillPlayerRow
    // reads it from the store.
    Data::namePlayer = name;
    eng::PreferenceStore::SetString(Data::KEY_NAME_PLAYER, name);
    eng::PreferenceStore::Save();
    ResetData();
    // Here isLoad is true, so Show runs over the open screen and brings back the loading sign
    // while the ranks are fetched under the new name.
    if (DataServer* server = DataServer::instance.Get()) server->Request(DataServer::ACTION_THREE_TAB, true);
}

void LeaderBoard::SetActiveNoti(bool isActive, const std::string& text) {
    if (!isActive) {
        HideNoti();
        return;
    }
    SetShown(noti, true);
    if (notiText) notiText->SetText(text);
    SetShade(imageShadow, true);
    DialogPop::Play(PopTarget(noti));
    // From now on the back key closes the notice and not the board behind it.
    Data::idPopup = POPUP_NOTICE;
}

void LeaderBoard::SetVisibleNoti() {
    HideNoti();
}

// With no list behind it (the first reply failed) the notice takes the whole screen with it:
// bars over an undimmed screen would be all that is left. Over a list, the list stays open.
void LeaderBoard::HideNoti() {
    if (!Frame || !Frame->gameObject()->activeSelf()) {
        Hide();
        return;
    }
    eng::Weak<LeaderBoard> self = WeakSelf<LeaderBoard>();
    DialogPop::Play(PopTarget(noti), [self] {
        if (LeaderBoard* b = self.Get()) SetShown(b->noti, false);
    });
    // Set without waiting for the pop to end, so the next press of the back key already goes to
    // the board.
    Data::idPopup = POPUP_BOARD;
}

void LeaderBoard::SetActiveLoading(bool isActive) {
    SetShown(loadingObject, isActive);
}
