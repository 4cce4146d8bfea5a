/*
 * Feeds JSON scripts to ScriptRunner and checks that timed events reach components in the right
 * frame, and that malformed scripts are refused with a reason. A logging component turns the input
 * and pause callbacks of each frame into short strings stamped with the frame number. A test loads
 * a script, calls Run only if Load succeeded, and compares those strings and the JSON that Run
 * returns. The callback given to a runner supplies the state stored for dumps and for the final
 * entry.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/host/ScriptRunner.h"
#include "engine/input/Camera.h"

using namespace eng;

namespace {

// Remembers the touches and keys each frame received, with the frame's end time.
class InputLog : public Component {
public:
    // Static, so the tests read it without holding the component; for the same reason SetUp has to
    // empty it before each test.
    static inline std::vector<std::string> seen;
    void Update() override {
        for (int i = 0; i < Input::touchCount(); ++i) {
            Touch t = Input::GetTouch(i);
            // The phase is logged as its number; in the scripts below 0 is began, 1 moved, 2 a
            // finger held still and 3 ended. Rounding keeps the float positions readable as whole
            // pixels.
            seen.push_back("touch " + std::to_string(static_cast<int>(t.phase)) + " " +
                           std::to_string(static_cast<int>(std::lround(t.position.x))) + "," +
                           std::to_string(static_cast<int>(std::lround(t.position.y))) + " @" +
                           std::to_string(Time::frameCount));
        }
        if (Input::GetKeyDown(KeyCode::Escape)) seen.push_back("escape @" + std::to_string(Time::frameCount));
    }
    void OnApplicationPause(bool paused) override {
        seen.push_back((paused ? "pause @" : "resume @") + std::to_string(Time::frameCount));
    }
};

class ScriptRunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        InputLog::seen.clear();
        GameObject* cam = World::Create("cam");
        cam->AddComponent<Camera>()->orthographicSize = 4.8f;
        World::Create("log")->AddComponent<InputLog>();
    }
    // The world point [0, 0] falls in the middle of this 540 by 960 screen, hence the 270,480 in
    // the first test.
    HeadlessHost host{1, 540, 960};
};

TEST_F(ScriptRunnerTest, EventsJoinTheFrameTheyFallInAndDumpsFollowIt) {
    int frames = 0;
    ScriptRunner runner(host, [&] { return nlohmann::ordered_json{{"frame", Time::frameCount}}; });
    std::string error;
    // The events are not in time order, and each still finds its frame. Frame 3 covers the time
    // from 0.2 to 0.3 s, so the dump at 0.25 waits for that frame to finish and reports 3.
    ASSERT_TRUE(runner.Load(R"({"frame": 0.1, "duration": 0.5, "events": [
        {"t": 0.25, "dump": "mid"},
        {"t": 0.2, "touch": "began", "x": 10, "y": 20},
        {"t": 0.3, "touch": "ended", "world": [0, 0]},
        {"t": 0.3, "key": "Escape"}]})",
                            error))
        << error;
    nlohmann::ordered_json out = runner.Run();
    frames = out["frames"].get<int>();
    EXPECT_EQ(frames, 5);
    // Input at 0.2 lands in frame 2, and so on; the finger stays down until it ends.
    std::vector<std::string> expected = {"touch 0 10,20 @2", "touch 3 270,480 @3", "escape @3"};
    EXPECT_EQ(InputLog::seen, expected);
    ASSERT_EQ(out["marks"].size(), 1u);
    EXPECT_EQ(out["marks"][0]["label"], "mid");
    EXPECT_EQ(out["marks"][0]["state"]["frame"], 3);
    EXPECT_EQ(out["final"]["frame"], 5);
}

TEST_F(ScriptRunnerTest, AFingerIsHeldStationaryBetweenItsEvents) {
    ScriptRunner runner(host, {});
    std::string error;
    ASSERT_TRUE(runner.Load(R"({"frame": 0.1, "duration": 0.7, "events": [
        {"t": 0.1, "touch": "began", "x": 10, "y": 20},
        {"t": 0.4, "touch": "moved", "x": 30, "y": 40},
        {"t": 0.6, "touch": "ended", "x": 30, "y": 40}]})",
                            error))
        << error;
    runner.Run();
    // Frames 2 and 3 repeat the last position as stationary, and frame 5 does so at the new one.
    // Nothing is logged for frame 7 because the finger was lifted in frame 6.
    std::vector<std::string> expected = {"touch 0 10,20 @1", "touch 2 10,20 @2", "touch 2 10,20 @3",
                                         "touch 1 30,40 @4", "touch 2 30,40 @5", "touch 3 30,40 @6"};
    EXPECT_EQ(InputLog::seen, expected);
}

TEST_F(ScriptRunnerTest, BadScriptsAreRefusedWithAReason) {
    // A script is refused as a whole for one bad event. The frame length is bounded at both ends:
    // 0 and 1e-40 are too short and 2 is too long, while a later test shows 0.001 accepted.
    const char* bad[] = {
        "not json",
        R"({"events": 3})",
        R"({"events": [{"touch": "began", "x": 1, "y": 1}]})",
        R"({"events": [{"t": 1, "touch": "sideways", "x": 1, "y": 1}]})",
        R"({"events": [{"t": 1, "touch": "began", "x": 1}]})",
        R"({"events": [{"t": 1, "key": "NoSuchKey"}]})",
        R"({"frame": 0, "events": []})",
        R"({"events": [{"t": -1, "dump": true}]})",
        // Each event is one kind, and each kind is checked on its own.
        R"({"events": [{"t": 1, "dump": "d", "touch": "began", "world": 3}]})",
        R"({"events": [{"t": 1, "screenshot": "a.png", "touch": "began", "x": "1", "y": 2}]})",
        R"({"events": [{"t": 1, "dump": "d", "key": 27}]})",
        R"({"events": [{"t": 1, "screenshot": "a.png", "touch": "began"}]})",
        R"({"events": [{"t": 1, "dump": "d", "touch": 0, "x": 1, "y": 2}]})",
        R"({"events": [{"t": 1, "key": "nope", "screenshot": "a.png"}]})",
        // Two kinds that are each well formed: neither may be dropped in silence.
        R"({"events": [{"t": 1, "key": "Escape", "screenshot": "a.png"}]})",
        R"({"events": [{"t": 1, "touch": "began", "x": 1, "y": 2, "dump": "d"}]})",
        R"({"events": [{"t": 1, "dump": "d", "app": "quit"}]})",
        R"({"events": [{"t": 1, "touch": "began"}]})",
        R"({"events": [{"t": 1, "touch": "began", "x": 1, "y": 2, "world": [0, 0]}]})",
        R"({"events": [{"t": 1, "touch": "began", "world": [0]}]})",
        R"({"events": [{"t": 1, "touch": "began", "world": [0, "1"]}]})",
        R"({"events": [{"t": 1, "dump": 3}]})",
        R"({"events": [{"t": 1, "screenshot": ""}]})",
        R"({"events": [{"t": 1, "app": "sleep"}]})",
        R"({"events": [{"t": 1}]})",
        R"({"events": [7]})",
        // Every number is bounded where it enters.
        R"({"events": [{"t": 1e12, "dump": "late"}]})",
        R"({"frame": 1e-40, "events": []})",
        R"({"frame": 2, "events": []})",
        R"({"duration": 1e12, "events": []})",
        R"({"events": [{"t": 1, "touch": "began", "x": 1, "y": 2, "finger": 1e30}]})",
        R"({"events": [{"t": 1, "touch": "began", "x": 1, "y": 2, "finger": -1}]})",
        R"({"events": [{"t": 1, "touch": "began", "x": 1, "y": 2, "finger": 1.5}]})",
        R"({"events": [{"t": 1, "touch": "began", "x": 1e300, "y": 2}]})",
        R"({"events": [{"t": 1, "touch": "began", "world": [1e39, 0]}]})",
    };
    for (const char* text : bad) {
        // A new runner and an empty error for each script keep a message from an earlier refusal
        // from satisfying the check.
        ScriptRunner runner(host, {});
        std::string error;
        EXPECT_FALSE(runner.Load(text, error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

TEST_F(ScriptRunnerTest, ARefusedEventIsNamedByItsIndex) {
    ScriptRunner runner(host, {});
    std::string error;
    ASSERT_FALSE(runner.Load(R"({"events": [{"t": 0, "dump": "ok"}, {"t": 1, "key": "Escape"},
        {"t": 1, "key": "nope", "screenshot": "a.png"}]})",
                             error));
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // Indexes count from zero, so the third event is number 2.
    EXPECT_EQ(error.rfind("event 2: ", 0), 0u) << error;
}

TEST_F(ScriptRunnerTest, AWellFormedScriptAtTheLimitsLoads) {
    ScriptRunner runner(host, {});
    std::string error;
    // The script is loaded but not run: 86400 s in steps of 0.001 s would be 86.4 million frames.
    EXPECT_TRUE(runner.Load(R"({"frame": 0.001, "duration": 86400, "events": [
        {"t": 86400, "dump": "end"}, {"t": 0, "touch": "began", "x": -1e6, "y": 1e6, "finger": 9},
        {"t": 0, "app": "pause"}, {"t": 0, "app": "resume"}, {"t": 0, "app": "quit"}]})",
                            error))
        << error;
}

TEST_F(ScriptRunnerTest, ApplicationEventsReachComponentsAndQuitEndsTheRun) {
    int dumps = 0;
    ScriptRunner runner(host, [&] { return nlohmann::ordered_json{{"dumps", ++dumps}}; });
    std::string error;
    // Application events are sent before the frame they fall in, while the counter still shows the
    // previous one: 0.2 logs @1, 0.3 logs @2 and 0.5 logs @4. A touch at 0.2 is seen inside the
    // frame and so logs @2.
    ASSERT_TRUE(runner.Load(R"({"frame": 0.1, "duration": 2.0, "events": [
        {"t": 0.2, "app": "pause"},
        {"t": 0.25, "app": "pause"},
        {"t": 0.3, "app": "resume"},
        {"t": 0.5, "app": "quit"},
        {"t": 0.5, "dump": "at quit"},
        {"t": 0.7, "key": "Escape"}]})",
                            error))
        << error;
    nlohmann::ordered_json out = runner.Run();
    // A second pause while paused is not sent again; quit pauses and no further frame runs.
    std::vector<std::string> expected = {"pause @1", "resume @2", "pause @4"};
    EXPECT_EQ(InputLog::seen, expected);
    // The quit at 0.5 s stops the run before frame 5, out of the 20 that the duration allows, so
    // the Escape at 0.7 is never seen. The dump set for the same moment as the quit is still
    // answered.
    EXPECT_EQ(out["frames"], 4);
    ASSERT_EQ(out["marks"].size(), 1u);
    EXPECT_EQ(out["marks"][0]["label"], "at quit");
}

}  // namespace
