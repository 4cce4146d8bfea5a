// The tutorial: four prepared boards read from text resources, and the guiding hand that shows
// the move on each. Progress is Data::countHelp; the drop advances it (NextHelpBoard).
#include <nlohmann/json.hpp>
#include <string>

#include "config/Data.h"
#include "daily/DailyGame.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileIO.h"
#include "engine/platform/Resources.h"
#include "engine/tween/Anim.h"
#include "game/Manager.h"
#include "pieces/Block.h"
#include "screens/TutorialHint.h"
#include "storage/PlayerPrefs.h"

namespace {

constexpr int HELP_BOARDS = 4;
// The one game type a new player can choose; the boards are laid out for its board.
constexpr int HELP_GAME_TYPE = GameType::PLAIN_8;
const std::string HELP_PATH = "Help/help_start_";

// World points of the finger tip: from the middle tray slot to the board, per board.
struct HandPath {
    eng::Vector3 start;
    eng::Vector3 end;
};
constexpr HandPath HAND_PATHS[HELP_BOARDS] = {
    {{0, -4.49f, -3.3f}, {0, 0.61f, -3.3f}},
    {{0, -4.58f, -3.0f}, {0.38f, 0.18f, -3.0f}},
    {{0, -4.44f, -3.0f}, {0, 0.18f, -3.0f}},
    {{0, -4.44f, -3.0f}, {0, 0.18f, -3.0f}},
};
// The hand hovers at this scale, presses down to 1 before it moves and lifts again at the end,
// so each pass of the loop starts where the last one ended.
constexpr float HAND_REST_SCALE = 1.2f;
constexpr float HAND_PRESS_SCALE = 1.0f;
// A board's drop shows its clearing before the next board comes.
constexpr float NEXT_BOARD_DELAY = 1.0f;

// The board's line for the player ("hint"); empty when it has none.
std::string ReadHint(const std::string& text) {
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object() || !j.contains("hint") || !j["hint"].is_string()) return "";
    return j["hint"].get<std::string>();
}

// Empty when the board can be played; otherwise the reason why not.
std::string ReadBoard(const std::string& path, int catalogueSize, GameData& d, std::string& hint) {
    std::string text, error;
    if (!eng::Resources::LoadText(path, text)) return "the file is missing";
    if (!GameData::FromJson(text, d, error)) return error;
    if (!d.Validate(Data::MATRIX_N, catalogueSize, Manager::JEWEL_COUNT, error)) return error;
    if (d.blocks.empty()) return "it has no piece";
    hint = ReadHint(text);
    return "";
}

bool IsPlainFileName(const std::string& name) {
    return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name != "." && name != "..";
}

}  // namespace

void Manager::PutOffHelpOnOtherTypes() {
    // The daily game is the same for everyone: never a tutorial board.
    if (Data::countHelp >= HELP_BOARDS || (Data::idTypeGame == HELP_GAME_TYPE && !DailyGame::Active()))
        return;
    // Only a board opened from the command line gets here: the 10 × 10 lines would never empty
    // the tutorial boards, and the clock of type 9 would not run. This game is a normal one;
    // nothing is stored, and the tutorial waits for the next plain 8 × 8 board.
    eng::Log::Info("the tutorial is played on the plain 8 x 8 board; this board starts a normal game");
    Data::isHelpPutOff = Data::countHelp == 0;
    Data::countHelp = HELP_BOARDS;
}

void Manager::NextHelpBoard(const Block* dropped) {
    Data::countHelp += 1;
    eng::Weak<Manager> self = WeakSelf<Manager>();
    // `dropped` is only a key into the tray by then: the piece is gone.
    eng::Anim::DelayedCall(NEXT_BOARD_DELAY, [self, dropped] {
        if (Manager* m = self.Get()) m->CheckAndCreateBlocks(dropped, 3);
    }).SetOwner(Life());
    if (Data::countHelp != HELP_BOARDS) return;
    SetGuilHand(false);
    // The tutorial boards play without the clock; the timed game after them gets it all.
    if (Data::HasClock()) Countdown::Start(TIME_GAME);
    Utilities::PlayerPrefs::SetInt(Data::KEY_HELP, Data::countHelp);
    Utilities::PlayerPrefs::Flush();
}

