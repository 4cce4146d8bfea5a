/*
 * Holds the settings and flags shared by the whole game and converts between board cells and world
 * positions. InitStatic loads the stored preferences and selects the default game type; Init then
 * copies that type's size, spacing and storage keys into the shared fields. Until Init has run,
 * MATRIX_N and DISTANCE_BLOCK are 0, so it must come before any board is built or position
 * converted, and again after each change of idTypeGame.
 */
#include "config/Data.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "config/DialogId.h"
#include "config/GameType.h"
#include "config/PlayerOptions.h"
#include "engine/core/Random.h"
#include "engine/core/Settings.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/Services.h"
#include "engine/ui/Graphic.h"
#include "storage/PlayerPrefs.h"

namespace {

// The row of a type the table knows; a type it does not know is a fault of the caller, never
// quietly another board (which would share that board's saves, best and leaderboard).
const GameType& TypeOf(int id) {
    const GameType* t = GameType::Find(id);
    if (!t) throw std::invalid_argument("no game type " + std::to_string(id));
    return *t;
}

// Round half to even, as the board's position lookup expects.
int RoundEven(float v) {
    // Under the default rounding mode, which nearbyint follows, 2.5 becomes 2 and 3.5 becomes 4.
    return static_cast<int>(std::nearbyint(v));
}

}  // namespace

int Data::idTypeGame = GameType::PLAIN_10;
int Data::MATRIX_N = 0;
float Data::DISTANCE_BLOCK = 0;
float Data::B_LEFT = -2.94f;
float Data::B_BOT = -2.15f;
float Data::SCALE_BOT = 0;
float Data::scaleBlockTypeGame = 1.0f;
std::string Data::KEY_GAME_DATA = "BlockTarnelMapData0808";
std::string Data::KEY_BEST_SCORE = "BEST";
std::string Data::NAME_GAME = "Block_quorvat_jewelcu";
std::string Data::CHILD_ROOT = "get_send_score";

bool Data::isPauseGame = false;
bool Data::isGameOver = false;
bool Data::isPlayEffect = false;
int Data::idPopup = DialogId::NONE;
int Data::isSound = 0;
int Data::isMusic = 0;
std::string Data::namePlayer;
int Data::countHelp = 0;
bool Data::isHelpPutOff = false;
bool Data::isHaveRocketFly = false;
bool Data::isTipBoomb = false;
bool Data::isTipTime = false;
bool Data::ALLOW_RATE = true;
bool Data::isShowInterstitial = true;
bool Data::isViewVideo = false;
bool Data::isFinishVideoReward = false;
bool Data::isViewedHighScore = false;
bool Data::isCalledGameOver = false;
int Data::countView = 0;
int Data::TYPE_RANK = 0;
bool Data::IS_CLICKED = false;
std::array<bool, 3> Data::listLoadMore = {true, true, true};
std::array<int, 3> Data::listPageMore = {0, 0, 0};

std::string Data::LINK_SHARE() {
    return eng::Settings::Get("store_url", "https://mirrowen.example.org/store");
}
std::string Data::LINK_RATE() {
    return LINK_SHARE();
}
std::string Data::DOMAIN() {
    std::string url = eng::Settings::Get("leaderboard_url", "http://127.0.0.1:8731/");
    // The empty test must come first, since back() on an empty string is undefined. The added
    // slash lets callers append a path directly.
    if (url.empty() || url.back() != '/') url += '/';
    return url;
}
std::string Data::LINK_POLICY() {
    return eng::Settings::Get("policy_url", "https://mirrowen.example.org/privacy");
}

