#pragma once
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "config/BPoint.h"
#include "config/DialogId.h"
#include "config/GameType.h"
#include "engine/core/Math.h"

// Game-wide constants, the settings of the chosen game type and the flags through which
// the board, the controller, the screens and the platform glue coordinate. Lives for the run.
class Data {
public:
    static constexpr float SCALE_MOVE = 1.1f;
    static constexpr float DISTANCE_BLOCK_ROOT = 0.85f;
    static constexpr float DISTANCE_EFFECT = 0.1f;
    static constexpr int TAKE_RANK = 10;
    static inline const std::string GAME_MODE = "Normal";
    static inline const std::string KEY_NAME_PLAYER = "Name";
    static inline const std::string KEY_SOUND = "BlockTarnelblock3d_key_sound";
    static inline const std::string KEY_MUSIC = "BlockTarnelblock3d_key_music";
    static inline const std::string KEY_HELP = "BlockTarnelblock_tarnel_help";
    static inline const std::string KEY_TIP_BOOMB = "BlockTarnelblock_tip_boomb";
    static inline const std::string KEY_TIP_TIME = "BlockTarnelblock_tip_time";
    static inline const std::string KEY_ALLOW_RATE = "RATEOSKELDRAVIN";
    // Build settings, read from the settings file.
    static std::string LINK_SHARE();
    static std::string LINK_RATE();
    static std::string DOMAIN();
    static std::string LINK_POLICY();

    static int idTypeGame;
    static int MATRIX_N;
    static float DISTANCE_BLOCK;
    static float B_LEFT;
    static float B_BOT;
    static float SCALE_BOT;
    static float scaleBlockTypeGame;
    static std::string KEY_GAME_DATA;
    static std::string KEY_BEST_SCORE;
    static std::string NAME_GAME;
    static std::string CHILD_ROOT;
    static constexpr std::array<float, 3> POS_BLOCK_BOT = {-2.2f, 0.0f, 2.2f};

    static bool isPauseGame;
    static bool isGameOver;
    static bool isPlayEffect;
    static int idPopup;
    static int isSound;
    static int isMusic;
    static std::string namePlayer;
    static int countHelp;
    // A new player's board opened from the command line: countHelp stands in as done for this
    // game only, while the tutorial still waits.
    static bool isHelpPutOff;
    // The game types beyond the plain 8 × 8 open once a tutorial board is done.
    static bool AllTypesOpen() { return countHelp > 0 && !isHelpPutOff; }
    static bool isHaveRocketFly;
    static bool isTipBoomb;
    static bool isTipTime;
    static bool ALLOW_RATE;
    static bool isShowInterstitial;
    static bool isViewVideo;
    static bool isFinishVideoReward;
    static bool isViewedHighScore;
    static bool isCalledGameOver;
    static int countView;
    static int TYPE_RANK;
    static bool IS_CLICKED;
    static std::array<bool, 3> listLoadMore;
    static std::array<int, 3> listPageMore;
    // TYPE_RANK as an index into the per-tab lists.
    static size_t RankTab() { return static_cast<size_t>(std::clamp(TYPE_RANK, 0, 2)); }

    static void InitStatic();
    // Applies the row of idTypeGame; an id no game type has throws std::invalid_argument and
    // changes nothing.
    static void Init();
    // Whether the chosen type plays with countdown bombs, or with the clock and add-time jewels.
    static bool HasBombs();
    static bool HasClock();
    // A game type's leaderboard name and best-score key, whichever type is chosen.
    static std::string NameGameOf(int type);
    static std::string KeyBestScoreOf(int type);
    // The type whose leaderboard name that is (the 10 × 10 type for a name no type has).
    static int TypeOfNameGame(const std::string& nameGame);
    static eng::Vector3 MatrixToPos(int i, int j);
    static BPoint PosToMatrix(eng::Vector3 pos);

    // Back to the values before any start-up ran (tests).
    static void ResetForTests();
};
