// The tutorial's flow: four prepared boards (HelpBoard) played one after the other with the
// guiding hand (GuideHand). Progress is Data::countHelp; the drop advances it (NextHelpBoard).
#include "config/Data.h"
#include "daily/DailyGame.h"
#include "engine/core/Log.h"
#include "engine/tween/Anim.h"
#include "game/HelpBoard.h"
#include "game/Manager.h"
#include "pieces/Block.h"
#include "screens/TutorialHint.h"
#include "storage/PlayerPrefs.h"

namespace {

// A board's drop shows its clearing before the next board comes.
constexpr float NEXT_BOARD_DELAY = 1.0f;

}  // namespace

void Manager::PutOffHelpOnOtherTypes() {
    // The daily game is the same for everyone: never a tutorial board.
    if (Data::countHelp >= HelpBoard::COUNT ||
        (Data::idTypeGame == HelpBoard::GAME_TYPE && !DailyGame::Active()))
        return;
    // Only a board opened from the command line gets here: the 10 × 10 lines would never empty
    // the tutorial boards, and the clock of type 9 would not run. This game is a normal one;
    // nothing is stored, and the tutorial waits for the next plain 8 × 8 board.
    eng::Log::Info("the tutorial is played on the plain 8 x 8 board; this board starts a normal game");
    Data::isHelpPutOff = Data::countHelp == 0;
    Data::countHelp = HelpBoard::COUNT;
}

void Manager::NextHelpBoard(const Block* dropped) {
    Data::countHelp += 1;
    eng::Weak<Manager> self = WeakSelf<Manager>();
    // `dropped` is only a key into the tray by then: the piece is gone.
    eng::Anim::DelayedCall(NEXT_BOARD_DELAY, [self, dropped] {
        if (Manager* m = self.Get()) m->CheckAndCreateBlocks(dropped, 3);
    }).SetOwner(Life());
    if (Data::countHelp != HelpBoard::COUNT) return;
    SetGuilHand(false);
    // The tutorial boards play without the clock; the timed game after them gets it all.
    if (Data::HasClock()) Countdown::Start(TIME_GAME);
    Utilities::PlayerPrefs::SetInt(Data::KEY_HELP, Data::countHelp);
    Utilities::PlayerPrefs::Flush();
}

void Manager::ReadFile() {
    if (Data::countHelp < 0 || Data::countHelp >= HelpBoard::COUNT) return;
    // A board that cannot be played counts as done, so a new player is never stuck on it.
    while (!LoadHelpBoard(Data::countHelp)) {
        if (++Data::countHelp == HelpBoard::COUNT) {
            EndHelpWithoutBoard();
            return;
        }
    }
    CheckAbilitiContinue();
}

bool Manager::LoadHelpBoard(int board) {
    const std::optional<HelpBoard::Board> b =
        HelpBoard::Read(board, static_cast<int>(tray.objectPrefabs.size()));
    if (!b) return false;
    if (TutorialHint* line = TutorialHint::instance.Get()) line->Show(b->hint);
    SetScore(b->game.score);
    // Laid over what the last board left: a board's drop is meant to have emptied it.
    RestoreCells(b->game.cells);
    for (const GameData::BlockData& piece : b->game.blocks)
        if (Block* block = CreateBlock(piece.id, piece.idPosInBot, piece.idTypeJewel))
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
