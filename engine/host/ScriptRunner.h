#pragma once
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/host/HeadlessHost.h"

namespace eng {

// Plays a time-stamped script of touches and keys on a headless host and collects state dumps.
//
// Script (JSON):
//   {"frame": 0.0166667, "duration": 6.0,
//    "events": [{"t": 1.0, "touch": "began", "x": 270, "y": 200},      screen pixels, origin bottom-left
//               {"t": 1.1, "touch": "moved", "world": [0.5, -1.0]},    world point through the main camera
//               {"t": 2.0, "key": "Escape"},
//               {"t": 3.0, "dump": "after drop"},
//               {"t": 4.0, "screenshot": "shot.png"}]}
// A finger that went down stays down until its "ended" or "cancelled": frames without an
// event for it report it as stationary where it was last, as a held mouse button does.
// Touches and keys at time t join the first frame that ends at or after t; dumps and
// screenshots are taken after that frame. The run lasts `duration` seconds (default: the last
// event's time plus one second).
class ScriptRunner {
public:
    using DumpFn = std::function<nlohmann::ordered_json()>;
    using ShotFn = std::function<bool(const std::string&)>;

    ScriptRunner(HeadlessHost& host, DumpFn dump, ShotFn shot = {});
    // False with a message when the script cannot be used; nothing is run then.
    bool Load(const std::string& scriptText, std::string& error);
    // Runs the whole script; the result holds the marked dumps and the final state.
    nlohmann::ordered_json Run();

private:
    struct Event {
        double t = 0;
        nlohmann::json body;
    };
    void Deliver(const Event& e, nlohmann::ordered_json& marks);
    void HoldFingers(const std::vector<int>& touchedThisFrame);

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
    std::vector<Event> events_;
};

// "Escape", "Space", "A", "1", "F3"... to a key; KeyCode::None when unknown.
KeyCode KeyFromName(const std::string& name);

}  // namespace eng
