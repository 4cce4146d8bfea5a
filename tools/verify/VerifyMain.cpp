// mirrowen-verify FILE | -: plays a replay again without a window and says on one JSON line
// whether the score it claims is the score it comes to. Exit 0 checked, 2 refused, 1 usage.
#include <cstdio>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/platform/FileIO.h"
#include "engine/platform/InstallLayout.h"
#include "engine/platform/Resources.h"
#include "headless/ReplayRun.h"
#include "replay/DailyReplayCheck.h"
#include "replay/ReplayFile.h"

namespace {

constexpr int CHECKED = 0;
constexpr int USAGE = 1;
constexpr int REFUSED = 2;
constexpr const char* USAGE_TEXT = "usage: mirrowen-verify [--assets DIR] FILE|-";

// Keys come out in the order they were inserted, and the indent of -1 keeps the object on one
// line. The code is handed back unchanged so that main can end with a single return.
int Answer(const nlohmann::ordered_json& line, int code) {
    // A name that is not UTF-8 must not stop the answer.
    std::cout << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
    return code;
}

int Refuse(const std::string& reason, int code = REFUSED) {
    return Answer({{"ok", false}, {"reason", reason}}, code);
}

// Returns false once the input passes the limit, so at most one buffer beyond it is held in
// memory. Input of exactly MAX_BYTES is still accepted.
bool ReadStdin(std::string& out) {
    char buffer[4096];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, stdin)) > 0) {
        out.append(buffer, n);
        if (out.size() > ReplayFile::MAX_BYTES) return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    eng::Log::SetQuiet(true);
    const std::vector<std::string> args(argv + 1, argv + argc);
    std::string assets, file;
    for (size_t i = 0; i < args.size(); ++i) {
        // A trailing --assets with no value fails this test, then fails the file test because it
        // starts with two dashes, and so ends as a usage error. If the option is repeated, the
        // last directory wins. A second file name is refused.
        if (args[i] == "--assets" && i + 1 < args.size())
            assets = args[++i];
        else if (file.empty() && (args[i] == "-" || args[i].rfind("--", 0) != 0))
            file = args[i];
        else
            return Refuse(USAGE_TEXT, USAGE);
    }
    if (file.empty()) return Refuse(USAGE_TEXT, USAGE);
    // The root has to be set before the settings are loaded, because their path is built from it.
    eng::Resources::SetRoot(assets.empty() ? eng::InstallLayout::AssetsDir() : assets);
    eng::Settings::LoadFile(eng::Resources::Root() + "/settings.json");

    Replay replay;
    std::string error;
    if (file == "-") {
        std::string bytes;
        if (!ReadStdin(bytes))
            return Refuse("the replay is larger than " + std::to_string(ReplayFile::MAX_BYTES) + " bytes");
        if (!ReplayFile::Read(bytes, replay, error)) return Refuse(error);
    } else {
        std::string bytes;
        const eng::ReadStatus status = eng::ReadFileLimited(file, bytes, ReplayFile::MAX_BYTES);
        // A file that is missing exits with the usage code, while one that exists but cannot be
        // read within the limit counts as a refused replay.
        if (status == eng::ReadStatus::Missing)
            return Refuse(file + " " + eng::ReadStatusText(status), USAGE);
        if (status != eng::ReadStatus::Ok)
            return Refuse("the replay " + eng::ReadStatusText(status, ReplayFile::MAX_BYTES));
        if (!ReplayFile::Read(bytes, replay, error)) return Refuse(error);
    }
    // An empty string means no problem was found; otherwise the replay is refused before any of it
    // is played.
    if (std::string problem = DailyReplayCheck::Problem(replay); !problem.empty()) return Refuse(problem);
    const ReplayRun::Outcome outcome = ReplayRun::Play(replay, {});
    if (!outcome.ok) return Refuse(outcome.reason);
    // The score printed is the one the run produced, not a value copied from the replay.
    nlohmann::ordered_json line = {{"ok", true},
                                   {"type", replay.gameType},
                                   {"player", replay.player},
                                   {"name", replay.name},
                                   {"score", outcome.score},
                                   {"daily", replay.daily},
                                   {"rules", replay.rulesVersion}};
    // Added last, so it closes the line, and left out entirely when the replay has no daily value.
    if (!replay.daily.empty()) line["seed"] = DailyReplayCheck::SeedText(replay);
    return Answer(line, CHECKED);
}
