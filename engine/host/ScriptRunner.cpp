/*
 * Plays a JSON script in two stages: Load turns the text into a list of events sorted by time, and
 * Run feeds that list to the host frame by frame. Run splits the events into input, delivered
 * before the host's frame, and output, taken after it. Between frames, held_ remembers the fingers
 * still down so that they can be repeated. The parsing helpers return false and fill in a reason,
 * to which Load adds the event's index and an excerpt.
 */
#include "engine/host/ScriptRunner.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Controls.h"
#include "engine/platform/JsonText.h"

namespace eng {

using nlohmann::json;

KeyCode KeyFromName(const std::string& name) {
    return Controls::KeyFromName(name);
}

namespace {

using Event = ScriptRunner::Event;
using Kind = ScriptRunner::Kind;

// Matches the exact, case-sensitive name. `out` keeps its value when nothing matches. The string
// check must come first, as get_ref throws on any other type.
template <typename T, size_t N>
bool FromName(const std::pair<const char*, T> (&table)[N], const json& name, T& out) {
    if (!name.is_string()) return false;
    for (auto& [n, value] : table)
        if (name.get_ref<const std::string&>() == n) {
            out = value;
            return true;
        }
    return false;
}

bool PhaseFromName(const json& name, TouchPhase& out) {
    static const std::pair<const char*, TouchPhase> phases[] = {
        {"began", TouchPhase::Began},           {"moved", TouchPhase::Moved},
        {"stationary", TouchPhase::Stationary}, {"ended", TouchPhase::Ended},
        {"cancelled", TouchPhase::Canceled},    {"canceled", TouchPhase::Canceled}};
    return FromName(phases, name, out);
}

bool AppFromName(const json& name, ScriptRunner::AppEvent& out) {
    static const std::pair<const char*, ScriptRunner::AppEvent> apps[] = {
        {"pause", ScriptRunner::AppEvent::Pause},
        {"resume", ScriptRunner::AppEvent::Resume},
        {"quit", ScriptRunner::AppEvent::Quit}};
    return FromName(apps, name, out);
}

// A finite number within [lo, hi]; every number of a script enters through here.
bool Bounded(const json& v, double lo, double hi, double& out) {
    if (!v.is_number()) return false;
    const double d = v.get<double>();
    // NaN compares false with both limits, so the range test alone would let it through. `out` is
    // written only on success, which lets callers preload it with a default.
    if (!std::isfinite(d) || d < lo || d > hi) return false;
    out = d;
    return true;
}

// At the limit of 1e6 a float still resolves steps of 1/16, so narrowing from double costs little.
bool Coordinate(const json& v, float& out) {
    double d = 0;
    if (!Bounded(v, -ScriptRunner::MAX_COORDINATE, ScriptRunner::MAX_COORDINATE, d)) return false;
    out = static_cast<float>(d);
    return true;
}

bool ParseTouch(const json& e, Event& ev, std::string& why) {
    if (!PhaseFromName(e["touch"], ev.phase)) {
        why = "\"touch\" must be began, moved, stationary, ended or cancelled";
        return false;
    }
    if (e.contains("finger")) {
        double f = 0;
        // The whole-number test accepts 2.0 as finger 2 and refuses 2.5. An event without "finger"
        // keeps finger 0.
        if (!Bounded(e["finger"], 0, ScriptRunner::MAX_FINGER, f) || f != std::floor(f)) {
            why = "\"finger\" must be a whole number from 0 to " + std::to_string(ScriptRunner::MAX_FINGER);
            return false;
        }
        ev.finger = static_cast<int>(f);
    }
    const bool world = e.contains("world"), screen = e.contains("x") || e.contains("y");
    // Equal flags mean that both positions were given or neither was. An "x" without its "y" gets
    // past this test and is refused below.
    if (world == screen) {
        why = "a touch needs either \"x\" and \"y\" or \"world\"";
        return false;
    }
    ev.atWorld = world;
    const bool ok = world ? e["world"].is_array() && e["world"].size() == 2 &&
                                Coordinate(e["world"][0], ev.point.x) && Coordinate(e["world"][1], ev.point.y)
                          : e.contains("x") && e.contains("y") && Coordinate(e["x"], ev.point.x) &&
                                Coordinate(e["y"], ev.point.y);
    if (!ok) why = world ? "\"world\" must be two numbers" : "\"x\" and \"y\" must be numbers";
    return ok;
}

// Relies on ParseEvent having set the kind from a key that is present: reading a missing key of a
// const JSON object with [] is undefined behaviour.
bool ParseBody(const json& e, Event& ev, std::string& why) {
    switch (ev.kind) {
        case Kind::Touch:
            return ParseTouch(e, ev, why);
        case Kind::Key:
            // A value that is not a string becomes None, the same result as an unknown name, so
            // one test refuses both.
            ev.key = e["key"].is_string() ? KeyFromName(e["key"]) : KeyCode::None;
            if (ev.key == KeyCode::None) why = "\"key\" must name a key";
            return ev.key != KeyCode::None;
        case Kind::Dump:
            if (!e["dump"].is_string()) why = "\"dump\" must be a label";
            if (e["dump"].is_string()) ev.text = e["dump"].get<std::string>();
            return e["dump"].is_string();
        case Kind::Screenshot:
            if (e["screenshot"].is_string()) ev.text = e["screenshot"].get<std::string>();
            // The text is still empty here if the value was not a string or was "", so both are
            // refused. A dump label, by contrast, may be empty.
            if (ev.text.empty()) why = "\"screenshot\" must be a file name";
            return !ev.text.empty();
        case Kind::App:
            if (!AppFromName(e["app"], ev.app)) why = "\"app\" must be pause, resume or quit";
            return AppFromName(e["app"], ev.app);
    }
    return false;
}

bool ParseEvent(const json& e, Event& ev, std::string& why) {
    static const std::pair<const char*, Kind> kinds[] = {{"touch", Kind::Touch},
                                                         {"key", Kind::Key},
                                                         {"dump", Kind::Dump},
                                                         {"screenshot", Kind::Screenshot},
                                                         {"app", Kind::App}};
    // The order matters: the object and key checks guard the read of "t", and ParseBody later
    // depends on the event being an object.
    if (!e.is_object() || !e.contains("t") || !Bounded(e["t"], 0, ScriptRunner::MAX_SECONDS, ev.t)) {
        why =
            "it needs a time \"t\" from 0 to " + std::to_string(static_cast<long>(ScriptRunner::MAX_SECONDS));
        return false;
    }
    int found = 0;
    // Goes through the whole table instead of stopping at the first match, so that an event with
    // both "touch" and "key" counts 2 and is refused.
    for (auto& [name, kind] : kinds)
        if (e.contains(name)) {
            ev.kind = kind;
            ++found;
        }
    if (found != 1) {
        why = found == 0 ? "it is not a touch, key, dump, screenshot or app event"
                         : "must be exactly one of touch, key, dump, screenshot or app";
        return false;
    }
    return ParseBody(e, ev, why);
}

// An excerpt of the event for the message; a huge event is not printed whole.
std::string Shown(const json& e) {
    // The replace handler substitutes invalid UTF-8; the default one would throw while the error
    // message is being built.
    std::string text = e.dump(-1, ' ', false, json::error_handler_t::replace);
    return text.size() <= 200 ? text : text.substr(0, 200) + "...";
}

// A missing key counts as success and leaves the caller's default in `out`.
bool ReadSeconds(const json& doc, const char* key, double lo, double hi, double& out, std::string& error) {
    if (!doc.contains(key)) return true;
    if (Bounded(doc[key], lo, hi, out)) return true;
    error = std::string("\"") + key + "\" must be a number of seconds from " + std::to_string(lo) + " to " +
            std::to_string(hi);
    return false;
}

}  // namespace

ScriptRunner::ScriptRunner(HeadlessHost& host, DumpFn dump, ShotFn shot)
    : host_(host), dump_(std::move(dump)), shot_(std::move(shot)) {}

bool ScriptRunner::Load(const std::string& text, std::string& error) {
    json doc = ParseJsonLimited(text);
    if (!doc.is_object()) {
        error = "script is not a JSON object";
        return false;
    }
    // Results are kept in locals and reach the members only after the last check, so a failed Load
    // leaves a previously loaded script as it was.
    double frame = frame_;
    if (!ReadSeconds(doc, "frame", MIN_FRAME, 1, frame, error)) return false;
    const json empty = json::array();
    const json& list = doc.contains("events") ? doc["events"] : empty;
    if (!list.is_array()) {
        error = "\"events\" must be an array";
        return false;
    }
    std::vector<Event> events;
    for (size_t i = 0; i < list.size(); ++i) {
        Event ev;
        std::string why;
        if (!ParseEvent(list[i], ev, why)) {
            error = "event " + std::to_string(i) + ": " + why + ": " + Shown(list[i]);
            return false;
        }
        events.push_back(std::move(ev));
    }
    // Stable, so events with equal times keep their script order: a finger's "began" and "ended"
    // both at 1.0 must not swap.
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) { return a.t < b.t; });
    const double last = events.empty() ? 0 : events.back().t;
    double duration = last + 1.0;
    if (!ReadSeconds(doc, "duration", 0, MAX_SECONDS, duration, error)) return false;
    frame_ = static_cast<float>(frame);
    // A duration shorter than the last event's time is raised to it: 2 with a last event at 5 runs
    // for 5 s. With no events and no duration given, the run lasts 1 s.
    duration_ = std::max(duration, last);
    events_ = std::move(events);
    return true;
}

