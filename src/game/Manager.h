#pragma once
#include <optional>
#include <string>
#include <vector>

#include "config/BPoint.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/core/Weak.h"
#include "engine/tween/AnimHandle.h"
#include "game/BackKey.h"
#include "game/Countdown.h"
#include "game/GameData.h"
#include "game/GameReplay.h"
#include "game/GuideHand.h"
#include "game/HelpBoard.h"
#include "game/ItemRules.h"
#include "game/KeyPlay.h"
#include "game/TouchPlay.h"
#include "game/Tray.h"
#include "replay/Replay.h"

namespace eng {
class Camera;
class GameObject;
class Image;
class SkeletonAnimation;
class SpriteRenderer;
class TrackEntry;
class Transform;
}  // namespace eng

class Block;
struct LineClear;

// The game controller of the board scene: it runs the opening, the drop, the score, both
// restarts, the saved game and the end of a game with its continue offer, in their order. The
// concerns it runs are classes of their own that it hands what they need (Tray, ItemRules,
// Countdown, KeyPlay, TouchPlay, BackKey, GameReplay, HelpBoard, GuideHand); none of them calls
// it. Everything else reaches it through `instance`; the lower folders report to it through
// the events it subscribes to. Its own definition is still cut by concern: Manager.cpp (the
// scene's life, input, the score, the restarts, a replay's ticks), ManagerDrop, ManagerEnding,
// ManagerSave, ManagerHelp (the tutorial's order) and ManagerReports.
class Manager : public eng::Component {
public:
    static inline eng::Weak<Manager> instance;

    eng::Camera* cameraMain = nullptr;
    Tray tray;
    int score = 0;
    int bestScore = 0;
    eng::SpriteRenderer* spriteEnd = nullptr;
    bool isSaveMe = false;
    bool isHighScore = false;
    // Full-screen black overlay: opaque when the scene opens, faded out by EffectIn; the Home
    // buttons fade it back in before they leave the board.
    eng::Image* blackOut = nullptr;
    eng::Transform* board = nullptr;
    eng::GameObject* boomLayer = nullptr;
    GuideHand guideHand;
    // Decorations above and below the board, played once when lines clear.
    eng::SkeletonAnimation* mSkeletonGraphicTop = nullptr;
    eng::SkeletonAnimation* mSkeletonGraphicBot = nullptr;
    ItemRules items;
    // The piece carried by the keys or a game controller.
    KeyPlay keyPlay;
    // The finger on the pieces and the settings button.
    TouchPlay touchPlay;
    BackKey backKey;

    static constexpr float BLOCKS_IN_TIME = Tray::SLIDE_IN_TIME;
    static constexpr int JEWEL_COUNT = Tray::JEWEL_COUNT;
    // Where board and tray rest during play, and where the end of a game sends them.
    static constexpr float BOARD_REST_Y = 1.1f;
    static constexpr float BOT_REST_Y = -4.04f;
    static constexpr float BOARD_OUT_Y = 12.0f;
    static constexpr float BOT_OUT_Y = -8.0f;
    static constexpr float SLIDE_TIME = 0.5f;
    static constexpr float FADE_IN_TIME = 0.5f;
    // From the start of an ending to the board leaving the screen.
    static constexpr float GAME_OVER_EXIT_DELAY = 2.5f;
    // A restart with a filled board waits this long for the clearing effect.
    static constexpr float RESET_CLEAR_DELAY = 1.0f;
    // After play again, the board fades in and new pieces come this much later.
    static constexpr float RESTART_DELAY = 1.5f;
    static constexpr float CHECK_END_VIDEO_DELAY = 1.0f;
    static constexpr float SAVE_ME_END_DELAY = 0.5f;
    // Chance in 100 that play again opens the rate prompt.
    static constexpr int RATE_CHANCE = 30;
    static constexpr float CAPTION_PULSE_DELAY = 0.5f;
    static constexpr float CAPTION_PULSE_SCALE = 2.0f;
    static constexpr float CAPTION_PULSE_TIME = 0.2f;
    // Side of the square a granted continue clears.
    static constexpr int SAVE_ME_AREA = 5;
    static constexpr float TIME_GAME = Countdown::FULL_SECONDS;
    static inline const std::string DECORATION_ANIMATION = "animation";
    // A new game waits for the board to be built before the first pieces slide in.
    static float FirstStepDelay();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;

