/*
 * Checks the saved game record in two stages: its JSON text, written by ToJson and read by
 * FromJson, and the rules of Validate. FromJson refuses text whose shape or value types are wrong,
 * while Validate refuses a well-formed record that the board, the tray or the game could not use.
 * The two are called separately, so a record that reads without error may still be invalid. Both
 * report through a bool and an error string. No scene is needed here, and the JSON library serves
 * as the reference for the exact text.
 */
#include <gtest/gtest.h>

#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/GameData.h"

namespace {

// Gives the scalar members values other than their defaults, so a member lost on the way shows up.
// 87.5 has an exact binary form and survives the text unchanged. Cells list i, j, idSprite,
// status, count, addTime; blocks list id, idPosInBot, idTypeJewel.
GameData Sample() {
    GameData d;
    d.score = 1234;
    d.countStep = 3;
    d.countTimeLeft = 87.5f;
    d.isSaveMe = true;
    d.cells = {{0, 1, 2, 1, 0, 0}, {7, 7, 5, 3, 4, 0}};
    d.blocks = {{3, 0, 1}, {28, 2, 4}};
    return d;
}

TEST(GameDataTest, WritesMembersInTheirOrderAndReadsBack) {
    std::string text = Sample().ToJson();
    const char* order[] = {"\"score\"",    "\"countStep\"", "\"countTimeLeft\"",
                           "\"isSaveMe\"", "\"cells\"",     "\"blocks\""};
    // The text begins with a brace, so even the first key is found beyond 0 and the strict
    // comparison holds for it too.
    size_t last = 0;
    for (const char* key : order) {
        // The quotes are part of the search, so a key cannot match inside a longer name.
        size_t at = text.find(key);
        ASSERT_NE(at, std::string::npos) << key;
        EXPECT_GT(at, last) << key;
        last = at;
    }
    EXPECT_NE(text.find("\n    \"score\""), std::string::npos) << "pretty-printed";
    EXPECT_LT(text.find("\"i\""), text.find("\"idSprite\""));
    GameData back;
    std::string error;
    ASSERT_TRUE(GameData::FromJson(text, back, error)) << error;
    EXPECT_EQ(back.score, 1234);
    EXPECT_EQ(back.countStep, 3);
    EXPECT_FLOAT_EQ(back.countTimeLeft, 87.5f);
    EXPECT_TRUE(back.isSaveMe);
    EXPECT_EQ(back.cells, Sample().cells);
    EXPECT_EQ(back.blocks, Sample().blocks);
}

// Saved games already on disk are the JSON library's pretty-printed text (four spaces); the
// writer keeps to it byte for byte, lists empty or not, the clock's float as the library writes it.
TEST(GameDataTest, TextIsTheJsonLibrarysPrettyPrintOfTheRecord) {
    GameData timed = Sample();
    // The library keeps floats as doubles, so its text has the digits of the widened value and not
    // the short 59.983334. A writer that printed the float directly would differ here, while 87.5
    // would hide it.
    timed.countTimeLeft = 59.983334f;
    timed.blocks.resize(1);
    timed.cells.push_back({9, 0, 0, 5, -1, 17});
    // The three records cover filled lists, empty lists, and a mix with a single block and a
    // negative count.
    for (const GameData& d : {Sample(), GameData{}, timed}) {
        // The ordered variant keeps the members as inserted, where the plain json type would sort
        // them by name. The explicit arrays make an empty list print as [] and not as null.
        nlohmann::ordered_json doc = {{"score", d.score},
                                      {"countStep", d.countStep},
                                      {"countTimeLeft", d.countTimeLeft},
                                      {"isSaveMe", d.isSaveMe},
                                      {"cells", nlohmann::ordered_json::array()},
                                      {"blocks", nlohmann::ordered_json::array()}};
        for (const GameData::CellData& c : d.cells)
            doc["cells"].push_back({{"i", c.i},
                                    {"j", c.j},
                                    {"idSprite", c.idSprite},
                                    {"status", c.status},
                                    {"count", c.count},
                                    {"addTime", c.addTime}});
        for (const GameData::BlockData& b : d.blocks)
            doc["blocks"].push_back(
                {{"id", b.id}, {"idPosInBot", b.idPosInBot}, {"idTypeJewel", b.idTypeJewel}});
        EXPECT_EQ(d.ToJson(), doc.dump(4));
    }
}

TEST(GameDataTest, ReaderIgnoresOrderAndWhitespaceAndDefaultsMissingMembers) {
    GameData d;
    std::string error;
    // The block comes before the score, its own members are swapped, and idPosInBot is left out,
    // so it has to be read as 0.
    ASSERT_TRUE(GameData::FromJson(R"({"blocks":[{"idTypeJewel":2,"id":5}],"score":9})", d, error)) << error;
    EXPECT_EQ(d.score, 9);
    EXPECT_EQ(d.countStep, 0);
    EXPECT_FALSE(d.isSaveMe);
    EXPECT_TRUE(d.cells.empty());
    ASSERT_EQ(d.blocks.size(), 1u);
    EXPECT_EQ(d.blocks[0], GameData::BlockData(5, 0, 2));
}

TEST(GameDataTest, TextOfAnotherShapeIsRefused) {
    // Covers text that is no complete JSON, a top level that is no object, and members of the
    // wrong type. A fraction, a number in place of a bool and a number too large for an int are
    // refused, not converted.
    const char* bad[] = {"",
                         "[]",
                         "{",
                         "42",
                         R"({"score":"ten"})",
                         R"({"score":1.5})",
                         R"({"cells":{}})",
                         R"({"cells":[3]})",
                         R"({"blocks":[{"id":"x"}]})",
                         R"({"isSaveMe":1})",
                         R"({"score":1e40})"};
    for (const char* text : bad) {
        GameData d;
        std::string error;
        EXPECT_FALSE(GameData::FromJson(text, d, error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

TEST(GameDataTest, RecordsThatWouldBreakTheBoardAreInvalid) {
    struct Case {
        const char* what;
        GameData::CellData cell;
        GameData::BlockData block;
        bool valid;
    };
    // Each refused record breaks a single rule, so the failure points to that rule. The first one
    // sits on the upper limits: row and column 7, jewel 5, status 5, piece 30 and slot 2.
    const Case cases[] = {
        {"inside", {7, 7, 5, 5, 0, 0}, {30, 2, 5}, true},
        {"row off the board", {8, 0, 0, 1, 0, 0}, {0, 0, 0}, false},
        {"negative column", {0, -1, 0, 1, 0, 0}, {0, 0, 0}, false},
        {"column just beyond the board", {0, 8, 0, 1, 0, 0}, {0, 0, 0}, false},
        {"negative row", {-1, 0, 0, 1, 0, 0}, {0, 0, 0}, false},
        {"empty status", {0, 0, 0, 0, 0, 0}, {0, 0, 0}, false},
        {"unknown status", {0, 0, 0, 6, 0, 0}, {0, 0, 0}, false},
        {"jewel without sprite", {0, 0, 6, 1, 0, 0}, {0, 0, 0}, false},
        {"piece outside the catalogue", {0, 0, 0, 1, 0, 0}, {31, 0, 0}, false},
        {"slot outside the tray", {0, 0, 0, 1, 0, 0}, {0, 3, 0}, false},
    };
    for (const Case& c : cases) {
        GameData d;
        d.cells = {c.cell};
        d.blocks = {c.block};
        // The limits are a board of 8 by 8, 31 pieces and 6 jewels. They are exclusive: index 7
        // fits the board and 8 does not.
        std::string error;
        EXPECT_EQ(d.Validate(8, 31, 6, error), c.valid) << c.what;
    }
}

TEST(GameDataTest, APieceOutsideTheThreeTraySlotsIsRefusedForThatReason) {
    struct Case {
        int slot;
        const char* error;  // "" when valid
    };
    // The last case leaves the number out of the expected text, as the largest int is only checked
    // for the same reason.
    const Case cases[] = {
        {0, ""},
        {2, ""},
        {3, "tray slot 3 does not exist"},
        {-1, "tray slot -1 does not exist"},
        {64, "tray slot 64 does not exist"},
        {std::numeric_limits<int>::max(), "does not exist"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        GameData d;
        d.score = 10;
        // The other slots are taken, so a slot counted as one of them would show as a repeat.
        d.blocks = {{1, 0, 1}, {2, 1, 1}, {3, 2, 1}};
        // Frees the slot under test. For slot 0 the pieces in 1 and 2 remain and the new one fills
        // the gap; for slot 3 nothing is removed and all three slots stay taken.
        std::erase_if(d.blocks, [&](const GameData::BlockData& b) { return b.idPosInBot == c.slot; });
        d.blocks.push_back({0, c.slot, 0});
        std::string error;
        EXPECT_EQ(d.Validate(8, 31, 6, error), std::string(c.error).empty());
        if (*c.error) {
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
        } else {
            EXPECT_EQ(error, "");
        }
    }
}

TEST(GameDataTest, RecordsThatWouldBreakTheGameAreInvalid) {
    struct Case {
        const char* what;
        int score;
        std::vector<GameData::CellData> cells;
        std::vector<GameData::BlockData> blocks;
        bool valid;
    };
    // An empty tray is accepted only with points, as 40 may have ended the game while 0 cannot.
    // Slots may have gaps, as in the first record with 0 and 2, but no slot or cell may appear
    // twice, even when the second entry has another sprite.
    const Case cases[] = {
        {"a game to go on with", 40, {{0, 0, 1, 1, 0, 0}, {0, 1, 1, 1, 0, 0}}, {{0, 0, 1}, {1, 2, 1}}, true},
        {"negative score", -1, {}, {{0, 0, 1}}, false},
        {"no pieces and no points to end the game", 0, {}, {}, false},
        {"no pieces, ended by its points", 40, {}, {}, true},
        {"two pieces in one slot", 40, {}, {{0, 1, 1}, {1, 1, 1}}, false},
        {"one cell listed twice", 40, {{3, 3, 1, 1, 0, 0}, {3, 3, 2, 1, 0, 0}}, {{0, 0, 1}}, false},
    };
    for (const Case& c : cases) {
        GameData d;
        d.score = c.score;
        d.cells = c.cells;
        d.blocks = c.blocks;
        std::string error;
        EXPECT_EQ(d.Validate(8, 31, 6, error), c.valid) << c.what << ": " << error;
        // Ties the message to the verdict: a refusal must give a reason, and a valid record must
        // leave the string empty.
        EXPECT_EQ(error.empty(), c.valid) << c.what;
    }
}

}  // namespace