void ScriptRunner::SetPaused(bool paused) {
    // A repeated pause, or a quit while already paused, sends no second notice to the world.
    if (paused_ == paused) return;
    paused_ = paused;
    World::SendApplicationPause(paused);
}

bool ScriptRunner::DeliverApp(const Event& e) {
    // Quit pauses as well, since it is not Resume; the return value is what tells Run to stop.
    // After a plain pause, Run goes on calling the host's Frame.
    SetPaused(e.app != AppEvent::Resume);
    return e.app != AppEvent::Quit;
}

void ScriptRunner::DeliverInput(const Event& e) {
    if (e.kind == Kind::Key) {
        host_.QueueKey(e.key);
        return;
    }
    // World points lie at z 0 and are converted at delivery, with the camera as the previous frame
    // left it.
    const Vector2 screen = e.atWorld ? host_.WorldToScreen({e.point.x, e.point.y, 0}) : e.point;
    // Returning before held_ changes leaves a finger that is already down at its earlier position.
    if (!std::isfinite(screen.x) || !std::isfinite(screen.y)) {
        Log::Warning("script: a touch at world (" + std::to_string(e.point.x) + ", " +
                     std::to_string(e.point.y) + ") has no screen position; skipped");
        return;
    }
    host_.QueueTouch(e.phase, screen, e.finger);
    // Removing the old entry first keeps one entry per finger: a move replaces the position, while
    // an end or a cancel just removes it.
    std::erase_if(held_, [&e](const HeldFinger& h) { return h.finger == e.finger; });
    if (e.phase != TouchPhase::Ended && e.phase != TouchPhase::Canceled) held_.push_back({e.finger, screen});
}

