#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "config/GameType.h"
#include "engine/core/Component.h"
#include "engine/core/Weak.h"
#include "leaderboard/LeaderBoardDatas.h"

namespace eng {
class GameObject;
class Image;
class InputField;
class RectTransform;
class Text;
struct Sprite;
}  // namespace eng
class HiScore;

// The leaderboard screen: three tabs (today, this week, all time) of the board listed and a
// fourth, DAILY, of the daily challenge (today's verified scores and, under them, yesterday's
// final top ten), the player's own row, the list of the best players with paging, renaming and
// the notice of a failed request. One per scene; opened by DataServer::Request(2, true).
class LeaderBoard : public eng::Component {
public:
    static inline eng::Weak<LeaderBoard> instance;
    static constexpr int INTERSTITIAL_EVERY = 7;
    static constexpr float TAB_RAISE = 10;
    static constexpr float TAB_VOLUME = 0.6f;
    static constexpr int MIN_NAME_LENGTH = 2;
    static constexpr int MAX_NAME_LENGTH = 20;
    static constexpr float LOADING_TURNS_PER_SECOND = 1;
    // Counts the resets of the ranks: a page asked for before one belongs to ranks gone.
    static inline uint64_t resets = 0;
    // The four boards in the order of their buttons, as the menu shows them.
    static constexpr std::array<int, 4> BOARDS = {GameType::PLAIN_8, GameType::PLAIN_10, GameType::BOMBS,
                                                  GameType::TIMED};
    static constexpr float BOARD_CHOSEN_SCALE = 1.15f;
    static constexpr float BOARD_OTHER_ALPHA = 0.45f;
    static constexpr int TABS = 4;
    static constexpr int DAILY_TAB = 3;
    // What ListedType() says while the DAILY tab is shown: no game type has this id.
    static constexpr int DAILY_BOARD = 0;
    static inline const std::string DAILY_NAME_GAME = "Daily";

    HiScore* playerHiScores = nullptr;
    eng::RectTransform* Frame = nullptr;
    eng::RectTransform* noti = nullptr;
    eng::GameObject* loadingObject = nullptr;
    eng::Image* imageShadow = nullptr;
    eng::InputField* inputField = nullptr;
    int idPopupPre = 0;
    eng::Text* notiText = nullptr;
    eng::Image* title = nullptr;
    std::array<const eng::Sprite*, 2> tabSprites{};
    std::array<const eng::Sprite*, 4> titleSprites{};
    std::array<eng::RectTransform*, TABS> imgTabObjects{};
    std::array<eng::Image*, TABS> imgTabButton{};
    eng::GameObject* topUI = nullptr;
    eng::GameObject* botUI = nullptr;
    // The board buttons, in BOARDS order, and the caption naming the listed board.
    std::array<eng::Image*, 4> boardButtons{};
    eng::Text* boardCaption = nullptr;
    // The game type whose leaderboard is listed: at each opening the last board chosen for play.
    int listedType = GameType::PLAIN_10;

    // The listed type of the live screen (DAILY_BOARD on the DAILY tab), else the last board
    // chosen for play.
    static int ListedType();
    static std::string BoardName(int type);
    // The server's name of a listed board.
    static std::string NameGameOf(int board);

    // The back key while the screen (3) or its notice (4) is open closes that.
    static void BackKey();

    void Awake() override;
    void Update() override;

    void Show();
    void SetData(const LeaderBoardDatas::Rank& rank);
    void RefeshAgainData(const LeaderBoardDatas::Rank& rank);
    void RefeshData(const LeaderBoardDatas::Rank& rank);
    void ButtonTabView(int id);
    void ButtonTabClick(int id);
    // Lists another board: its ranks are fetched, the tab stays.
    void ButtonBoardClick(int type);
    void Hide();
    void ResetData();
    void SetActiveRename();
    void OKRename();
    void SetActiveNoti(bool isActive, const std::string& text);
    void SetVisibleNoti();
    void SetActiveLoading(bool isActive);
    // From Show until Hide (the closing animation not waited for).
    bool IsOpen() const { return open_; }
    bool DailyShown() const { return dailyShown_; }

private:
    // The listed board or tab changed: its ranks are fetched afresh.
    void ListAgain();
    void FillPlayerRow(const LeaderBoardDatas::Rank& rank);
    void ShowFrame(bool endsEffect);
    void ShowBoardChoice();
    void HideNoti();
    bool open_ = false;
    bool dailyShown_ = false;
};
