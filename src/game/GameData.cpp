/*
 * Turns a saved game into JSON text and back, and checks that a parsed record fits the board, the
 * catalogue and the tray. Writing builds the string by hand through AppendMember and ObjectList,
 * while reading goes through the JSON library, with ReadInt and ReadList refusing wrong types.
 * FromJson looks at shape and types alone, so Validate has to pass before cell coordinates are
 * used as positions. Both stop at the first problem and leave its reason in `error`.
 */
#include "game/GameData.h"

#include <array>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <utility>

#include "config/CellStatus.h"
#include "engine/platform/JsonText.h"

using nlohmann::json;
using nlohmann::ordered_json;

namespace {

// A missing key counts as success and leaves `out` as it was, which is how the defaults of a
// record survive.
bool ReadInt(const json& obj, const char* key, int& out, std::string& error) {
    if (!obj.contains(key)) return true;
    const json& v = obj[key];
    if (!v.is_number()) {
        error = std::string("\"") + key + "\" is not a number";
        return false;
    }
    // Going through double lets 3.0 pass as 3, while 3.5 and 3000000000 are refused. The range has
    // to be tested before the cast to int, which is undefined for a value that does not fit.
    double d = v.get<double>();
    if (!std::isfinite(d) || d != std::floor(d) || d < std::numeric_limits<int>::min() ||
        d > std::numeric_limits<int>::max()) {
        error = std::string("\"") + key + "\" is not a whole number";
        return false;
    }
    out = static_cast<int>(d);
    return true;
}

// On success `out` is never null: it points into `obj`, or at a shared empty array when the key is
// missing. The pointer into `obj` is good only as long as that document lives and is not changed.
bool ReadList(const json& obj, const char* key, const json*& out, std::string& error) {
    static const json empty = json::array();
    out = &empty;
    if (!obj.contains(key)) return true;
    if (!obj[key].is_array()) {
        error = std::string("\"") + key + "\" is not a list";
        return false;
    }
    out = &obj[key];
    return true;
}

// The saved game is written as the JSON library pretty-prints it (four spaces), but directly:
// a save follows every drop, and building the library's document took most of a replay check.
constexpr int INDENT = 4;
using IntMember = std::pair<const char*, int>;

void Indent(std::string& out, int depth) {
    out.append(static_cast<size_t>(depth * INDENT), ' ');
}

// `value` goes in as it stands, so it has to be valid JSON already, and `key` is not escaped.
// `last` leaves out the comma, which JSON does not allow after the final member.
void AppendMember(std::string& out, int depth, const char* key, const std::string& value, bool last = false) {
    Indent(out, depth);
    out += '"';
    out += key;
    out += "\": ";
    out += value;
    out += last ? "\n" : ",\n";
}

// A list of objects whose members are whole numbers, as the value of a member at `depth`.
template <class T, class Members>
std::string ObjectList(const std::vector<T>& list, int depth, Members members) {
    // The library prints an empty list as [] on one line, so the bracket and line breaks below
    // must not be written for it.
    if (list.empty()) return "[]";
    std::string out = "[\n";
    for (size_t k = 0; k < list.size(); ++k) {
        Indent(out, depth + 1);
        out += "{\n";
        // The order of the pairs is the order in the text. For a list at depth 1 the braces stand
        // at 8 spaces, the members at 12 and the closing bracket at 4.
        const auto fields = members(list[k]);
        for (size_t m = 0; m < fields.size(); ++m)
            AppendMember(out, depth + 2, fields[m].first, std::to_string(fields[m].second),
                         m + 1 == fields.size());
        Indent(out, depth + 1);
        out += k + 1 == list.size() ? "}\n" : "},\n";
    }
    Indent(out, depth);
    return out + "]";
}

}  // namespace

std::string GameData::ToJson() const {
    std::string out = "{\n";
    AppendMember(out, 1, "score", std::to_string(score));
    AppendMember(out, 1, "countStep", std::to_string(countStep));
    // The library writes enough digits to read the same float back, where std::to_string would
    // stop at six decimals.
    AppendMember(out, 1, "countTimeLeft", ordered_json(countTimeLeft).dump());
    AppendMember(out, 1, "isSaveMe", isSaveMe ? "true" : "false");
    AppendMember(out, 1, "cells", ObjectList(cells, 1, [](const CellData& c) {
                     return std::array<IntMember, 6>{{{"i", c.i},
                                                      {"j", c.j},
                                                      {"idSprite", c.idSprite},
                                                      {"status", c.status},
                                                      {"count", c.count},
                                                      {"addTime", c.addTime}}};
                 }));
    AppendMember(
        out, 1, "blocks",
        ObjectList(blocks, 1,
                   [](const BlockData& b) {
                       return std::array<IntMember, 3>{
                           {{"id", b.id}, {"idPosInBot", b.idPosInBot}, {"idTypeJewel", b.idTypeJewel}}};
                   }),
        true);
    return out + "}";
}