void ScriptRunner::DeliverOutput(const Event& e, nlohmann::ordered_json& marks) {
    if (e.kind == Kind::Dump) {
        nlohmann::ordered_json mark;
        // The clock when the dump is taken, not the time the script asked for.
        mark["t"] = Time::unscaledTime;
        mark["label"] = e.text;
        mark["state"] = dump_ ? dump_() : nlohmann::ordered_json::object();
        marks.push_back(std::move(mark));
    } else if (!shot_ || !shot_(e.text)) {
        // Reached when there is no screenshot callback and when the callback reports failure; the
        // run continues either way.
        Log::Warning("script: screenshot " + e.text + " failed");
    }
}

// Must run after the frame's input is delivered and before the host steps. Fingers with an event
// of their own are skipped, or the frame would get two touches for one finger.
void ScriptRunner::HoldFingers(const std::vector<int>& touchedThisFrame) {
    for (const HeldFinger& h : held_)
        if (std::find(touchedThisFrame.begin(), touchedThisFrame.end(), h.finger) == touchedThisFrame.end())
            host_.QueueTouch(TouchPhase::Stationary, h.position, h.finger);
}

long ScriptRunner::Frames() const {
    // A part frame counts as a whole one: 1.2 s in frames of 0.5 s is 2.4, so 3 frames.
    // Subtracting 1e-9 keeps a quotient that rounding left just above a whole number from adding a
    // frame.
    return std::lround(std::ceil(duration_ / frame_ - 1e-9));
}

nlohmann::ordered_json ScriptRunner::Run() {
    nlohmann::ordered_json marks = nlohmann::ordered_json::array();
    // These point into events_, so the dump and screenshot callbacks must not call Load on this
    // runner while it runs.
    std::vector<const Event*> inputs, outputs;
    for (const Event& e : events_)
        (e.kind == Kind::Dump || e.kind == Kind::Screenshot ? outputs : inputs).push_back(&e);
    // Both positions only move forward, which works because each list keeps the time order made by
    // Load.
    size_t nextIn = 0, nextOut = 0;
    const long frames = Frames();
    long played = 0;
    bool running = true;
    while (running && played < frames) {
        // Computed from the frame count, so rounding errors do not add up. With frames of 0.5 s,
        // an event at 0.5 joins the first frame and one at 0.6 the second.
        const double frameEnd = (static_cast<double>(played) + 1) * frame_ + 1e-9;
        // Input joins the frame it falls in; dumps and screenshots see the state after it.
        std::vector<int> touched;
        for (; nextIn < inputs.size() && inputs[nextIn]->t <= frameEnd; ++nextIn) {
            const Event& e = *inputs[nextIn];
            if (e.kind == Kind::App) {
                // DeliverApp stands first so that it is called even after a quit: a "resume" due
                // in the same frame is still delivered, but cannot restart the run.
                running = DeliverApp(e) && running;
                continue;
            }
            if (e.kind == Kind::Touch) touched.push_back(e.finger);
            DeliverInput(e);
        }
        if (!running) break;  // a closed window steps no further frame
        HoldFingers(touched);
        host_.Frame(frame_);
        ++played;
        // Outputs not reached here, as after a quit, are delivered after the loop from the state
        // the run ended in.
        while (nextOut < outputs.size() && outputs[nextOut]->t <= frameEnd)
            DeliverOutput(*outputs[nextOut++], marks);
    }
    if (nextIn < inputs.size() && !running)
        Log::Warning("script: " + std::to_string(inputs.size() - nextIn) +
                     " event(s) after quit were not played");
    while (nextOut < outputs.size()) DeliverOutput(*outputs[nextOut++], marks);
    nlohmann::ordered_json out;
    // Counts the frames stepped, which a quit can leave below Frames().
    out["frames"] = played;
    out["time"] = Time::unscaledTime;
    out["marks"] = std::move(marks);
    out["final"] = dump_ ? dump_() : nlohmann::ordered_json::object();
    return out;
}

}  // namespace eng