    // The developer keys, after the keys' play, the back key and the finger.
    void HandleDeveloperKeys();

    // The whole drop of the tray piece in `slot` with its anchor square on board cell (i, j),
    // as a release of the finger there makes it (ManagerDrop.cpp). False, and nothing is
    // dropped, when no piece stands in that slot, play is paused or covered by an ad, or the
    // piece does not fit there. Every way of playing drops through here.
    bool DropPiece(int slot, int i, int j);

    // The tray (Tray), its draw at the current score.
    void SpawBlock(int countMax) { tray.Deal(countMax, score); }
    Block* CreateBlock(int id, int idPosInBot, int idTypeJewel) const {
        return tray.Make(id, idPosInBot, idTypeJewel);
    }
    void BlocksIn() const { tray.SlideIn(); }
    void ResetBlock() { tray.Clear(); }
    bool CheckAbilitiBlock(Block* block) const { return Tray::Fits(*block); }
    std::vector<Block*> LiveBlocks() const { return tray.Live(); }
    // The refill after a drop: `block` is only a key into the tray; it may already be destroyed.
    void CheckAndCreateBlocks(const Block* block, int countSpaw);
    // The game-over test: the tray's pieces asked whether they still fit somewhere.
    void CheckAbilitiContinue();

    // The opening: fades the scene in and slides board and tray into view. Returns 1.
    float EffectIn();
    // Plays both decorations once (true) or freezes them (false).
    void PlaySkeletonGraphic(bool isPlay);
    void TopAnimationState_Complete(eng::TrackEntry& trackEntry);
    void BotAnimationState_Complete(eng::TrackEntry& trackEntry);
    // The first real step of the scene, once the board has been built.
    void LoadScene();
    // Adds `points` and follows the best score.
    void SetScore(int points);
    // The results on the game-over screen.
    void EffectScore();
    // A higher best score reported by the leaderboard.
    void SynchronizedBestScore(int bestScore);

    // Play again from the game-over screen.
    void RePlayButton();
    void ResetStart();
    // Restart during a game, from the settings dialog.
    void ResetButton();
    // isNow: the board was already empty, so nothing waits for the clearing effect.
    void ResetGame(bool isNow);

    // The saved game of the current game type.
    void SaveGameData();
    // After every drop, so that a crash or a killed process loses at most the last move.
    void SaveAfterDrop();
    void LoadGameData();

    // The end of a game and the continue offer.
    void SetTxtEnd(bool isActive, bool isNoMove);
    eng::Routine SetTxtEndSaveMe(bool isActive, bool isNoMove);
    void GameOverFunction();
    // The ending after a rewarded video without reward: no report, no interstitial.
    eng::Routine GameOverFunctionSaveMe();
    void ShowSaveMe();
    // Run when the application comes back from a rewarded video.
    eng::Routine CheckEndVideo();
    // Clears a random 5 × 5 area of the board for a granted continue.
    void SaveMeEat();
    // The continue offer has not been made in this game and a rewarded video is loaded.
    bool CanOfferSaveMe() const;
    // The first cause that ends a game (a bomb, the clock, no move) owns the ending: until a
    // new game or a granted continue no other cause starts one, and nothing more is saved.
    // False when an ending was already decided.
    bool DecideEnding();

    // The special items (ItemRules).
    void CreateBomb() { items.CreateBomb(); }
    void CreateRocket() { items.CreateRocket(); }
    void CreateAddTime() { items.CreateAddTime(); }
    // The bomb countdown after a drop (ManagerDrop.cpp); waits while rockets fly, and a bomb
    // that goes off ends the game.
    void CheckBomb();

    // Replays (GameReplay). A stretch of play begins right before its
    // first random draw: the recorder notes where it began, or the replay being played sets it up.
    void BeginStretch(Replay::Start start, bool boardHadCells = false) {
        GameReplay::BeginStretch(start, boardHadCells, tray, items, score);
    }
    // Applies the replay's decisions due at this tick, in place of the player's input.
    void PlayReplayTick();
    // False (the replay failed with the reason) when the game cannot take the decision.
    bool ApplyReplayEvent(const Replay::Event& e);
    // The replay's decisions due now, taken by the living controller; none without one.
    static void TakeDueDecisions(bool betweenFrames);

