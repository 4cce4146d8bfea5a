/*
 * Draws a replay without a window, frame by frame, into a clip file and returns a result code. Run
 * loads the replay, sets up the host and the scene, opens playback and plans the frame times. It
 * then seeks to each time, draws the image and hands it to the writer, which gets the output path
 * only at the end.
 */
#include "headless/ClipExport.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/host/FrameSteps.h"
#include "engine/host/HeadlessHost.h"
#include "engine/host/SdlHost.h"
#include "replay/ClipPlan.h"
#include "replay/ClipWriter.h"
#include "replay/PlaybackController.h"
#include "replay/ReplayFile.h"
#include "scenes/GamePlayScene.h"

namespace {

constexpr int WRITTEN = 0;
constexpr int NOT_WRITTEN = 1;
// Covers an unreadable replay, a bad range and a failure during playback; trouble with drawing or
// writing gives the code above.
constexpr int REFUSED = 2;

// Plays on to `tick` (the replay's end: until its last decision has been played).
void PlayTo(eng::HeadlessHost& host, uint64_t tick) {
    PlaybackController::SeekTo(tick);
    host.Frame(Replay::TICK_SECONDS);
}

struct Session {
    ~Session() {
        PlaybackController::Close();
        eng::FrameSteps::Reset();
    }
};

}  // namespace

int ClipExport::Run(const std::string& replayPath, const std::string& outPath, const std::string& range,
                    int width, int height) {
    Replay replay;
    std::string error;
    if (!ReplayFile::Load(replayPath, replay, error)) {
        eng::Log::Error(error);
        return REFUSED;
    }
    eng::HeadlessHost host(1, width, height);
    RegisterGamePlayScene();
    // Declared after the host, so on every return playback closes while the host still exists;
    // declared before Open, so a failed open is closed too.
    Session session;
    if (!PlaybackController::Open(replay, error, "Menu", false)) {
        eng::Log::Error("replay " + replayPath + ": " + error);
        return REFUSED;
    }
    ClipPlan plan;
    const double seconds = static_cast<double>(PlaybackController::Length()) / Replay::TICKS_PER_SECOND;
    if (!ClipPlan::Make(seconds, range, plan, error)) {
        eng::Log::Error(error);
        return REFUSED;
    }
    ClipWriter writer(width, height);
    eng::RgbaImage frame;
    for (int k = 0; k < plan.frames; ++k) {
        const double at = plan.TimeOf(k) * Replay::TICKS_PER_SECOND;
        // Other frames go to the nearest tick, so a time worth 150.6 ticks seeks to 151; the last
        // frame takes the replay's full length instead.
        PlayTo(host,
               k == plan.frames - 1 ? PlaybackController::Length() : static_cast<uint64_t>(std::llround(at)));
        // Tested before drawing, so no image from a failed playback reaches the clip.
        if (PlaybackController::Failed()) {
            eng::Log::Error("replay " + replayPath + ": " + PlaybackController::Error());
            return REFUSED;
        }
        if (!eng::RenderHeadlessImage(frame) || !writer.AddFrame(frame, plan.MillisOf(k), error)) {
            // Drawing returns no error text, so an empty error is reported as a drawing failure.
            eng::Log::Error("clip: " + (error.empty() ? "the frame could not be drawn" : error));
            return NOT_WRITTEN;
        }
    }
    if (!writer.Finish(plan.EndMillis(), outPath, error)) {
        eng::Log::Error("clip: " + error);
        return NOT_WRITTEN;
    }
    eng::Log::Info("clip: " + std::to_string(writer.frames()) + " frames of " +
                   std::to_string(writer.width()) + "x" + std::to_string(writer.height()) + " written to " +
                   outPath);
    return WRITTEN;
}
