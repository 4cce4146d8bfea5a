/*
 * Reads a replay from link text or from a file and opens it on the board. The lower layers give a
 * short reason for a failure, and the function that called them wraps it into a full sentence for
 * the player. Watch joins reading and opening for both sources, and the exported function at the
 * end lets the page start the file route.
 */
#include "replay/ReplaySource.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "engine/core/Log.h"
#include "replay/PlaybackController.h"
#include "replay/ReplayFile.h"
#include "replay/ReplayLink.h"

#ifdef __EMSCRIPTEN__
// clang-format off
EM_JS(void, mw_replay_problem, (const char* text), {
    if (Module.mwReplayProblem) Module.mwReplayProblem(UTF8ToString(text));
});
// clang-format on
#endif

bool ReplaySource::FromLink(std::string_view text, Replay& out, std::string& error) {
    std::string bytes;
    std::string why;
    // The || stops at the first failure, so Read sees nothing but decoded bytes and `why` belongs
    // to the step that failed.
    if (!ReplayLink::Decode(text, ReplayFile::MAX_BYTES, bytes, why) || !ReplayFile::Read(bytes, out, why)) {
        error = "This replay link can't be opened: " + why + ".";
        return false;
    }
    return true;
}

bool ReplaySource::FromFile(const std::string& path, Replay& out, std::string& error) {
    std::string why;
    if (!ReplayFile::Load(path, out, why)) {
        error = "This file can't be watched: " + why + ".";
        return false;
    }
    return true;
}

namespace {

bool Watch(bool read, const Replay& replay, std::string& error) {
    // The reader has already filled `error`, so it is left as it is. Callers pass `replay` by
    // reference, and the read is complete before this body runs.
    if (!read) return false;
    std::string why;
    if (PlaybackController::Open(replay, why)) return true;
    error = "This replay can't be played: " + why + ".";
    return false;
}

}  // namespace

bool ReplaySource::WatchLink(std::string_view text, std::string& error) {
    Replay replay;
    return Watch(FromLink(text, replay, error), replay, error);
}

bool ReplaySource::WatchFile(const std::string& path, std::string& error) {
    Replay replay;
    return Watch(FromFile(path, replay, error), replay, error);
}

void ReplaySource::Report(const std::string& error) {
    eng::Log::Error(error);
#ifdef __EMSCRIPTEN__
    mw_replay_problem(error.c_str());
#endif
}

#ifdef __EMSCRIPTEN__
// The page's file picker: the picked file is at PICKED_PATH. Returns "" once the board
// watches it, else what the player is told.
extern "C" EMSCRIPTEN_KEEPALIVE const char* mirrowen_watch_picked_replay() {
    // Static so that the returned pointer outlives the call; the next call overwrites the text. It
    // is cleared first because empty means success.
    static std::string error;
    error.clear();
    if (!ReplaySource::WatchFile(ReplaySource::PICKED_PATH, error)) eng::Log::Error(error);
    return error.c_str();
}
#endif
