/*
 * Plays the tutorial of the 8 × 8 board through simulated touches and checks its hand, hint line,
 * scoring and stored progress. Data::countHelp is the state that ties it together: 0 to 3 name the
 * board being taught, 4 means done, and only 4 is written to PlayerPrefs. TutorialFixture starts
 * as a new player and steps through the boards, always waiting for the delayed next board before
 * the next drop. HelpAssets swaps the board files for a test's own by pointing the resource root
 * at a temporary folder, so it has to be set up before the fixture and outlive it. The last test
 * covers the developer key that writes such a board file.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/Application.h"
#include "engine/platform/FileIO.h"
#include "engine/platform/Resources.h"
#include "engine/render/Fonts.h"
#include "engine/render/TextMesh.h"
#include "game/game/FlowFixture.h"
#include "items/PoolsRocket.h"
#include "scenes/UIKit.h"
#include "screens/GamePlayUI.h"
#include "screens/TutorialHint.h"

namespace {

using Utilities::PlayerPrefs;
namespace fs = std::filesystem;

// Row and column of a board square. Row 0 is the bottom row.
struct Cell {
    int i, j;
};
// Where the one piece of boards 0 to 2 must go, and the score each board's file brings: none,
// so that a new player's first free game starts from what the player earned.
constexpr Cell TARGETS[3] = {{5, 3}, {6, 5}, {5, 4}};
constexpr int FILE_SCORES[4] = {0, 0, 0, 0};
// Board 3 holds a single square whose drop at (0, 4) completes the bottom row.
constexpr int SINGLE = 28;
constexpr Cell ROW_GAP = {0, 4};

// A new player on the 8 × 8 board: nothing stored, the tutorial starts at board 0.
class TutorialFixture : public FlowFixture {
public:
    TutorialFixture() : FlowFixture(8, 1, 0) {}

    // Until the pieces of the board read at the opening rest in the tray.
    void OpenBoard() { host.RunFor(Manager::FirstStepDelay() + Manager::BLOCKS_IN_TIME + 0.1f); }
    // After a tutorial drop: the next board comes 1 s later and slides in.
    void NextBoard() {
        host.RunFor(1.0f + Manager::BLOCKS_IN_TIME + 0.1f);
        // Forgets the sounds of the last drop, so that Played() in a test answers for the next
        // drop only.
        eng::AudioDevice::ClearPlayed();
    }
    // Plays boards 0 to board - 1 at their targets and waits for `board`.
    void PlayToBoard(int board) {
        OpenBoard();
        // TARGETS covers boards 0 to 2, so board may be 3 at most.
        for (int k = 0; k < board; ++k) {
            DragTo(tray().at(0), TARGETS[k].i, TARGETS[k].j);
            NextBoard();
        }
        // A failed ASSERT leaves only this method; the calling test carries on after it.
        ASSERT_EQ(Data::countHelp, board);
    }
    bool HandShown() const { return manager().guideHand.hand->gameObject()->activeSelf(); }
    eng::Vector3 HandAt() const { return manager().guideHand.hand->position(); }
    // Finds a piece by id because board 3 starts with three pieces in the tray. Gives nullptr when
    // the tray holds none with that id, and the first one when several match.
    Block* PieceWithId(int id) const {
        for (Block* b : tray())
            if (b->id == id) return b;
        return nullptr;
    }
};

// An assets folder that is the game's own but for the tutorial files.
class HelpAssets {
public:
    // Links each entry of the real root except Help into a temporary folder and writes the given
    // boards into a Help folder of its own. A board that the map does not name has no file, which
    // is how the tests make one missing. The root is switched last, when the folder is complete.
    explicit HelpAssets(const std::map<int, std::string>& files) : oldRoot_(eng::Resources::Root()) {
        for (const fs::directory_entry& e : fs::directory_iterator(oldRoot_))
            if (e.path().filename() != "Help")
                fs::create_directory_symlink(e.path(), dir_.root / e.path().filename());
        fs::create_directory(dir_.root / "Help");
        for (const auto& [board, text] : files)
            std::ofstream(dir_.root / "Help" / ("help_start_" + std::to_string(board) + ".json")) << text;
        eng::Resources::SetRoot(dir_.root.string());
    }
    // Puts the old root back before dir_ is destroyed: members go after this body has run, so the
    // root does not point at a deleted folder.
    ~HelpAssets() { eng::Resources::SetRoot(oldRoot_); }
    // Reads from the current root. Call it before a HelpAssets exists, or it returns the replaced
    // text instead of the shipped one.
    static std::string Original(int board) {
        std::string text;
        eng::ReadFile(eng::Resources::Root() + "/Help/help_start_" + std::to_string(board) + ".json", text);
        return text;
    }

private:
    struct Dir {
        Dir() {
            // mkdtemp overwrites the six X characters in place and creates the folder, so it needs
            // a writable buffer and pattern holds the real name afterwards.
            std::string pattern = (fs::temp_directory_path() / "mw-help-XXXXXX").string();
            if (::mkdtemp(pattern.data())) root = pattern;
        }
        ~Dir() {
            std::error_code ec;
            // remove_all deletes symbolic links without following them, so the real assets behind
            // the links stay. The error_code overload reports a failure instead of throwing out of
            // a destructor.
            fs::remove_all(root, ec);
        }
        fs::path root;
    };
    std::string oldRoot_;
    Dir dir_;
};

// Follows each of the first three boards through one drop: hand and marks before it, no hand while
// carrying, sounds and count on release, an empty board just before the next one arrives.
TEST(Tutorial, EachBoardsDropAtItsTargetEmptiesTheBoardAndCountsWithoutStoringItScoresNothing) {
    TutorialFixture f;
    f.OpenBoard();
    int score = 0;
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        score += FILE_SCORES[k];
        ASSERT_EQ(Data::countHelp, k);
        EXPECT_EQ(f.manager().score, score);
        ASSERT_EQ(f.tray().size(), 1u);
        TrayPiece piece = f.tray()[0];
        EXPECT_EQ(piece->idPosInBot, 1) << "the hand starts at the middle slot";
        EXPECT_GT(f.FilledCount(), 0);
        EXPECT_TRUE(f.HandShown());
        // The target is marked as the only placement: one mark per square of the piece.
        EXPECT_EQ(f.cells().listUnique.size(), static_cast<size_t>(piece->SquareCount()));

        // CarryTo leaves the finger down and returns where it is, so the state in mid-drag can be
        // checked before the touch ends at the same point.
        const eng::Vector3 finger = f.CarryTo(piece, TARGETS[k].i, TARGETS[k].j);
        EXPECT_FALSE(f.HandShown()) << "hidden while the piece is carried";
        f.Touch(eng::TouchPhase::Ended, finger);
        EXPECT_TRUE(f.Played("move"));
        EXPECT_TRUE(f.Played("erase"));
        EXPECT_EQ(Data::countHelp, k + 1);
        // Progress through boards 0 to 2 lives in memory only; leaving now means starting over.
        EXPECT_FALSE(PlayerPrefs::HasKey(Data::KEY_HELP));
        EXPECT_EQ(f.manager().score, score) << "completed lines score nothing in the tutorial";
        // The next board comes 1 s after the drop. At 0.95 s the clearing is over and the old
        // board is still the current one, so a count of 0 belongs to it.
        f.host.RunFor(0.95f);
        EXPECT_EQ(f.FilledCount(), 0) << "the drop clears every filled cell before the next board";
        f.NextBoard();
    }
    EXPECT_EQ(Data::countHelp, 3);
    EXPECT_EQ(f.manager().score, score + FILE_SCORES[3]);
    EXPECT_EQ(f.tray().size(), 3u);
    EXPECT_TRUE(f.HandShown());
}

// A completed row gives neither line points nor points for the placed square while the tutorial
// runs, although the row is cleared as in a normal game and the count moves on to 4.
TEST(Tutorial, LinesCompletedOnTheLastTutorialBoardScoreNothing) {
    TutorialFixture f;
    f.PlayToBoard(3);
    const int score = f.manager().score;
    ASSERT_EQ(score, FILE_SCORES[0] + FILE_SCORES[1] + FILE_SCORES[2] + FILE_SCORES[3]);
    Block* single = f.PieceWithId(SINGLE);
    ASSERT_NE(single, nullptr);
    f.DragTo(single, ROW_GAP.i, ROW_GAP.j);
    EXPECT_TRUE(f.Played("erase")) << "the drop completes the bottom row";
    f.host.RunFor(1.0f);
    for (int j = 0; j < Data::MATRIX_N; ++j) EXPECT_FALSE(f.cells().IsActiveCell(0, j)) << j;
    EXPECT_EQ(f.manager().score, score);
    EXPECT_EQ(Data::countHelp, 4);
}

// Follows the change from lessons to free play on one board: the cells and the two remaining
// pieces of board 3 stay, scoring starts, and the tray is dealt anew only once it is empty. The
// relaunch then shows that the result is saved like any other game.
TEST(Tutorial, FinishingBoardThreeStoresFourAndTheFirstFreeGameGoesOnOnItsBoard) {
    TutorialFixture f;
    f.PlayToBoard(3);
    const int score = f.manager().score;
    f.DragTo(f.PieceWithId(SINGLE), ROW_GAP.i, ROW_GAP.j);
    EXPECT_FALSE(f.HandShown());
    // The key is spelled out instead of using Data::KEY_HELP, so changing its text fails here.
    // Under a new key, players who have finished would be taught again.
    ASSERT_TRUE(PlayerPrefs::HasKey("BlockTarnelblock_tarnel_help"));
    EXPECT_EQ(PlayerPrefs::GetInt("BlockTarnelblock_tarnel_help"), 4);
    f.NextBoard();
    const int filled = f.FilledCount();
    EXPECT_GT(filled, 0) << "board 3's cells stay";
    ASSERT_EQ(f.tray().size(), 2u) << "no new pieces while the tray holds some";

    // Free play: squares score again, and a new batch comes only with an empty tray.
    f.DragTo(f.PieceWithId(2), 5, 2);
    f.host.RunFor(1.2f);
    // Piece 2 covers three squares and completes no line here, so it is worth 3 points. The next
    // one brings the total to score + 6 and the filled cells to filled + 6.
    EXPECT_EQ(f.manager().score, score + 3);
    EXPECT_EQ(f.tray().size(), 1u);
    f.DragTo(f.tray()[0], 7, 2);
    f.host.RunFor(Manager::BLOCKS_IN_TIME + 0.2f);
    EXPECT_EQ(f.manager().score, score + 6);
    // The second drop emptied the tray, which brings the next three pieces.
    EXPECT_EQ(f.tray().size(), 3u);
    EXPECT_EQ(f.FilledCount(), filled + 6);
    EXPECT_FALSE(f.HandShown());

    // The count was written to the file: the next start opens a normal game, no hand.
    f.Relaunch();
    EXPECT_EQ(Data::countHelp, 4);
    f.host.RunFor(Manager::FirstStepDelay() + 0.1f);
    EXPECT_EQ(f.FilledCount(), filled + 6) << "the saved free game comes back";
    EXPECT_FALSE(f.HandShown());
}

// What the bar shows, as numbers.
int Shown(const eng::TextMesh* text) {
    // std::stoi throws on text that does not start with a number, so a blank label fails the test
    // instead of reading as 0.
    return std::stoi(text->text());
}

// Compares the manager's values with the labels the player sees, on all four boards and after the
// first free drop.
TEST(Tutorial, ANewPlayersScoreAndBestStartFromNothingAndOnlyFreePlayEarnsThem) {
    TutorialFixture f;
    f.OpenBoard();
    const GamePlayUI& bar = *GamePlayUI::instance;
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        // The labels need this time to reach a new value. Reading them earlier could miss points
        // that were wrongly given.
        f.host.RunFor(GamePlayUI::COUNT_SECONDS);
        EXPECT_EQ(f.manager().score, 0);
        EXPECT_EQ(f.manager().bestScore, 0);
        EXPECT_EQ(Shown(bar.txtScore), 0);
        EXPECT_EQ(Shown(bar.txtBest), 0);
        if (k < 3)
            f.DragTo(f.tray().at(0), TARGETS[k].i, TARGETS[k].j);
        else
            f.DragTo(f.PieceWithId(SINGLE), ROW_GAP.i, ROW_GAP.j);
        f.NextBoard();
    }
    ASSERT_EQ(Data::countHelp, 4);
    f.host.RunFor(GamePlayUI::COUNT_SECONDS);
    EXPECT_EQ(Shown(bar.txtScore), 0) << "the first free game starts at 0";
    EXPECT_EQ(Shown(bar.txtBest), 0) << "with no best the player did not make";
    f.DragTo(f.PieceWithId(2), 5, 2);
    f.host.RunFor(GamePlayUI::COUNT_SECONDS + 0.1f);
    EXPECT_EQ(f.manager().score, 3);
    EXPECT_EQ(Shown(bar.txtScore), 3);
    // The best follows from 0 to 3 with the first points, as there is no earlier best to beat.
    EXPECT_EQ(Shown(bar.txtBest), 3);
}

TEST(Tutorial, EachBoardHasAShortLineOfItsOwnThatFitsTheBoardAndGoesWithTheTutorial) {
    TutorialFixture f;
    f.OpenBoard();
    const TutorialHint& hint = *TutorialHint::instance;
    const float column = UIKit::Sprite("board_bg")->width();
    // A set keeps one copy of equal lines, so it reaches 4 only if no two boards share a text.
    std::set<std::string> lines;
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        ASSERT_TRUE(hint.IsShown());
        const std::string line = hint.text->text();
        EXPECT_FALSE(line.empty());
        lines.insert(line);
        // Measured at a large size and scaled: the width in world units at the line's em height.
        constexpr int PX = 100;
        const float width =
            eng::Fonts::Measure(eng::TextKey{line, PX, hint.text->bold}).x * hint.text->fontSize / PX;
        EXPECT_LE(width, column) << line;
        if (k < 3)
            f.DragTo(f.tray().at(0), TARGETS[k].i, TARGETS[k].j);
        else
            f.DragTo(f.PieceWithId(SINGLE), ROW_GAP.i, ROW_GAP.j);
        // After the drop on board 3 no further board is read, so the line may disappear at any
        // time until the next check and is not tested here.
        EXPECT_TRUE(hint.IsShown() || k == 3) << "stays until the next board is read";
        f.NextBoard();
    }
    EXPECT_EQ(lines.size(), 4u) << "one line per board";
    EXPECT_FALSE(hint.IsShown()) << "free play has no line";
}

// Restart skips the pause that would otherwise save, so the drop itself has to write the count of
// 4. Were it only in memory, the next start would show board 0 with its single piece.
TEST(Tutorial, TheLastBoardsDropReachesTheDiskSoAGameKilledRightAfterIsNotTaughtAgain) {
    TutorialFixture f;
    f.PlayToBoard(3);
    f.DragTo(f.PieceWithId(SINGLE), ROW_GAP.i, ROW_GAP.j);
    ASSERT_EQ(Data::countHelp, 4);
    f.Restart();
    EXPECT_EQ(Data::countHelp, 4);
    f.host.RunFor(Manager::FirstStepDelay() + Manager::BLOCKS_IN_TIME + 0.1f);
    EXPECT_FALSE(f.HandShown());
    EXPECT_EQ(f.tray().size(), 3u) << "a normal game, not tutorial board 0";
}

// A new player opens each game type once. Only type 8 shows the hand and the single piece of board
// 0; the others deal three pieces and treat the tutorial as over.
TEST(Tutorial, ANewPlayerGetsItOnThePlain8x8BoardAndANormalGameOnTheOthers) {
    for (auto [type, taught] :
         std::vector<std::pair<int, bool>>{{8, true}, {9, false}, {11, false}, {10, false}}) {
        SCOPED_TRACE(type);
        FlowFixture f(type, 1, 0);
        f.host.RunFor(Manager::FirstStepDelay() + 0.1f);
        EXPECT_EQ(f.manager().guideHand.hand->gameObject()->activeSelf(), taught);
        EXPECT_EQ(f.tray().size(), taught ? 1u : 3u);
        EXPECT_EQ(Data::countHelp, taught ? 0 : 4);
        // The 4 that the other types see must not be stored, or a new player who tries them first
        // would never be taught on type 8.
        EXPECT_FALSE(PlayerPrefs::HasKey(Data::KEY_HELP)) << "the tutorial still waits for the next start";
    }
}

// Board 3 takes a piece other than the single square too, and its first successful drop finishes
// the tutorial even if it completes no line. Placing a rocket at that moment must not hold up the
// count, the next step or the hand.
TEST(Tutorial, ARocketMayAppearOnTheLastBoardAndTheTutorialStillCompletes) {
    TutorialFixture f;
    f.PlayToBoard(3);
    f.manager().items.ratioShowRocket = 100;  // the next drop without a line places a rocket
    const int score = f.manager().score;
    f.DragTo(f.PieceWithId(2), 5, 2);
    ASSERT_FALSE(f.Played("erase"));
    EXPECT_FALSE(PoolsRocket::instance->Rockets().empty());
    EXPECT_EQ(Data::countHelp, 4);
    EXPECT_EQ(PlayerPrefs::GetInt(Data::KEY_HELP, 0), 4);
    EXPECT_EQ(f.manager().score, score);
    f.NextBoard();
    EXPECT_EQ(f.tray().size(), 2u);
    EXPECT_FALSE(f.HandShown());
}

// Status 4 in a board file puts a rocket on that cell. Clearing the row of board 0 sets it off
// during the lesson, and boards 1 and 2 must then still open with their marks and empty themselves
// as usual.
TEST(Tutorial, ARocketOnATutorialBoardFliesWhenItsLineClearsAndTheBoardsGoOn) {
    // Board 0 with a rocket on its row, left of the gap.
    std::string board0 = HelpAssets::Original(0);
    // Must match the shipped file down to its line breaks and indentation. If that layout changes,
    // find() returns npos and the assertion below stops the test before the replacement.
    const std::string plain =
        "\"i\": 5,\n            \"j\": 2,\n            \"idSprite\": 3,\n            \"status\": 1";
    const size_t at = board0.find(plain);
    ASSERT_NE(at, std::string::npos);
    board0.replace(at, plain.size(), "\"i\": 5, \"j\": 2, \"idSprite\": 3, \"status\": 4");
    std::map<int, std::string> files;
    // The untouched boards are read before HelpAssets switches the root, because Original reads
    // whatever root is set.
    for (int k = 1; k < 4; ++k) files[k] = HelpAssets::Original(k);
    files[0] = board0;
    // Declared ahead of the fixture, so it is destroyed after it and the fixture finds the changed
    // boards for its whole life.
    HelpAssets assets(files);
    TutorialFixture f;
    f.OpenBoard();
    ASSERT_EQ(PoolsRocket::instance->Rockets().size(), 1u);
    f.DragTo(f.tray().at(0), TARGETS[0].i, TARGETS[0].j);
    // Long enough for the row to clear and launch the rocket, and still before the next board at 1
    // s.
    f.host.RunFor(0.95f);
    EXPECT_TRUE(f.Played("RocketsFlight")) << "the cleared row launches the rocket";
    f.NextBoard();
    EXPECT_EQ(Data::countHelp, 1);
    for (int k = 1; k < 3; ++k) {
        SCOPED_TRACE(k);
        ASSERT_EQ(f.tray().size(), 1u);
        EXPECT_EQ(f.cells().listUnique.size(), static_cast<size_t>(f.tray()[0]->SquareCount()));
        f.DragTo(f.tray()[0], TARGETS[k].i, TARGETS[k].j);
        f.host.RunFor(0.95f);
        EXPECT_EQ(f.FilledCount(), 0);
        f.NextBoard();
    }
    f.DragTo(f.PieceWithId(SINGLE), ROW_GAP.i, ROW_GAP.j);
    EXPECT_EQ(Data::countHelp, 4);
    EXPECT_EQ(PlayerPrefs::GetInt(Data::KEY_HELP, 0), 4);
}

// A drop on free cells away from the board's target. handStartY is the height at which the hand
// begins its move on that board.
struct WrongDrop {
    int board;
    Cell anchor;  // empty under the piece, so only the target rule refuses it
    float handStartY;
};

class TutorialWrongDropTest : public ::testing::TestWithParam<WrongDrop> {};

// A refused drop has to leave the lesson as it was: same count, same cells, the piece back in its
// slot and the hand shown again.
TEST_P(TutorialWrongDropTest, ADropAwayFromTheTargetIsRefusedAndTheHandComesBack) {
    const WrongDrop c = GetParam();
    TutorialFixture f;
    f.PlayToBoard(c.board);
    TrayPiece piece = f.tray().at(0);
    const int filled = f.FilledCount();
    const eng::Vector3 finger = f.CarryTo(piece, c.anchor.i, c.anchor.j);
    EXPECT_FALSE(f.HandShown());
    f.Touch(eng::TouchPhase::Ended, finger);
    EXPECT_TRUE(f.Played("move_bad"));
    EXPECT_FALSE(f.Played("move"));
    EXPECT_TRUE(f.HandShown());
    EXPECT_EQ(Data::countHelp, c.board);
    EXPECT_EQ(f.FilledCount(), filled);
    // By now the piece has slid back to its slot. The hand is still at its start, since it has not
    // left it even 0.65 s into a pass, as the guiding hand test shows.
    f.host.RunFor(0.3f);
    EXPECT_NEAR(piece->mTranform->position().x, piece->SlotPosition().x, 1e-4f);
    // The hand starts its move again from the tray.
    EXPECT_FLOAT_EQ(f.HandAt().y, c.handStartY);
}

// The heights equal the start positions listed for boards 0 to 2 in the guiding hand cases, so
// both lists have to change together.
INSTANTIATE_TEST_SUITE_P(Boards, TutorialWrongDropTest,
                         ::testing::Values(WrongDrop{0, {7, 0}, -4.49f}, WrongDrop{1, {7, 0}, -4.58f},
                                           WrongDrop{2, {7, 1}, -4.44f}));

// Unlike on boards 0 to 2, a refused drop here leaves the hand hidden. The lesson itself is not
// over: the count stays at 3.
TEST(Tutorial, OnBoardThreeAFailedDropDoesNotBringTheHandBack) {
    TutorialFixture f;
    f.PlayToBoard(3);
    // Row 0 is filled at column 0: the square cannot go there.
    f.DragTo(f.PieceWithId(SINGLE), 0, 0);
    EXPECT_TRUE(f.Played("move_bad"));
    EXPECT_FALSE(f.HandShown());
    EXPECT_EQ(Data::countHelp, 3);
}

// Only a finished tutorial is stored, so leaving on board 2 brings back board 0. The game saved on
// leaving must be ignored, or its cells would lie on top of the five that board 0 brings.
TEST(Tutorial, LeavingDuringABoardStartsTheTutorialAgainFromBoardZero) {
    TutorialFixture f;
    f.PlayToBoard(2);
    f.Relaunch();
    EXPECT_EQ(Data::countHelp, 0);
    f.OpenBoard();
    EXPECT_EQ(f.manager().score, FILE_SCORES[0]);
    EXPECT_EQ(f.manager().bestScore, FILE_SCORES[0]);
    ASSERT_EQ(f.tray().size(), 1u);
    EXPECT_EQ(f.tray()[0]->id, 2);
    EXPECT_EQ(f.FilledCount(), 5) << "board 0 alone: the game saved on leaving is not read";
    EXPECT_TRUE(f.HandShown());
}

// The path of the hand for one value of Data::countHelp, in world positions.
struct HandCase {
    int board;
    eng::Vector3 start, end;
};

class GuidingHandTest : public ::testing::TestWithParam<HandCase> {};

// Uses a normal game and sets the count by hand, so the animation runs alone with no tutorial
// board behind it.
TEST_P(GuidingHandTest, TheHandPressesMovesToItsEndLiftsAndLoopsFromTheStart) {
    const HandCase c = GetParam();
    GamePlayFixture f(8);
    f.OpenTray();
    eng::Transform* hand = f.manager().guideHand.hand;
    ASSERT_NE(hand, nullptr);
    EXPECT_FALSE(hand->gameObject()->activeSelf());
    // Has to come before SetGuilHand, which takes the hand's path from the count and shows nothing
    // once the tutorial is over.
    Data::countHelp = c.board;
    f.manager().SetGuilHand(true);
    EXPECT_TRUE(hand->gameObject()->activeSelf());
    EXPECT_EQ(hand->position(), c.start);
    // Stages of one 3.3 s pass, sampled where each one rests: pressed at the start, pressed
    // at the end, lifted at the end, and back at the start in the next pass.
    struct Sample {
        float t;
        bool atEnd;
        float scale;
    };
    float now = 0;
    // Times count from the start of the animation. The last three lie in the second pass: 3.4 is
    // 0.1 s into it, while 3.95 and 5.3 repeat the stages at 0.65 and 2.0 (3.3 + 0.65 and 3.3 +
    // 2.0).
    for (Sample s : {Sample{0.65f, false, 1.0f}, Sample{2.0f, true, 1.0f}, Sample{3.0f, true, 1.2f},
                     Sample{3.4f, false, 1.2f}, Sample{3.95f, false, 1.0f}, Sample{5.3f, true, 1.0f}}) {
        // Runs only the time since the last sample, for example 2.0 - 0.65 = 1.35 s for the second
        // one.
        f.host.RunFor(s.t - now);
        now = s.t;
        SCOPED_TRACE(s.t);
        const eng::Vector3 want = s.atEnd ? c.end : c.start;
        EXPECT_NEAR((hand->position() - want).Length(), 0, 1e-3f);
        EXPECT_NEAR(hand->localScale().x, s.scale, 1e-3f);
        EXPECT_NEAR(hand->localScale().y, s.scale, 1e-3f);
    }
    f.manager().SetGuilHand(false);
    EXPECT_FALSE(hand->gameObject()->activeSelf());
    const eng::Vector3 stopped = hand->position();
    f.host.RunFor(1.0f);
    // Completing the animation would move the hand to an end position, and one left running would
    // carry it on; either shows as a changed position.
    EXPECT_EQ(hand->position(), stopped) << "stopped, not completed";
}

// Boards 2 and 3 share one path.
INSTANTIATE_TEST_SUITE_P(Boards, GuidingHandTest,
                         ::testing::Values(HandCase{0, {0, -4.49f, -3.3f}, {0, 0.61f, -3.3f}},
                                           HandCase{1, {0, -4.58f, -3}, {0.38f, 0.18f, -3}},
                                           HandCase{2, {0, -4.44f, -3}, {0, 0.18f, -3}},
                                           HandCase{3, {0, -4.44f, -3}, {0, 0.18f, -3}}));

TEST(GuidingHand, StaysHiddenOnceTheTutorialIsOver) {
    GamePlayFixture f(8);
    f.OpenTray();
    f.manager().SetGuilHand(true);
    EXPECT_FALSE(f.manager().guideHand.hand->gameObject()->activeSelf());
}

struct BrokenCase {
    const char* name;
    std::map<int, std::string> replaced;  // board → file text; boards not named are absent
    int openedAt;                         // the board read at the opening (4: none)
    int afterFirstDrop;                   // countHelp once the first board's drop is played
    const char* logged;                   // a board the log names as skipped
};

// Each case opens the tutorial on a changed set of files and plays one drop. A board that cannot
// be used is passed over as if it had been played, so the count goes straight to the next usable
// board, or to 4 when none is left.
TEST(Tutorial, AMissingOrDamagedBoardIsLoggedAndCountsAsDone) {
    std::map<int, std::string> good;
    for (int k = 0; k < 4; ++k) good[k] = HelpAssets::Original(k);
    // Starts from the four shipped boards, replaces the texts in changes and then removes the
    // boards in absent.
    auto with = [&good](std::map<int, std::string> changes, std::initializer_list<int> absent) {
        std::map<int, std::string> out = good;
        for (auto& [k, text] : changes) out[k] = text;
        for (int k : absent) out.erase(k);
        return out;
    };
    const std::string offBoard = R"({"score": 5, "cells": [{"i": 8, "j": 0, "idSprite": 0, "status": 1}],
                                     "blocks": [{"id": 0, "idPosInBot": 1, "idTypeJewel": 0}]})";
    // Valid JSON, but a lesson without a piece could not be finished, so such a board has to be
    // skipped like a damaged one.
    const std::string noPiece = R"({"score": 5, "cells": [], "blocks": []})";
    // With board 1 missing, board 0 opens, its drop raises the count to 1, and skipping raises it
    // to 2. With no pieces on boards 1 to 3 the same drop leads from 0 to 4.
    const std::vector<BrokenCase> cases = {
        {"board 0 is not JSON", with({{0, "{ not json"}}, {}), 1, 2, "Help/help_start_0"},
        {"board 1 lies off the board", with({{1, offBoard}}, {}), 0, 2, "Help/help_start_1"},
        {"board 1 is missing", with({}, {1}), 0, 2, "Help/help_start_1"},
        {"every board is missing", {}, 4, 4, "Help/help_start_3"},
        {"boards 1 to 3 have no piece", with({{1, noPiece}, {2, noPiece}, {3, noPiece}}, {}), 0, 4,
         "Help/help_start_3"},
    };
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The assets and the log come before the fixture, so both are in place when it opens and
        // are destroyed after it. The shipped texts were read ahead of the loop, under the real
        // root.
        HelpAssets assets(c.replaced);
        LogCapture log;
        TutorialFixture f;
        f.OpenBoard();
        EXPECT_EQ(Data::countHelp, c.openedAt);
        if (c.openedAt == 4) {
            // Straight into a normal game: three drawn pieces, no hand, the count stored.
            EXPECT_EQ(f.tray().size(), 3u);
            EXPECT_FALSE(f.HandShown());
            EXPECT_EQ(PlayerPrefs::GetInt(Data::KEY_HELP, 0), 4);
            EXPECT_TRUE(log.Mentions(c.logged));
            continue;
        }
        ASSERT_EQ(f.tray().size(), 1u);
        // The case with openedAt 4 has already gone on to the next one, so the index stays within
        // TARGETS.
        f.DragTo(f.tray()[0], TARGETS[c.openedAt].i, TARGETS[c.openedAt].j);
        f.NextBoard();
        EXPECT_EQ(Data::countHelp, c.afterFirstDrop);
        EXPECT_FALSE(f.tray().empty()) << "never stuck without a piece";
        EXPECT_EQ(f.HandShown(), c.afterFirstDrop < 4);
        // The count is stored only when skipping reaches the end, not when it stops at another
        // board.
        EXPECT_EQ(PlayerPrefs::HasKey(Data::KEY_HELP), c.afterFirstDrop == 4);
        EXPECT_TRUE(log.Mentions(c.logged)) << "the skipped board is named in the log";
    }
}

// Reads the written file back through GameData and compares it with the live board and tray, then
// checks that a name leading out of the data folder is refused.
TEST(Tutorial, KeyTWritesTheBoardAndTrayAsATutorialFileInTheDataFolder) {
    FlowFixture f;
    f.OpenTray();
    f.Fill(2, 3, 4);
    f.Fill(0, 7, 1);
    f.SetTray({0, 28, 5});
    f.manager().isSaveMe = true;
    // Developer keys act while the mouse button is held down.
    f.host.QueueTouchWorld(eng::TouchPhase::Began, {0, 5.0f, 0});
    f.host.QueueKey(eng::KeyCode::T);
    f.host.Frame(GamePlayFixture::FRAME);
    std::string text;
    ASSERT_TRUE(eng::ReadFile(eng::Application::PersistentDataPath() + "/help_start_3.json", text));
    GameData d, expected;
    std::string error;
    ASSERT_TRUE(GameData::FromJson(text, d, error)) << error;
    EXPECT_EQ(d.cells, f.cells().GetCellsData());
    EXPECT_EQ(d.blocks, (std::vector<GameData::BlockData>{{0, 0, 2}, {28, 1, 2}, {5, 2, 2}}));
    EXPECT_EQ(d.score, f.manager().score);
    // isSaveMe was set to true in the game above, and the file must still say false: a board file
    // does not carry that state of the running game.
    EXPECT_FALSE(d.isSaveMe);
    EXPECT_EQ(d.countTimeLeft, 0);
    // Writing the parsed data again must give the same text, so the file holds nothing that
    // GameData does not read, and its layout is that of ToJson.
    EXPECT_EQ(text, d.ToJson()) << "the same pretty-printed form as the shipped boards";

    LogCapture log;
    f.manager().SaveFile("../outside");
    EXPECT_TRUE(log.Mentions("not a plain file name"));
    // Looks at the place the name would lead to, one level above the data folder, since a logged
    // refusal alone would not show that nothing was written.
    EXPECT_FALSE(fs::exists(eng::Application::PersistentDataPath() + "/../outside.json"));
}

}  // namespace
