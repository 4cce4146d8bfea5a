// The whole drop as a player's release of a piece sets it off, recorded step by step: the
// sounds in the order they start, the points, the board, the items, the tray, the stored game
// and the ending. The record is what the drop leaves in the frame of the release; a case may
// add what follows within a second.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "game/game/FlowFixture.h"
#include "items/PoolAddTime.h"
#include "items/PoolsBomb.h"
#include "items/PoolsRocket.h"
#include "screens/SaveMe.h"

namespace {

constexpr int PLAIN_BOARD = 8;
constexpr int TIMED_BOARD = 9;
constexpr int BOMB_BOARD = 11;
constexpr int SINGLE = FlowFixture::SINGLE;
constexpr int BAR4 = FlowFixture::BAR4;
constexpr int BAR3 = FlowFixture::BAR3;

// A seed whose second chance draw (1 to 999 taken by remainder 100) is at most `r`: the drop
// draws the rocket's chance first, then the add-time jewel's.
uint64_t SeedWithSecondChanceAtMost(int r) {
    for (uint64_t seed = 1;; ++seed) {
        eng::Random::InitState(seed);
        eng::Random::Range(1, 1000);
        if (eng::Random::Range(1, 1000) % 100 <= r) return seed;
    }
}

std::string Join(const std::vector<std::string>& parts) {
    std::string out;
    for (const std::string& p : parts) out += (out.empty() ? "" : " ") + p;
    return out;
}

// "none", or the stored record in short: score, cells by status, pieces, bomb step, the
// counts its items carry.
std::string StoredRecord() {
    if (!FlowFixture::HasStoredGame()) return "stored none";
    const nlohmann::json d = nlohmann::json::parse(FlowFixture::StoredGame());
    std::map<int, int> byStatus;
    std::string counts;
    for (const auto& c : d["cells"]) {
        ++byStatus[c["status"].get<int>()];
        if (c["count"].get<int>() != 0) counts += " bomb " + std::to_string(c["count"].get<int>());
        if (c["addTime"].get<int>() != 0) counts += " time " + std::to_string(c["addTime"].get<int>());
    }
    std::string cells;
    // Appended piece by piece: GCC 12 warns falsely on " " + std::string at -O3.
    for (auto [status, n] : byStatus) {
        cells += ' ';
        cells += std::to_string(n);
        cells += 'x';
        cells += std::to_string(status);
    }
    return "stored score " + std::to_string(d["score"].get<int>()) + " cells" +
           (cells.empty() ? " 0" : cells) + counts + " pieces " + std::to_string(d["blocks"].size()) +
           " step " + std::to_string(d["countStep"].get<int>());
}

std::string Ending() {
    if (Data::idPopup == DialogId::CONTINUE_OFFER) return "ending offer";
    if (Data::isGameOver) return "ending over";
    if (Data::isPauseGame) return "ending paused";
    return "ending none";
}

struct DropCase {
    const char* name;
    int gameType;
    // Board, tray and counters before the drop; returns the tray piece to drop.
    std::function<TrayPiece(FlowFixture&)> setUp;
    int i, j;  // where its anchor goes
    std::vector<std::string> record;
    // Sounds of the next second, when the drop set something off that takes that long.
    std::vector<std::string> later = {};
    bool withVideo = false;
};

// Row 0 and column 0 full but their crossing.
void CrossWithoutItsCorner(FlowFixture& f) {
    for (int k = 1; k < Data::MATRIX_N; ++k) {
        f.Fill(0, k);
        f.Fill(k, 0);
    }
}

// Half of row 0: cells for the items to land on, no line.
void HalfARow(FlowFixture& f) {
    for (int k = 0; k < Data::MATRIX_N / 2; ++k) f.Fill(0, k);
}

const DropCase CASES[] = {
    {"APlainDropScoresItsSquaresAndIsSaved",
     PLAIN_BOARD,
     [](FlowFixture& f) {
         return f.SetTray({SINGLE, BAR4, BAR3})[0];
     },
     3,
     3,
     {"sounds move", "score +1", "filled 1", "tray 2", "items 0 0 0",
      "stored score 1 cells 1x1 pieces 2 step 0", "ending none"}},
    {"ADropThatCompletesARowAndAColumnScores216MoreAndClearsThem",
     PLAIN_BOARD,
     [](FlowFixture& f) {
         CrossWithoutItsCorner(f);
         return f.SetTray({SINGLE, BAR4, BAR3})[0];
     },
     0,
     0,
     {"sounds move erase sound_good sound_good erase", "score +217", "filled 0", "tray 2", "items 0 0 0",
      "stored score 217 cells 0 pieces 2 step 0", "ending none"}},
    {"TheLastPieceOfTheTrayBringsThreeNewOnesBeforeTheSave",
     PLAIN_BOARD,
     [](FlowFixture& f) { return f.SetTray({SINGLE})[0]; },
     3,
     3,
     {"sounds move", "score +1", "filled 1", "tray 3", "items 0 0 0",
      "stored score 1 cells 1x1 pieces 3 step 0", "ending none"}},
    {"TheSixthStepPlacesABombThatTheSameDropCountsDownBeforeTheSave",
     BOMB_BOARD,
     [](FlowFixture& f) {
         HalfARow(f);
         f.manager().items.countStep = 5;
         return f.SetTray({SINGLE, BAR4, BAR3})[0];
     },
     3,
     3,
     {"sounds move boomActive", "score +1", "filled 5", "tray 2", "items 1 0 0",
      "stored score 1 cells 4x1 1x3 bomb 9 pieces 2 step 0", "ending none"}},
    {"ABombRunningOutEndsTheGameASecondLater",
     BOMB_BOARD,
     [](FlowFixture& f) {
         HalfARow(f);
         f.cells().SetActiveCell(true, 1, CellStatus::BOMB, 5, 5);
         f.cells().CreateBomb(5, 5, 1);
         f.manager().SetScore(20);
         return f.SetTray({SINGLE, BAR4, BAR3})[0];
     },
     3,
     3,
     {"sounds move boomBreak", "score +1", "filled 6", "tray 2", "items 0 0 0", "stored none",
      "ending paused"},
     {"over", "Up"}},
    {"RocketsComeOnlyOnADropWithoutALine",
     PLAIN_BOARD,
     [](FlowFixture& f) {
         HalfARow(f);
         f.manager().items.ratioShowRocket = 1000;
         return f.SetTray({SINGLE, BAR4, BAR3})[0];
     },
     3,
     3,
     {"sounds move", "score +1", "filled 5", "tray 2", "items 0 3 0",
      "stored score 1 cells 2x1 3x4 pieces 2 step 0", "ending none"}},
    {"AnAddTimeJewelComesWithTheDrawAndIsStoredWithItsSeconds",
     TIMED_BOARD,
     [](FlowFixture& f) {
         HalfARow(f);
         return f.SetTray({SINGLE, BAR4, BAR3})[0];
     },
     3,
     3,
     {"sounds move", "score +1", "filled 5", "tray 2", "items 0 0 1",
      "stored score 1 cells 4x1 1x5 time 9 pieces 2 step 0", "ending none"}},
    {"TheLastMoveEndsTheGameAtOnceWithoutAVideo",
     PLAIN_BOARD,
     [](FlowFixture& f) {
         f.BoardWithOneMoveLeft(50);
         return f.tray()[0];
     },
     0,
     0,
     {"sounds move over", "score +1", "filled 61", "tray 2", "items 0 0 0", "stored none", "ending over"}},
    {"TheLastMoveWithAVideoLoadedOffersTheContinue",
     PLAIN_BOARD,
     [](FlowFixture& f) {
         f.WaitForVideo();
         f.BoardWithOneMoveLeft(50);
         return f.tray()[0];
     },
     0,
     0,
     {"sounds move saveme", "score +1", "filled 61", "tray 2", "items 0 0 0", "stored none", "ending offer"},
     {},
     true},
};

void PrintTo(const DropCase& c, std::ostream* out) {
    *out << c.name;
}

class DropOrder : public ::testing::TestWithParam<DropCase> {
protected:
    // The scene of the case with the piece to drop; the one-time tips of the bomb and timed
    // boards count as seen (they would pause play).
    void SetUp() override {
        const DropCase& c = GetParam();
        if (!c.withVideo) noAds.emplace("ads_enabled", "false", "true");
        f.emplace(c.gameType);
        Data::isTipBoomb = Data::isTipTime = true;
        f->OpenTray();
        piece = c.setUp(*f);
    }
    // Just before the drop: the draws of the timed board are set, the sounds forgotten.
    void BeforeTheDrop() {
        if (GetParam().gameType == TIMED_BOARD) eng::Random::InitState(SeedWithSecondChanceAtMost(19));
        before = f->manager().score;
        eng::AudioDevice::ClearPlayed();
    }
    std::vector<std::string> Record() const {
        return {
            "sounds " + Join(FlowFixture::Sounds()),
            "score +" + std::to_string(f->manager().score - before),
            "filled " + std::to_string(f->FilledCount()),
            "tray " + std::to_string(f->tray().size()),
            "items " + std::to_string(PoolsBomb::instance->Bombs().size()) + " " +
                std::to_string(PoolsRocket::instance->Rockets().size()) + " " +
                std::to_string(PoolAddTime::instance->Jewels().size()),
            StoredRecord(),
            Ending(),
        };
    }
    void ExpectTheSecondAfter() {
        if (GetParam().later.empty()) return;
        eng::AudioDevice::ClearPlayed();
        f->host.RunFor(3.6f);
        EXPECT_EQ(FlowFixture::Sounds(), GetParam().later);
    }