    // The tutorial (ManagerHelp.cpp). ReadFile adds board countHelp and its pieces to the
    // board and tray; a board whose file is missing or damaged counts as done.
    void ReadFile();
    void SetGuilHand(bool isActive) { guideHand.Show(isActive); }
    // Developer tool: writes the board and tray as `name`.json in the data folder.
    void SaveFile(const std::string& name) const { HelpBoard::Write(name, SnapshotGame()); }

private:
    bool LoadHelpBoard(int board);
    void PutOffHelpOnOtherTypes();
    // The last boards could not be read: the tutorial ends as if board 3 had been played.
    void EndHelpWithoutBoard();
    // False until the opening has restored or started the game: a save before then would
    // overwrite the stored game with an empty board.
    bool isGameLoaded = false;
    // A resume that comes while the video's result is still being waited for must not start a
    // second check: it would end the game right after a granted continue.
    bool isCheckingEndVideo = false;
    // From the start of an ending to its last step, which opens the game-over screen or an
    // interstitial itself: a resume meanwhile must not open the screen early.
    bool isEndingUnderWay = false;
    bool isEndingDecided = false;
    // The clock's last second read out, so that each is said once.
    int lastSecondSaid = 0;

    // A replay whose first stretch is play again or a restart starts it after the opening.
    void StartFirstStretch();

    void RestoreGame(const GameData& d);
    // The record a save writes: the snapshot plus the continue flag and the clock, with the
    // items under way settled; none when their landing ends the game.
    std::optional<GameData> RecordOfGame() const;
    // A save that finds the game lost to the landing under way leaves no record to resume.
    void SaveRecord(bool inBackground);
    // Fills the stored cells of a saved game or a tutorial board, with their items.
    void RestoreCells(const std::vector<GameData::CellData>& list);
    // Score, board, step count and tray, as both saved games and tutorial files keep them.
    GameData SnapshotGame() const;
    // Steps shared by both endings, up to scheduling the board's exit.
    void BeginGameOver();
    // 2.5 s later: caption away, board and tray out, then the screen (or an interstitial).
    void ScheduleGameOverExit(bool allowInterstitial);
    void MoveOut(bool allowInterstitial);
    void FinishGameOver(bool allowInterstitial);
    void OpenGameOverScreen();
    void StoreBestAndDropSavedGame();
    void ContinueReset();
    void PulseCaption(bool hideAfter);
    void OnBackground();
    void OnForeground();
    // The keys and the finger play with the tray and drop through DropPiece; the back key's
    // refusal of the continue offer ends the game.
    void ConnectKeys();
    // No input reaches the board while an ad covers the window.
    static bool IsAdShown();
    static int StoredBest();
    void OpenTip();
    // Seam: the leaderboard report hooks in here.
    void ReportBestScore();
    // The reports of board, clock, rockets and server (ManagerReports.cpp).
    void Subscribe();
    void SubscribeDialogs(const eng::Weak<Manager>& self);
    void OnLeaveForMenu();
    void OnContinueDeclined();
    void OnLinesCompleted(const LineClear& lines);
    void OnClockTick();
    void OnTimeUp();
    void OnFlightsLanded();
    // The ending of a bomb or the clock: the caption now, play paused, the rest after `delay`.
    void EndAfter(float delay);
    // The finger lets the carried piece go: dropped where it fits, else back to the tray.
    void ReleasePiece(Block& piece);
    Block* TrayPieceAt(int slot) const;
    bool DropPiece(Block& piece, int i, int j);
    void RunDrop(Block& piece, const std::vector<BPoint>& footprint);
    // Tray refill, game-over test and save; on a tutorial board, the next board instead.
    void FinishDrop(const Block& piece);
    // The tutorial board is done: the next one comes 1 s later (ManagerHelp.cpp).
    void NextHelpBoard(const Block* dropped);
};