void Data::InitStatic() {
    isShowInterstitial = true;
    isViewVideo = false;
    isPauseGame = false;
    isGameOver = false;
    isHaveRocketFly = false;

    namePlayer = eng::PreferenceStore::GetString(KEY_NAME_PLAYER, "");
    // A generated name is stored at once, so the player keeps it on the next start instead of
    // drawing a new number.
    if (namePlayer.empty()) {
        namePlayer = "Player" + std::to_string(eng::Random::Range(100, 2000));
        eng::PreferenceStore::SetString(KEY_NAME_PLAYER, namePlayer);
        eng::PreferenceStore::Save();
    }

    // Selects the type only; the geometry and keys still belong to the former type until Init
    // runs.
    idTypeGame = GameType::PLAIN_10;

    using Utilities::PlayerPrefs;
    // Sound and music count as on when nothing has been stored yet.
    isSound = PlayerPrefs::GetInt(KEY_SOUND, 1);
    isMusic = PlayerPrefs::GetInt(KEY_MUSIC, 1);
    PlayerOptions::Load(eng::Services::PrefersReducedMotion());
    // A damaged store must not name a board that does not exist.
    countHelp = std::clamp(PlayerPrefs::GetInt(KEY_HELP, 0), 0, 4);
    isHelpPutOff = false;
    isTipBoomb = PlayerPrefs::GetBool(KEY_TIP_BOOMB, false);
    isTipTime = PlayerPrefs::GetBool(KEY_TIP_TIME, false);
    ALLOW_RATE = PlayerPrefs::GetBool(KEY_ALLOW_RATE, true);

    isFinishVideoReward = false;
}

void Data::Init() {
    // The lookup comes first because it throws for an unknown type; in that case none of the
    // fields below has been changed.
    const GameType& t = TypeOf(idTypeGame);
    MATRIX_N = t.matrixN;
    B_LEFT = t.left;
    B_BOT = t.bottom;
    DISTANCE_BLOCK = t.distance;
    KEY_GAME_DATA = t.keyGameData;
    KEY_BEST_SCORE = t.keyBestScore;
    NAME_GAME = t.nameGame;
    SCALE_BOT = t.scaleBot;
    scaleBlockTypeGame = t.scaleBlock;
}

// Unlike Init, this accepts an unknown type and answers false, so the item hooks can ask at any
// time without an exception.
bool Data::HasBombs() {
    const GameType* t = GameType::Find(idTypeGame);
    return t && t->hasBombs;
}

bool Data::HasClock() {
    const GameType* t = GameType::Find(idTypeGame);
    return t && t->hasClock;
}

std::string Data::NameGameOf(int type) {
    return TypeOf(type).nameGame;
}

std::string Data::KeyBestScoreOf(int type) {
    return TypeOf(type).keyBestScore;
}

// An unknown name falls back to the plain type, whereas the lookups by id above throw.
int Data::TypeOfNameGame(const std::string& nameGame) {
    const GameType* t = GameType::FindByName(nameGame.c_str());
    return t ? t->id : GameType::PLAIN_10;
}

// The row drives y and the column drives x. With left -2.94, bottom -2.15 and a spacing of 0.5,
// cell (2, 3) lies at x = -2.94 + 1.5 = -1.44 and y = -2.15 + 1.0 = -1.15.
eng::Vector3 Data::MatrixToPos(int i, int j) {
    return {B_LEFT + DISTANCE_BLOCK * static_cast<float>(j), B_BOT + DISTANCE_BLOCK * static_cast<float>(i),
            0.0f};
}

BPoint Data::PosToMatrix(eng::Vector3 pos) {
    return BPoint(RoundEven((pos.y - B_BOT) / DISTANCE_BLOCK), RoundEven((pos.x - B_LEFT) / DISTANCE_BLOCK),
                  1);
}

// Repeats the starting values from the definitions above, so a new field or a changed default has
// to be entered in both places.
void Data::ResetForTests() {
    idTypeGame = GameType::PLAIN_10;
    MATRIX_N = 0;
    DISTANCE_BLOCK = 0;
    B_LEFT = -2.94f;
    B_BOT = -2.15f;
    SCALE_BOT = 0;
    scaleBlockTypeGame = 1.0f;
    KEY_GAME_DATA = "BlockTarnelMapData0808";
    KEY_BEST_SCORE = "BEST";
    NAME_GAME = "Block_quorvat_jewelcu";
    CHILD_ROOT = "get_send_score";
    isPauseGame = isGameOver = isPlayEffect = false;
    idPopup = DialogId::NONE;
    isSound = isMusic = 0;
    namePlayer.clear();
    countHelp = 0;
    isHelpPutOff = false;
    PlayerOptions::Current() = PlayerOptions{};
    eng::Text::SetInterfaceScale(1);
    isHaveRocketFly = isTipBoomb = isTipTime = false;
    ALLOW_RATE = true;
    isShowInterstitial = true;
    isViewVideo = isFinishVideoReward = isViewedHighScore = isCalledGameOver = false;
    countView = 0;
    TYPE_RANK = 0;
    IS_CLICKED = false;
    listLoadMore = {true, true, true};
    listPageMore = {0, 0, 0};
}
