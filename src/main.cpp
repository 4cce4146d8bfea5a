#include <SDL.h>

#include <algorithm>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "config/Data.h"
#include "daily/DailyGame.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "engine/host/FrameSteps.h"
#include "engine/host/Gallery.h"
#include "engine/host/HeadlessHost.h"
#include "engine/host/NoticeBox.h"
#include "engine/host/ScriptRunner.h"
#include "engine/host/SdlHost.h"
#include "engine/platform/Application.h"
#include "engine/platform/DataFolderLock.h"
#include "engine/platform/FileIO.h"
#include "engine/platform/InstallLayout.h"
#include "engine/platform/Resources.h"
#include "engine/platform/Services.h"
#include "game/CommandLine.h"
#include "game/GameStateDump.h"
#include "game/UiTrace.h"
#include "headless/ClipExport.h"
#include "headless/ReplayCommand.h"
#include "platform/HUDFPS.h"
#include "replay/PlaybackController.h"
#include "replay/Replay.h"
#include "replay/ReplayFile.h"
#include "replay/ReplaySource.h"
#include "scenes/GamePlayScene.h"
#include "scenes/MenuScene.h"

namespace {

// The order matters: settings.json is looked up under the assets root, so the root is set first,
// and command-line values are applied after the file so that they win over it.
void ApplySettings(const CommandLine& cl) {
    eng::Resources::SetRoot(cl.assetsDir.empty() ? eng::InstallLayout::AssetsDir() : cl.assetsDir);
    eng::Log::Info("assets: " + eng::Resources::Root());
    eng::Settings::LoadFile(eng::Resources::Root() + "/settings.json");
    for (auto& [key, value] : cl.settings) eng::Settings::Set(key, value);
    if (!cl.dataDir.empty() || !cl.cacheDir.empty()) {
        // Both paths are set in one call, so when only one was given the other is filled in with
        // its current value.
        std::string data = cl.dataDir.empty() ? eng::Application::PersistentDataPath() : cl.dataDir;
        std::string cache = cl.cacheDir.empty() ? eng::Application::TemporaryCachePath() : cl.cacheDir;
        eng::Application::SetDataPaths(data, cache);
    }
}

void RegisterScenes() {
    RegisterMenuScene();
    RegisterGamePlayScene();
}

// The menu, unless a scene or a game type to open directly was asked for.
std::string FirstScene(const CommandLine& cl) {
    if (!cl.scene.empty() && eng::World::HasScene(cl.scene)) return cl.scene;
    if (!cl.scene.empty()) eng::Log::Warning("no scene named " + cl.scene + "; opening the menu");
    return cl.typeGiven || cl.dailyGiven ? "GamePlay" : "Menu";
}

// Runs right after the random source is seeded, in both modes, so that one seed deals the
// same game in the window and headless.
void PrepareGameType(const CommandLine& cl) {
    // Opening the board directly does what the menu would have done first.
    if (cl.typeGiven || cl.dailyGiven) Data::InitStatic();
    if (cl.dailyGiven) {
        DailyGame::Open(cl.dailyDay);
        return;
    }
    Data::idTypeGame = cl.gameType;
    Data::Init();
}

// The game's state plus the sounds started since the previous state.
nlohmann::ordered_json StateWithSounds() {
    nlohmann::ordered_json state = DumpGameState();
    nlohmann::ordered_json sounds = nlohmann::ordered_json::array();
    for (const eng::PlayedSound& s : eng::AudioDevice::Played())
        sounds.push_back({{"name", s.clip}, {"volume", s.volume}, {"t", s.time}});
    // Emptied on each call, so a sound is reported once, in the first state taken after it
    // started.
    eng::AudioDevice::ClearPlayed();
    state["sounds"] = std::move(sounds);
    return state;
}

int RunHeadless(const CommandLine& cl, uint64_t seed) {
    eng::Services::SetHeadless(true);
#ifndef __EMSCRIPTEN__
    if (!cl.replay.empty() && !cl.clip.empty())
        return ClipExport::Run(cl.replay, cl.clip, cl.clipRange, cl.width, cl.height);
#endif
    if (!cl.replay.empty()) return ReplayCommand::RunHeadless(cl.replay, cl.dump, cl.screenshot);
    if (!cl.replayLink.empty()) return ReplayCommand::RunLinkHeadless(cl.replayLink, cl.dump, cl.screenshot);
    eng::HeadlessHost host(seed, cl.width, cl.height);
    PrepareGameType(cl);
    RegisterScenes();
    host.LoadScene(FirstScene(cl));
    nlohmann::ordered_json result;
    if (!cl.script.empty()) {
        std::string text;
        if (eng::ReadStatus status = eng::ReadFileLimited(cl.script, text); status != eng::ReadStatus::Ok) {
            eng::Log::Error("the script " + cl.script + " " + eng::ReadStatusText(status));
            return 2;
        }
        eng::ScriptRunner runner(host, StateWithSounds,
                                 [](const std::string& png) { return eng::RenderHeadlessScreenshot(png); });
        std::string error;
        if (!runner.Load(text, error)) {
            eng::Log::Error("script " + cl.script + ": " + error);
            return 2;
        }
        result = runner.Run();
    } else {
        host.RunFor(static_cast<float>(cl.seconds));
        result["final"] = StateWithSounds();
    }
    result["seed"] = seed;
    int code = 0;
    if (!cl.screenshot.empty() && !eng::RenderHeadlessScreenshot(cl.screenshot)) {
        eng::Log::Error("could not write the screenshot " + cl.screenshot);
        code = 1;
    }
    if (!cl.dump.empty()) {
        if (!eng::AtomicWriteFile(cl.dump, result.dump(2) + "\n")) {
            eng::Log::Error("could not write the dump " + cl.dump);
            code = 1;
        }
    } else {
        std::cout << result.dump(2) << "\n";
    }
    return code;
}

// "frame_pattern_ms": extra waits after the frames, in turn ("0,35,7"): an uneven frame rate.
std::vector<int> FramePattern() {
    std::vector<int> out;
    std::stringstream list(eng::Settings::Get("frame_pattern_ms", ""));
    std::string item;
    constexpr int MAX_WAIT_MS = 200;
    while (std::getline(list, item, ','))
        if (!item.empty() && item.find_first_not_of("0123456789") == std::string::npos && item.size() < 4)
            out.push_back(std::min(std::stoi(item), MAX_WAIT_MS));
    return out;
}

// Opens the board with the replay and its controls; false (logged) for a file that is not one.
bool WatchInWindow(const std::string& path) {
    Replay replay;
    std::string error;
    if (ReplayFile::Load(path, replay, error) && PlaybackController::Open(replay, error)) return true;
    eng::Log::Error("replay " + path + ": " + error);
    return false;
}

int RunDesktop(const CommandLine& cl) {
    PrepareGameType(cl);
#ifndef __EMSCRIPTEN__
    eng::AudioDevice::Open();  // the browser's host opens it at the player's first touch
#endif
    eng::HostOptions options;
    options.width = cl.width;
    options.height = cl.height;
    options.sizeGiven = cl.sizeGiven;
    options.fullscreen = cl.fullscreen;
    options.iconFile = eng::Resources::Root() + "/mirrowen.svg";
    options.showFps = cl.showFps;
    options.renderer = eng::RendererChoice::FromSettings();
    options.extraFrameMs = FramePattern();
    options.developerKeys = true;
    options.noDisplayAdvice = "play from a desktop session, or run with --headless for scripts";
    options.setFpsOverlay = [](bool visible) { HUDFPS::SetVisible(visible); };
    // A copy: the web host loads the scene from a later animation frame, after this has gone.
    options.loadFirstScene = [cl] {
        RegisterScenes();
        UiTrace::StartIfAsked();
        if (!cl.replay.empty() && WatchInWindow(cl.replay)) return;
        if (!cl.replayLink.empty()) {
            std::string error;
            if (ReplaySource::WatchLink(cl.replayLink, error)) return;
            ReplaySource::Report(error);
        }
        eng::World::LoadSceneNow(FirstScene(cl));
    };
    int code = eng::RunWindow(options);
    eng::World::Reset();
    eng::AudioDevice::Close();
    return code;
}

}  // namespace