void Manager::ReadFile() {
    if (Data::countHelp < 0 || Data::countHelp >= HELP_BOARDS) return;
    // A board that cannot be played counts as done, so a new player is never stuck on it.
    while (!LoadHelpBoard(Data::countHelp)) {
        if (++Data::countHelp == HELP_BOARDS) {
            EndHelpWithoutBoard();
            return;
        }
    }
    CheckAbilitiContinue();
}

bool Manager::LoadHelpBoard(int board) {
    const std::string path = HELP_PATH + std::to_string(board);
    GameData d;
    std::string hint;
    const std::string error = ReadBoard(path, static_cast<int>(tray.objectPrefabs.size()), d, hint);
    if (!error.empty()) {
        eng::Log::Warning("tutorial board " + path + " cannot be played (" + error + "); it is skipped");
        return false;
    }
    if (TutorialHint* line = TutorialHint::instance.Get()) line->Show(hint);
    SetScore(d.score);
    // Laid over what the last board left: a board's drop is meant to have emptied it.
    RestoreCells(d.cells);
    for (const GameData::BlockData& b : d.blocks)
        if (Block* block = CreateBlock(b.id, b.idPosInBot, b.idTypeJewel))
            tray.blocks.push_back(block->WeakSelf<Block>());
    return true;
}

void Manager::EndHelpWithoutBoard() {
    SetGuilHand(false);
    Utilities::PlayerPrefs::SetInt(Data::KEY_HELP, Data::countHelp);
    Utilities::PlayerPrefs::Flush();
    // At the opening the game of this type starts as it would after the tutorial; later the
    // free game goes on from the board the last tutorial drop left.
    if (!isGameLoaded) {
        LoadGameData();
    } else if (tray.blocks.empty()) {
        SpawBlock(3);
    }
}

void Manager::SetGuilHand(bool isActive) {
    mySequence.Kill(false);
    mySequence = {};
    if (!guid_hand) return;
    const bool show = isActive && Data::countHelp >= 0 && Data::countHelp < HELP_BOARDS;
    if (!show) {
        guid_hand->gameObject()->SetActive(false);
        return;
    }
    const HandPath& path = HAND_PATHS[Data::countHelp];
    guid_hand->SetPosition(path.start);
    guid_hand->SetLocalScale(eng::Vector3::Uniform(HAND_REST_SCALE));
    mySequence = eng::Anim::Sequence()
                     .Append(eng::Anim::Scale(guid_hand, HAND_PRESS_SCALE, 0.3f).SetDelay(0.2f))
                     .Append(eng::Anim::Move(guid_hand, path.end, 1.0f).SetDelay(0.3f))
                     .Append(eng::Anim::Scale(guid_hand, HAND_REST_SCALE, 0.3f).SetDelay(0.5f))
                     .Append(eng::Anim::Move(guid_hand, path.end, 0.7f))
                     .SetEase(eng::Ease::Linear)
                     .SetLoops(-1, eng::LoopType::Restart)
                     .SetOwner(guid_hand->gameObject()->Life());
    guid_hand->gameObject()->SetActive(true);
}

void Manager::SaveFile(const std::string& name) {
    if (!IsPlainFileName(name)) {
        eng::Log::Warning("tutorial file name \"" + name + "\" is not a plain file name; nothing written");
        return;
    }
    const std::string path = eng::Application::PersistentDataPath() + "/" + name + ".json";
    if (eng::AtomicWriteFile(path, SnapshotGame().ToJson()))
        eng::Log::Info("board written to " + path);
    else
        eng::Log::Warning("could not write the board to " + path);
}
