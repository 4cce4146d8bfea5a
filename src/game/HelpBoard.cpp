/*
 * Loads tutorial boards from text resources and writes a board in the same format. Reading runs
 * GameData's parsing and validation, and a failure becomes a warning and an empty result, so one
 * bad file costs only its own board.
 */
#include "game/HelpBoard.h"

#include <nlohmann/json.hpp>

#include "config/Data.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileIO.h"
#include "engine/platform/Resources.h"
#include "game/Tray.h"

namespace {

const std::string HELP_PATH = "Help/help_start_";

std::string ReadHint(const std::string& text) {
    // With exceptions turned off, unreadable text gives a discarded value that fails is_object.
    // The hint is optional, so its absence yields empty text and no error.
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object() || !j.contains("hint") || !j["hint"].is_string()) return "";
    return j["hint"].get<std::string>();
}

// Empty when the board can be played; otherwise the reason why not.
std::string ReadBoard(const std::string& path, int catalogueSize, GameData& d, std::string& hint) {
    std::string text, error;
    if (!eng::Resources::LoadText(path, text)) return "the file is missing";
    if (!GameData::FromJson(text, d, error)) return error;
    if (!d.Validate(Data::MATRIX_N, catalogueSize, Tray::JEWEL_COUNT, error)) return error;
    // Validate lets an empty tray through when the score is above 0, but a tutorial board needs a
    // piece to put down.
    if (d.blocks.empty()) return "it has no piece";
    hint = ReadHint(text);
    return "";
}

// The name is joined to the data folder's path, so a separator or ".." would lead to another
// folder.
bool IsPlainFileName(const std::string& name) {
    return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name != "." && name != "..";
}

}  // namespace

std::optional<HelpBoard::Board> HelpBoard::Read(int board, int catalogueSize) {
    const std::string path = HELP_PATH + std::to_string(board);
    Board b;
    const std::string error = ReadBoard(path, catalogueSize, b.game, b.hint);
    if (!error.empty()) {
        eng::Log::Warning("tutorial board " + path + " cannot be played (" + error + "); it is skipped");
        return std::nullopt;
    }
    return b;
}

void HelpBoard::Write(const std::string& name, const GameData& game) {
    if (!IsPlainFileName(name)) {
        eng::Log::Warning("tutorial file name \"" + name + "\" is not a plain file name; nothing written");
        return;
    }
    const std::string path = eng::Application::PersistentDataPath() + "/" + name + ".json";
    if (eng::AtomicWriteFile(path, game.ToJson()))
        eng::Log::Info("board written to " + path);
    else
        eng::Log::Warning("could not write the board to " + path);
}
