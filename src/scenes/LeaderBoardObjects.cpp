/*
 * Builds the leaderboard screen as a tree of UI objects and hands its parts to the components that
 * run it. The root carries LeaderBoard, its data source and its list view; the builders for the
 * bars, tabs, player's row and notice create their pieces and store them in LeaderBoard's fields,
 * while the list goes to the list view. The scrolling rows are not placed here but registered as
 * templates. Button presses go through LeaderBoard::instance, looked up at the moment of the
 * press. The network client is made first and outlives the scene.
 */
#include "scenes/LeaderBoardObjects.h"

#include <array>
#include <string>

#include "daily/DailyHandIn.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RecyclingListView.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UI.h"
#include "leaderboard/DataServer.h"
#include "leaderboard/HiScore.h"
#include "leaderboard/LeaderBoard.h"
#include "leaderboard/LeaderBoardDataSource.h"
#include "leaderboard/LeaderBoardItem.h"
#include "leaderboard/LeaderBoardListView.h"
#include "leaderboard/ReplayHandIn.h"
#include "scenes/UIKit.h"

namespace {

// Layout on the 720 × 1280 canvas: the bars take the top and bottom 180 units, the panel
// the 900 between them.
constexpr float BAR_HEIGHT = 180;
constexpr eng::Vector2 PANEL_SIZE = {680, 900};
constexpr float ROW_WIDTH = 620;
// Six whole rows fit the list: 6 × 84 plus 5 gaps of 8 is 544, within its height of 550.
constexpr float ROW_HEIGHT = 84;
constexpr float ROW_GAP = 8;
// Scores end short of the row's right edge, leaving room for the verified mark between.
constexpr float SCORE_X = 176;
// The score box, 180 wide around 176, ends at 266. The mark, 36 wide around 285, runs from 267 to
// 303 and so stays inside the row's edge at 310. Moving or widening either one makes them collide.
constexpr float VERIFIED_X = 285;
constexpr float TAB_Y = 275;
// A little less than a tab's width, so neighbours overlap by 2 units and show no gap. The four
// centres are -243, -81, 81 and 243, which puts the outer edges at 325, inside the panel's 340.
constexpr float TAB_SPACING = 162;
constexpr eng::Vector2 TAB_SIZE = {164, 90};
constexpr float OWN_ROW_Y = 180;
// The list runs from just under the player's row to the panel's bottom margin.
constexpr float LIST_TOP = 125;
// The panel's lower edge is at -450, so this leaves 25 units below the list. At the top, the
// player's row ends at 135, 10 above LIST_TOP.
constexpr float LIST_BOTTOM = -425;
constexpr float TITLE_SCALE = 0.42f;
// The top bar: the listed board's icon on the left, then "RANKS" over the board's name over
// the four board buttons, and the close button on the right.
constexpr float TITLE_X = -280;
constexpr float TEXT_X = -20;
constexpr float RANKS_Y = 50;
constexpr float BOARD_NAME_Y = 5;
constexpr float BOARDS_Y = -50;
constexpr float BOARD_BUTTON = 64;
constexpr float BOARD_SPACING = 80;
constexpr int NAME_LIMIT = LeaderBoard::MAX_NAME_LENGTH;
// The position in this array is the tab number passed to LeaderBoard, so reordering captions
// changes which tab a press selects. If TABS grows, a caption must be added too: the extra entry
// would be a null pointer, and BuildTabs makes strings from every entry.
const std::array<const char*, LeaderBoard::TABS> TAB_CAPTIONS = {"TODAY", "WEEK", "ALL TIME", "DAILY"};

// Wraps a member function as a button callback. Only the function is stored, not the object, so a
// press finds whichever instance exists by then and does nothing if there is none.
template <class T>
std::function<void()> OnBoard(void (T::*op)()) {
    return [op] {
        if (T* t = T::instance.Get()) (t->*op)();
    };
}

// The x is the centre of the text box and not where the text starts: a left-aligned name at -50
// with width 300 begins at -200.
eng::Text* RowText(const std::string& name, eng::Transform* row, const std::string& text, float x,
                   float width, eng::TextAnchor align) {
    eng::Text* t = UIKit::Label(name, row, text, 32, {x, 2}, {width, ROW_HEIGHT});
    t->alignment = align;
    return t;
}

eng::GameObject* MakePlayerRow() {
    eng::GameObject* go = eng::UI::CreateObject("LeaderBoardItem", nullptr);
    eng::UI::RectOf(go)->sizeDelta = {ROW_WIDTH, ROW_HEIGHT};
    auto* face = go->AddComponent<eng::Image>(UIKit::Sprite("row_bg"));
    auto* item = go->AddComponent<LeaderBoardItem>();
    item->mFace = face;
    eng::Transform* row = go->transform();
    // Rank number and medal are centred on the same point, so they would overlap if both had
    // something to show.
    item->mSTT = RowText("Stt", row, "", -255, 80, eng::TextAnchor::MiddleCenter);
    item->mIcon = UIKit::Picture("Icon", row, "medal_gold", {-255, 0}, {64, 64});
    item->mIcon->raycastTarget = false;
    item->mNameText = RowText("Name", row, "", -50, 300, eng::TextAnchor::MiddleLeft);
    item->mScore = RowText("Score", row, "", SCORE_X, 180, eng::TextAnchor::MiddleRight);
    item->mVerified = RowText("Verified", row, LeaderBoardItem::VERIFIED_MARK, VERIFIED_X, 36,
                              eng::TextAnchor::MiddleCenter);
    item->mVerified->SetColor(LeaderBoardItem::VERIFIED_GREEN);
    item->mVerified->gameObject()->SetActive(false);
    // Spans the whole row across the other cells, and so starts hidden.
    item->mHeading = UIKit::Label("Heading", row, "", 30, {0, 2}, {ROW_WIDTH, ROW_HEIGHT}, UIKit::GOLD);
    item->mHeading->gameObject()->SetActive(false);
    return go;
}

// The button gets no click action here, and the label and spinner are stored in no field. Code
// using this row has to add the action and reach the children through the row itself, so a change
// to their names or nesting must be checked against it.
eng::GameObject* MakeLoadMoreRow() {
    eng::GameObject* go = eng::UI::CreateObject("LeaderBoardLoadMore", nullptr);
    eng::UI::RectOf(go)->sizeDelta = {ROW_WIDTH, ROW_HEIGHT};
    auto* face = go->AddComponent<eng::Image>(UIKit::Sprite("row_bg"));
    face->SetColor(eng::Color::FromBytes(200, 190, 255));
    go->AddComponent<eng::Button>();
    UIKit::Label("Text", go->transform(), LeaderBoardListView::TEXT_LOAD_MORE, 30, {0, 2}, {420, ROW_HEIGHT},
                 UIKit::GOLD);
    eng::Image* spinner = UIKit::Picture("WaitingIcon", go->transform(), "spinner", {-200, 0}, {52, 52});
    spinner->raycastTarget = false;
    spinner->gameObject()->SetActive(false);
    return go;
}

void BuildTabs(LeaderBoard* board, eng::Transform* panel) {
    // Index 0 is the selected look and index 1 the unselected one. Every tab is built with the
    // unselected sprite.
    board->tabSprites = {UIKit::Sprite("tab_on"), UIKit::Sprite("tab_off")};
    for (size_t k = 0; k < TAB_CAPTIONS.size(); ++k) {
        // 1.5 is the middle of the indexes 0 to 3, which centres the row on the panel: tab 0 goes
        // to -243 and tab 3 to 243. A different number of tabs needs a different middle.
        const float x = (static_cast<float>(k) - 1.5f) * TAB_SPACING;
        eng::RectTransform* body =
            UIKit::Rect(std::string("Tab") + TAB_CAPTIONS[k], panel, {x, TAB_Y}, TAB_SIZE);
        eng::Image* button = UIKit::Picture("Button", body->transform(), "tab_off", {0, 0}, TAB_SIZE);
        // Captured by value below, so each button keeps its own number after the loop has moved
        // on.
        const int id = static_cast<int>(k);
        UIKit::MakeButton(
            button,
            [id] {
                if (LeaderBoard* b = LeaderBoard::instance.Get()) b->ButtonTabClick(id);
            },
            false);
        UIKit::Label("Caption", body->transform(), TAB_CAPTIONS[k], 26, {0, 4}, {TAB_SIZE.x - 12, 60});
        // The body holds both the button image and the caption, so moving or scaling it takes them
        // along, while the image is kept separately for swapping its sprite.
        board->imgTabObjects[k] = body;
        board->imgTabButton[k] = button;
    }
}

void BuildOwnRow(LeaderBoard* board, eng::Transform* panel) {
    eng::Image* row = UIKit::Picture("HiScore", panel, "row_bg_me", {0, OWN_ROW_Y}, {ROW_WIDTH, 90});
    auto* own = row->gameObject()->AddComponent<HiScore>();
    own->txtStt = RowText("Stt", row->transform(), "", -240, 110, eng::TextAnchor::MiddleCenter);
    own->txtName = RowText("Name", row->transform(), "", -30, 300, eng::TextAnchor::MiddleLeft);
    own->txtScore = RowText("Score", row->transform(), "", SCORE_X, 180, eng::TextAnchor::MiddleRight);
    own->txtStt->SetColor(UIKit::GOLD);
    // HiScore is on this same object, so it is inactive along with the row; LeaderBoard reaches it
    // through the pointer stored below.
    row->gameObject()->SetActive(false);
    board->playerHiScores = own;
}

eng::RecyclingListView* BuildList(eng::Transform* panel) {
    // From 125 down to -425 gives a height of 550 around a centre of -150.
    const float height = LIST_TOP - LIST_BOTTOM;
    eng::RectTransform* viewport =
        UIKit::Rect("ListView", panel, {0, (LIST_TOP + LIST_BOTTOM) / 2}, {ROW_WIDTH, height});
    // Cuts off rows at the list's edges; without it, half-scrolled rows would be drawn over the
    // player's row above.
    viewport->gameObject()->AddComponent<eng::RectMask2D>();
    // Invisible, but it takes the presses and the wheel between the rows.
    viewport->gameObject()->AddComponent<eng::Image>()->SetColor(eng::Color::Clear());
    auto* list = viewport->gameObject()->AddComponent<eng::RecyclingListView>();
    list->content = UIKit::Stretched("Content", viewport->transform());
    list->itemHeight = ROW_HEIGHT;
    list->spacing = ROW_GAP;
    return list;
}

void BuildBoardButtons(LeaderBoard* board, eng::Transform* bar) {
    eng::RectTransform* row =
        UIKit::Rect("Boards", bar, {TEXT_X, BOARDS_Y}, {4 * BOARD_SPACING, BOARD_BUTTON});
    for (size_t k = 0; k < LeaderBoard::BOARDS.size(); ++k) {
        // The type from BOARDS picks the icon and is what a press reports, while the index only
        // sets the place. Entry k of boardButtons therefore belongs to entry k of BOARDS.
        const int type = LeaderBoard::BOARDS[k];
        const float x = (static_cast<float>(k) - 1.5f) * BOARD_SPACING;
        eng::Image* button =
            UIKit::Picture("Board" + std::to_string(type), row->transform(), "type_" + std::to_string(type),
                           {x, 0}, {BOARD_BUTTON, BOARD_BUTTON});
        button->preserveAspect = true;
        UIKit::MakeButton(
            button,
            [type] {
                if (LeaderBoard* b = LeaderBoard::instance.Get()) b->ButtonBoardClick(type);
            },
            false);
        board->boardButtons[k] = button;
    }
}

void BuildTopBar(LeaderBoard* board, eng::Transform* root) {
    // Anchored to the top edge of the screen: lowering the centre by half the height puts the bar
    // flush with that edge. The bottom bar mirrors this.
    eng::Image* bar =
        UIKit::Picture("TopUI", root, "bar_bg", {0, -BAR_HEIGHT / 2}, {720, BAR_HEIGHT}, {0.5f, 1});
    // Lets the bar take presses that miss its buttons, instead of passing them to whatever lies
    // behind.
    bar->raycastTarget = true;
    // The shrinking is done by the holder, 300 × 0.42 = 126 units, which fits the 180 of the bar.
    // The title inside keeps its own scale free for other use.
    eng::RectTransform* holder = UIKit::Rect("TitleHolder", bar->transform(), {TITLE_X, 0}, {300, 300});
    holder->transform()->SetLocalScale(eng::Vector3::Uniform(TITLE_SCALE));
    board->title = UIKit::Picture("Title", holder->transform(), "type_10", {0, 0}, {300, 300});
    // Ordered by type from 8 to 11; the icon the title starts with, type_10, is at index 2.
    board->titleSprites = {UIKit::Sprite("type_8"), UIKit::Sprite("type_9"), UIKit::Sprite("type_10"),
                           UIKit::Sprite("type_11")};
    UIKit::Label("Caption", bar->transform(), "RANKS", 44, {TEXT_X, RANKS_Y}, {300, 56}, UIKit::GOLD);
    board->boardCaption =
        UIKit::Label("BoardName", bar->transform(), "", 32, {TEXT_X, BOARD_NAME_Y}, {380, 44});
    BuildBoardButtons(board, bar->transform());
    UIKit::IconButton("ButtonClose", bar->transform(), "icon_close", {275, 0}, 100,
                      OnBoard(&LeaderBoard::Hide));
    bar->gameObject()->SetActive(false);
    board->topUI = bar->gameObject();
}

void BuildBottomBar(LeaderBoard* board, eng::Transform* root) {
    eng::Image* bar =
        UIKit::Picture("BotUI", root, "bar_bg", {0, BAR_HEIGHT / 2}, {720, BAR_HEIGHT}, {0.5f, 0});
    bar->raycastTarget = true;
    eng::Image* box = UIKit::Picture("InputName", bar->transform(), "input_bg", {-110, 0}, {420, 80});
    // The box itself takes the press that focuses it (not the bar behind it).
    box->raycastTarget = true;
    auto* field = box->gameObject()->AddComponent<eng::InputField>();
    field->characterLimit = NAME_LIMIT;
    field->textComponent = UIKit::Label("Text", box->transform(), "", 36, {0, 2}, {380, 70});
    field->placeholder = UIKit::Label("Hint", box->transform(), "Your name", 36, {0, 2}, {380, 70},
                                      eng::Color::FromBytes(180, 170, 220));
    UIKit::TextButton("ButtonRename", bar->transform(), "button_green", "RENAME", {210, 0}, {200, 84},
                      OnBoard(&LeaderBoard::OKRename));
    // Submitting the field does the same as pressing RENAME. The submitted string is ignored,
    // since the board holds the field itself in inputField.
    field->onSubmit.AddListener([](const std::string&) {
        if (LeaderBoard* b = LeaderBoard::instance.Get()) b->OKRename();
    });
    bar->gameObject()->SetActive(false);
    board->inputField = field;
    board->botUI = bar->gameObject();
}

void BuildNotice(LeaderBoard* board, eng::Transform* root) {
    eng::Image* panel = UIKit::Panel("Noti", root, {580, 440}, "NOTICE");
    eng::Text* text = UIKit::Label("Text", panel->transform(), "", 32, {0, 10}, {500, 170});
    text->wrap = true;
    UIKit::TextButton("ButtonOK", panel->transform(), "button_green", "OK", {0, -135}, {240, 90},
                      OnBoard(&LeaderBoard::SetVisibleNoti));
    board->noti = panel->rectTransform();
    board->notiText = text;
}

}  // namespace