// Everything is read into a local record that is moved to `out` at the very end, so a failure
// halfway through leaves the caller's record untouched.
bool GameData::FromJson(const std::string& text, GameData& out, std::string& error) {
    json doc = eng::ParseJsonLimited(text);
    if (!doc.is_object()) {
        error = "not a JSON object";
        return false;
    }
    GameData d;
    if (!ReadInt(doc, "score", d.score, error) || !ReadInt(doc, "countStep", d.countStep, error))
        return false;
    if (doc.contains("countTimeLeft")) {
        // Beyond the float range the conversion itself would be undefined.
        if (!doc["countTimeLeft"].is_number() ||
            !(std::abs(doc["countTimeLeft"].get<double>()) <= std::numeric_limits<float>::max())) {
            error = "\"countTimeLeft\" is not a number of seconds";
            return false;
        }
        d.countTimeLeft = doc["countTimeLeft"].get<float>();
    }
    if (doc.contains("isSaveMe")) {
        if (!doc["isSaveMe"].is_boolean()) {
            error = "\"isSaveMe\" is not true or false";
            return false;
        }
        d.isSaveMe = doc["isSaveMe"].get<bool>();
    }
    // Both lead into `doc` or to the shared empty list, so a record without cells or pieces simply
    // skips its loop.
    const json* cells = nullptr;
    const json* blocks = nullptr;
    if (!ReadList(doc, "cells", cells, error) || !ReadList(doc, "blocks", blocks, error)) return false;
    for (const json& c : *cells) {
        CellData cd;
        if (!c.is_object()) {
            error = "a cell is not an object";
            return false;
        }
        if (!ReadInt(c, "i", cd.i, error) || !ReadInt(c, "j", cd.j, error) ||
            !ReadInt(c, "idSprite", cd.idSprite, error) || !ReadInt(c, "status", cd.status, error) ||
            !ReadInt(c, "count", cd.count, error) || !ReadInt(c, "addTime", cd.addTime, error))
            return false;
        d.cells.push_back(cd);
    }
    for (const json& b : *blocks) {
        BlockData bd;
        if (!b.is_object()) {
            error = "a piece is not an object";
            return false;
        }
        if (!ReadInt(b, "id", bd.id, error) || !ReadInt(b, "idPosInBot", bd.idPosInBot, error) ||
            !ReadInt(b, "idTypeJewel", bd.idTypeJewel, error))
            return false;
        d.blocks.push_back(bd);
    }
    out = std::move(d);
    return true;
}

namespace {

// Coordinates run from 0 to matrixN - 1: on a board of 8, (7, 7) passes and (8, 0) does not. An
// empty list passes too, since a board may have no filled cells.
bool CheckCells(const std::vector<GameData::CellData>& cells, int matrixN, int jewelCount,
                std::string& error) {
    // The pair is the key, so (1, 2) and (2, 1) are different cells.
    std::set<std::pair<int, int>> seen;
    for (const GameData::CellData& c : cells) {
        if (c.i < 0 || c.i >= matrixN || c.j < 0 || c.j >= matrixN) {
            error = "cell (" + std::to_string(c.i) + ", " + std::to_string(c.j) + ") lies off the board";
            return false;
        }
        if (!seen.insert({c.i, c.j}).second) {
            error = "cell (" + std::to_string(c.i) + ", " + std::to_string(c.j) + ") is listed twice";
            return false;
        }
        // Takes the statuses from JEWEL to ADD_TIME as one unbroken range of filled cells; a
        // status added to CellStatus has to keep that true.
        if (c.status < CellStatus::JEWEL || c.status > CellStatus::ADD_TIME) {
            error = "cell status " + std::to_string(c.status) + " is not a filled cell";
            return false;
        }
        if (c.idSprite < 0 || c.idSprite >= jewelCount) {
            error = "jewel " + std::to_string(c.idSprite) + " has no sprite";
            return false;
        }
    }
    return true;
}

constexpr int TRAY_SLOTS = 3;

bool CheckBlocks(const std::vector<GameData::BlockData>& blocks, int catalogueSize, int jewelCount,
                 std::string& error) {
    // Slots are kept by number, not as an index: a slot beyond the tray can never reach memory.
    std::set<int> slotsTaken;
    // Pieces may come in any order, and since each needs its own slot from 0 to 2, no more than
    // three can pass.
    for (const GameData::BlockData& b : blocks) {
        if (b.id < 0 || b.id >= catalogueSize) {
            error = "piece " + std::to_string(b.id) + " is not in the catalogue";
            return false;
        }
        if (b.idPosInBot < 0 || b.idPosInBot >= TRAY_SLOTS) {
            error = "tray slot " + std::to_string(b.idPosInBot) + " does not exist";
            return false;
        }
        if (!slotsTaken.insert(b.idPosInBot).second) {
            error = "tray slot " + std::to_string(b.idPosInBot) + " holds two pieces";
            return false;
        }
        if (b.idTypeJewel < 0 || b.idTypeJewel >= jewelCount) {
            error = "jewel " + std::to_string(b.idTypeJewel) + " has no sprite";
            return false;
        }
    }
    return true;
}

}  // namespace

// Checks the cells before the pieces and stops at the first failure, so `error` holds one reason.
// The values of items are not looked at here: ItemRules::Restore turns a bomb with a bad count
// into a plain jewel instead of refusing the whole game.
bool GameData::Validate(int matrixN, int catalogueSize, int jewelCount, std::string& error) const {
    if (score < 0) {
        error = "score " + std::to_string(score) + " is negative";
        return false;
    }
    // An empty tray ends a game with points at once; without points nothing would end it.
    if (blocks.empty() && score == 0) {
        error = "the tray is empty and the score is 0";
        return false;
    }
    return CheckCells(cells, matrixN, jewelCount, error) &&
           CheckBlocks(blocks, catalogueSize, jewelCount, error);
}
