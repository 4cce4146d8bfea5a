#pragma once
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/host/HeadlessHost.h"

namespace eng {

// Plays a time-stamped script of touches, keys and application events on a headless host and
// collects state dumps.
//
// Script (JSON):
//   {"frame": 0.0166667, "duration": 6.0,
//    "events": [{"t": 1.0, "touch": "began", "x": 270, "y": 200},      screen pixels, origin bottom-left
//               {"t": 1.1, "touch": "moved", "world": [0.5, -1.0]},    world point through the main camera
//               {"t": 2.0, "key": "Escape"},
//               {"t": 3.0, "dump": "after drop"},
//               {"t": 4.0, "screenshot": "shot.png"},
//               {"t": 5.0, "app": "pause"}]}                          also "resume" and "quit"
// Each event is exactly one kind; every event is checked when the script is loaded, so a bad
// one stops the run before it starts. A finger that went down stays down until its "ended" or
// "cancelled": frames without an event for it report it as stationary where it was last, as a
// held mouse button does. Touches, keys and application events at time t join the first frame
// that ends at or after t; dumps and screenshots are taken after that frame. "pause" and
// "resume" reach the components as a window's minimise and restore do; "quit" pauses the
// application as a closed window does and ends the run before that frame is stepped. The run lasts `duration`
// seconds (default: the last event's time plus one second).
class ScriptRunner {
public:
    using DumpFn = std::function<nlohmann::ordered_json()>;
    using ShotFn = std::function<bool(const std::string&)>;

    // Limits of the numbers a script may hold.
    static constexpr double MAX_SECONDS = 24 * 3600;
    static constexpr double MIN_FRAME = 0.001;
    static constexpr int MAX_FINGER = 9;
    static constexpr double MAX_COORDINATE = 1e6;

    ScriptRunner(HeadlessHost& host, DumpFn dump, ShotFn shot = {});
    // False with a message naming the first bad event when the script cannot be used; nothing
    // is run then.
    bool Load(const std::string& scriptText, std::string& error);
    // Runs the whole script; the result holds the marked dumps and the final state.
    nlohmann::ordered_json Run();
    // Frames the loaded script runs for, unless it quits earlier.
    long Frames() const;

    enum class Kind { Touch, Key, Dump, Screenshot, App };
    enum class AppEvent { Pause, Resume, Quit };
    struct Event {
        double t = 0;
        Kind kind = Kind::Dump;
        TouchPhase phase = TouchPhase::Began;
        int finger = 0;
        bool atWorld = false;
        Vector2 point;
        KeyCode key = KeyCode::None;
        AppEvent app = AppEvent::Pause;
        std::string text;  // dump label or screenshot path
    };

private:
    // Returns false when the event ends the run.
    bool DeliverApp(const Event& e);
    void DeliverInput(const Event& e);
    void DeliverOutput(const Event& e, nlohmann::ordered_json& marks);
    void HoldFingers(const std::vector<int>& touchedThisFrame);
    void SetPaused(bool paused);

    struct HeldFinger {
        int finger;
        Vector2 position;
    };
    std::vector<HeldFinger> held_;

    HeadlessHost& host_;
    DumpFn dump_;
    ShotFn shot_;
    float frame_ = 1.0f / 60.0f;
    double duration_ = 0;
    bool paused_ = false;
    std::vector<Event> events_;
};

// "Escape", "Space", "A", "1", "F3"... to a key; KeyCode::None when unknown.
KeyCode KeyFromName(const std::string& name);

}  // namespace eng