#ifdef __EMSCRIPTEN__
// The web build's page test reads the game's state as the headless dump writes it.
extern "C" EMSCRIPTEN_KEEPALIVE const char* mirrowen_state_json() {
    static std::string text;
    text = DumpGameState().dump();
    return text.c_str();
}

// The page test follows the game drop by drop: each drop made appends the state to `path`
// (and the replay so far to path.mwr), each drop watched to `watchedPath`.
extern "C" EMSCRIPTEN_KEEPALIVE void mirrowen_trace_drops(const char* path, const char* watchedPath) {
    ReplayCommand::TraceDrops(path);
    ReplayCommand::TraceWatchedDrops(watchedPath);
}
#endif

int main(int argc, char** argv) {
    CommandLine cl = CommandLine::Parse(std::vector<std::string>(argv + 1, argv + argc));
    for (const std::string& w : cl.warnings) eng::Log::Warning(w);
    for (const std::string& e : cl.errors) eng::Log::Error(e);
    if (!cl.errors.empty()) return 2;
    // The rules see whole ticks at any frame rate: what a replay holds plays the same again.
    eng::FrameSteps::SetTick(Replay::TICK_SECONDS);
    if (cl.help) {
        std::cout << CommandLine::Usage();
        return 0;
    }
    if (cl.version) {
        std::cout << "mirrowen " MIRROWEN_VERSION "\n";
        return 0;
    }
    ApplySettings(cl);
    ReplayCommand::TraceDrops(eng::Settings::Get("replay_trace", ""));
    uint64_t seed = cl.seedGiven
                        ? cl.seed
                        : (static_cast<uint64_t>(std::random_device{}()) << 32) ^ std::random_device{}();
    eng::Random::InitState(seed);
    if (!cl.gallery.empty()) return eng::RenderGallery(cl.gallery) ? 0 : 1;

    // Held until the process ends, so that a second copy cannot race this one's saves.
    eng::DataFolderLock lock(eng::Application::PersistentDataPath());
    if (lock.busy()) {
        eng::Log::Error(lock.error());
        if (!cl.headless) eng::NoticeBox::Show("Mirrowen", lock.error());
        return 3;
    }
    if (!lock.held()) eng::Log::Warning(lock.error() + "; starting without the lock");
    // Only with the folder to ourselves: another copy's temporaries are still being written.
    if (lock.held()) {
        const int removed = eng::RemoveAbandonedTemporaries(eng::Application::PersistentDataPath());
        if (removed > 0)
            eng::Log::Info("removed " + std::to_string(removed) +
                           " temporary file(s) left by an interrupted save");
    }

    return cl.headless ? RunHeadless(cl, seed) : RunDesktop(cl);
}