    std::optional<SettingScope> noAds;
    std::optional<FlowFixture> f;
    TrayPiece piece;
    int before = 0;
};

TEST_P(DropOrder, AReleaseOfTheFingerRecordsEachStepOfTheDropInItsOrder) {
    const eng::Vector3 finger = f->CarryTo(piece, GetParam().i, GetParam().j);
    BeforeTheDrop();
    f->Touch(eng::TouchPhase::Ended, finger);
    EXPECT_EQ(Record(), GetParam().record);
    ExpectTheSecondAfter();
}

// Keys and replays drop a tray slot on a cell without carrying the piece there.
TEST_P(DropOrder, TheControllersDropOfTheSlotOnTheCellIsTheSameDrop) {
    const int slot = piece->idPosInBot;
    BeforeTheDrop();
    EXPECT_TRUE(f->manager().DropPiece(slot, GetParam().i, GetParam().j));
    EXPECT_TRUE(piece.dropped());
    EXPECT_EQ(Record(), GetParam().record);
    ExpectTheSecondAfter();
}

INSTANTIATE_TEST_SUITE_P(Drops, DropOrder, ::testing::ValuesIn(CASES),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

struct RefusedCase {
    const char* name;
    int slot, i, j;
    std::function<void(FlowFixture&)> before = {};
};

// Tray: the single square in slot 0 and #### in slot 1; cell (3, 3) is filled.
const RefusedCase REFUSED[] = {
    {"NoPieceInTheSlot", 2, 5, 5},
    {"ASlotOffTheTray", -1, 5, 5},
    {"AFilledCell", 0, 3, 3},
    {"ACellOffTheBoard", 0, 5, 8},
    {"APieceReachingOverTheEdge", 1, 5, 6},
    {"PlayPaused", 0, 5, 5, [](FlowFixture&) { Data::isPauseGame = true; }},
};

class RefusedDrop : public ::testing::TestWithParam<RefusedCase> {};

void PrintTo(const RefusedCase& c, std::ostream* out) {
    *out << c.name;
}

TEST_P(RefusedDrop, ChangesNothingAndAnswersFalse) {
    const RefusedCase& c = GetParam();
    SettingScope noAds("ads_enabled", "false", "true");
    FlowFixture f;
    f.OpenTray();
    f.Fill(3, 3);
    const std::vector<TrayPiece> tray = f.SetTray({SINGLE, BAR4});
    if (c.before) c.before(f);
    eng::AudioDevice::ClearPlayed();
    EXPECT_FALSE(f.manager().DropPiece(c.slot, c.i, c.j));
    f.host.Frame(FlowFixture::FRAME);
    EXPECT_EQ(f.FilledCount(), 1);
    EXPECT_EQ(f.tray(), tray);
    EXPECT_EQ(f.manager().score, 0);
    EXPECT_TRUE(FlowFixture::Sounds().empty());
}

INSTANTIATE_TEST_SUITE_P(Drops, RefusedDrop, ::testing::ValuesIn(REFUSED),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
