/*
 * Turns a replay, read from a file or carried by a link, into a headless play with a JSON report
 * and an exit code, or into a game watched in the window. Both headless entries differ only in how
 * they load and in the name shown in errors; PlayHeadless does the rest through ReplayRun.
 * StartInWindow only prepares the shared static state, and the board scene opened next does the
 * playing. The two trace methods leave observers behind that write a line whenever a drop happens.
 */
#include "headless/ReplayCommand.h"

#include <algorithm>
#include <fstream>
#include <iostream>

#include "config/Data.h"
#include "engine/core/Log.h"
#include "engine/host/SdlHost.h"
#include "engine/platform/FileIO.h"
#include "game/GameStateDump.h"
#include "headless/ReplayRun.h"
#include "replay/ReplayFile.h"
#include "replay/ReplayPlayer.h"
#include "replay/ReplayRecorder.h"
#include "replay/ReplaySource.h"
#include "storage/PlayerPrefs.h"

namespace {

constexpr int PLAYED = 0;
constexpr int NOT_WRITTEN = 1;
// Covers an unreadable replay, one refused before play, one that failed on the way and one whose
// score came out different.
constexpr int REFUSED = 2;
constexpr int PAST_THE_TUTORIAL = 4;

}  // namespace

int ReplayCommand::RunHeadless(const std::string& path, const std::string& dumpPath,
                               const std::string& screenshotPath) {
    Replay replay;
    std::string error;
    if (!ReplayFile::Load(path, replay, error)) {
        eng::Log::Error(error);
        return REFUSED;
    }
    return PlayHeadless(replay, path, dumpPath, screenshotPath);
}

int ReplayCommand::RunLinkHeadless(const std::string& link, const std::string& dumpPath,
                                   const std::string& screenshotPath) {
    Replay replay;
    std::string error;
    if (!ReplaySource::FromLink(link, replay, error)) {
        eng::Log::Error(error);
        return REFUSED;
    }
    return PlayHeadless(replay, "from the link", dumpPath, screenshotPath);
}

int ReplayCommand::PlayHeadless(const Replay& replay, const std::string& path, const std::string& dumpPath,
                                const std::string& screenshotPath) {
    ReplayRun::Options options;
    options.keepStates = true;
    options.effects = true;
    // Starts true so that a run without a screenshot, or one refused before atEnd is called, does
    // not count as a failed picture.
    bool pictured = true;
    if (!screenshotPath.empty())
        options.atEnd = [&] { pictured = eng::RenderHeadlessScreenshot(screenshotPath); };
    ReplayRun::Outcome outcome = ReplayRun::Play(replay, options);
    if (!pictured) eng::Log::Error("could not write the screenshot " + screenshotPath);
    nlohmann::ordered_json result;
    // Null when the replay was refused before play, since no state was ever dumped; "drops" is
    // then an empty array.
    result["final"] = std::move(outcome.finalState);
    result["replay"] = {{"ok", outcome.ok},
                        {"reason", outcome.reason},
                        {"claimed", replay.score},
                        {"score", outcome.score},
                        {"type", replay.gameType},
                        {"ticks", outcome.ticks},
                        {"drops", std::move(outcome.drops_states)}};
    // With the default handler, dump throws on text that is not valid UTF-8; here the bad bytes
    // are replaced and the report still comes out.
    const std::string text = result.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    if (!outcome.ok) eng::Log::Error("replay " + path + ": " + outcome.reason);
    if (dumpPath.empty()) {
        std::cout << text;
    } else if (!eng::AtomicWriteFile(dumpPath, text)) {
        eng::Log::Error("could not write the dump " + dumpPath);
        return NOT_WRITTEN;
    }
    // The report is out by now even for a refused replay. A dump that could not be written returns
    // 1 ahead of a refusal, and a refusal hides a failed screenshot.
    if (!outcome.ok) return REFUSED;
    return pictured ? PLAYED : NOT_WRITTEN;
}

void ReplayCommand::TraceDrops(const std::string& path) {
    if (path.empty()) return;
    // The path is captured by value because the observer outlives this call.
    ReplayRecorder::SetDropObserver([path] {
        std::ofstream out(path, std::ios::app);
        out << DumpGameState().dump() << "\n";
        // The replay up to this drop, beside the trace, cut as a save would cut it.
        Replay r = ReplayRecorder::Current();
        if (!r.segments.empty()) {
            std::vector<Replay::Event>& events = r.segments.back().events;
            // The closing SAVE may not lie before the last event: with the recorder at tick 118
            // and a last event at 120, it is put at 120.
            const uint32_t last = events.empty() ? 0 : events.back().tick;
            events.push_back({std::max(ReplayRecorder::Tick(), last), Replay::Kind::SAVE});
        }
        ReplayFile::Save(path + ".mwr", r);
    });
}

void ReplayCommand::TraceWatchedDrops(const std::string& path) {
    if (path.empty()) return;
    ReplayPlayer::SetDropObserver([path] {
        std::ofstream out(path, std::ios::app);
        out << DumpGameState().dump() << "\n";
    });
}

bool ReplayCommand::StartInWindow(const std::string& path) {
    Replay replay;
    std::string error;
    if (!ReplayFile::Load(path, replay, error)) {
        eng::Log::Error(error);
        return false;
    }
    if (const std::string why = ReplayLimits::RefusalBeforePlay(replay); !why.empty()) {
        eng::Log::Error("replay " + path + ": " + why);
        return false;
    }
    // Memory only comes first, so that the reset empties the store in memory and not the player's
    // own.
    Utilities::PlayerPrefs::SetMemoryOnly(true);
    Utilities::PlayerPrefs::Reset();
    ReplayRecorder::SetEnabled(false);
    Data::idTypeGame = replay.gameType;
    Data::Init();
    Data::countHelp = PAST_THE_TUTORIAL;
    Data::isTipTime = Data::isTipBoomb = true;
    ReplayPlayer::Start(replay);
    return true;
}