// Both scenes call this, so it must do nothing when a client already exists; otherwise each scene
// load would add another.
void CreateDataServer() {
    // Inside a scene build the components are not awake yet, so look for them too.
    if (DataServer::instance || !eng::World::FindObjectsOfType<DataServer>().empty()) return;
    // The two hand-in components share the client's object, so the DontDestroyOnLoad below keeps
    // all three alive across scene loads.
    eng::GameObject* go = eng::World::Create("DataServer");
    go->AddComponent<DataServer>();
    go->AddComponent<ReplayHandIn>();
    go->AddComponent<DailyHandIn>();
    eng::World::DontDestroyOnLoad(go);
}

void BuildLeaderBoard(int canvasOrder) {
    CreateDataServer();
    eng::World::RegisterPrefab(LeaderBoardListView::ITEM_TEMPLATE, MakePlayerRow);
    eng::World::RegisterPrefab(LeaderBoardListView::LOAD_MORE_TEMPLATE, MakeLoadMoreRow);

    eng::Transform* root =
        UIKit::Stretched("LeaderBoard", UIKit::Canvas("LeaderBoardCanvas", canvasOrder))->transform();
    // The components are added first and their fields filled in afterwards. This relies on running
    // inside a scene build, where components are not awake yet; anything that reads these fields
    // on waking needs the whole function to have finished.
    auto* board = root->gameObject()->AddComponent<LeaderBoard>();
    auto* source = root->gameObject()->AddComponent<LeaderBoardDataSource>();
    // Ordered by place: index 0 is gold, 1 silver and 2 bronze.
    source->spriteObjArray = {UIKit::Sprite("medal_gold"), UIKit::Sprite("medal_silver"),
                              UIKit::Sprite("medal_bronze")};
    auto* listView = root->gameObject()->AddComponent<LeaderBoardListView>();

    board->imageShadow = UIKit::Shade(root, 0.7f);
    BuildTopBar(board, root);
    BuildBottomBar(board, root);
    eng::Image* panel = UIKit::Panel("Frame", root, PANEL_SIZE, "LEADERBOARD");
    board->Frame = panel->rectTransform();
    BuildTabs(board, panel->transform());
    BuildOwnRow(board, panel->transform());
    listView->mLoopListView = BuildList(panel->transform());
    eng::Image* spinner = UIKit::Picture("Loading", root, "spinner", {0, 0}, {130, 130});
    spinner->gameObject()->SetActive(false);
    board->loadingObject = spinner->gameObject();
    BuildNotice(board, root);
}
