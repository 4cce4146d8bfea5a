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
    static inline std::vector<std::string> seen;
    void Update() override {
        for (int i = 0; i < Input::touchCount(); ++i) {
            Touch t = Input::GetTouch(i);
            seen.push_back("touch " + std::to_string(static_cast<int>(t.phase)) + " " +
                           std::to_string(static_cast<int>(std::lround(t.position.x))) + "," +
                           std::to_string(static_cast<int>(std::lround(t.position.y))) + " @" +
                           std::to_string(Time::frameCount));
        }
        if (Input::GetKeyDown(KeyCode::Escape)) seen.push_back("escape @" + std::to_string(Time::frameCount));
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
    HeadlessHost host{1, 540, 960};
};

TEST_F(ScriptRunnerTest, EventsJoinTheFrameTheyFallInAndDumpsFollowIt) {
    int frames = 0;
    ScriptRunner runner(host, [&] { return nlohmann::ordered_json{{"frame", Time::frameCount}}; });
    std::string error;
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
    std::vector<std::string> expected = {"touch 0 10,20 @1", "touch 2 10,20 @2", "touch 2 10,20 @3",
                                         "touch 1 30,40 @4", "touch 2 30,40 @5", "touch 3 30,40 @6"};
    EXPECT_EQ(InputLog::seen, expected);
}

TEST_F(ScriptRunnerTest, BadScriptsAreRefusedWithAReason) {
    const char* bad[] = {
        "not json",
        R"({"events": 3})",
        R"({"events": [{"touch": "began", "x": 1, "y": 1}]})",
        R"({"events": [{"t": 1, "touch": "sideways", "x": 1, "y": 1}]})",
        R"({"events": [{"t": 1, "touch": "began", "x": 1}]})",
        R"({"events": [{"t": 1, "key": "NoSuchKey"}]})",
        R"({"frame": 0, "events": []})",
        R"({"events": [{"t": -1, "dump": true}]})",
    };
    for (const char* text : bad) {
        ScriptRunner runner(host, {});
        std::string error;
        EXPECT_FALSE(runner.Load(text, error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

}  // namespace
