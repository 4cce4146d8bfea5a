#include "engine/host/ScriptRunner.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace eng {

using nlohmann::json;

KeyCode KeyFromName(const std::string& name) {
    static const std::pair<const char*, KeyCode> named[] = {
        {"Escape", KeyCode::Escape}, {"Return", KeyCode::Return},
        {"Space", KeyCode::Space},   {"Backspace", KeyCode::Backspace},
        {"F1", KeyCode::F1},         {"F2", KeyCode::F2},
        {"F3", KeyCode::F3},         {"F12", KeyCode::F12}};
    for (auto& [n, k] : named)
        if (name == n) return k;
    if (name.size() == 1) {
        char c = name[0];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c >= 'A' && c <= 'Z') return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (c - 'A'));
        if (c >= '0' && c <= '9') return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (c - '0'));
    }
    return KeyCode::None;
}

namespace {

bool PhaseFromName(const std::string& n, TouchPhase& out) {
    static const std::pair<const char*, TouchPhase> phases[] = {
        {"began", TouchPhase::Began},           {"moved", TouchPhase::Moved},
        {"stationary", TouchPhase::Stationary}, {"ended", TouchPhase::Ended},
        {"cancelled", TouchPhase::Canceled},    {"canceled", TouchPhase::Canceled}};
    for (auto& [name, p] : phases)
        if (n == name) {
            out = p;
            return true;
        }
    return false;
}

bool IsNumber(const json& j, const char* key) {
    return j.contains(key) && j[key].is_number();
}

}  // namespace

ScriptRunner::ScriptRunner(HeadlessHost& host, DumpFn dump, ShotFn shot)
    : host_(host), dump_(std::move(dump)), shot_(std::move(shot)) {}

bool ScriptRunner::Load(const std::string& text, std::string& error) {
    json doc = json::parse(text, nullptr, false);
    if (!doc.is_object()) {
        error = "script is not a JSON object";
        return false;
    }
    if (doc.contains("frame")) {
        if (!doc["frame"].is_number() || doc["frame"].get<double>() <= 0 || doc["frame"].get<double>() > 1) {
            error = "\"frame\" must be a number of seconds in (0, 1]";
            return false;
        }
        frame_ = doc["frame"].get<float>();
    }
    events_.clear();
    const json empty = json::array();
    const json& list = doc.contains("events") ? doc["events"] : empty;
    if (!list.is_array()) {
        error = "\"events\" must be an array";
        return false;
    }
    for (size_t i = 0; i < list.size(); ++i) {
        const json& e = list[i];
        if (!e.is_object() || !IsNumber(e, "t") || e["t"].get<double>() < 0 ||
            !std::isfinite(e["t"].get<double>())) {
            error = "event " + std::to_string(i) + " needs a time \"t\" >= 0";
            return false;
        }
        TouchPhase phase;
        bool ok = (e.contains("touch") && e["touch"].is_string() && PhaseFromName(e["touch"], phase) &&
                   ((IsNumber(e, "x") && IsNumber(e, "y")) ||
                    (e.contains("world") && e["world"].is_array() && e["world"].size() >= 2 &&
                     e["world"][0].is_number() && e["world"][1].is_number()))) ||
                  (e.contains("key") && e["key"].is_string() && KeyFromName(e["key"]) != KeyCode::None) ||
                  e.contains("dump") || (e.contains("screenshot") && e["screenshot"].is_string());
        if (!ok) {
            error = "event " + std::to_string(i) + " is not a touch, key, dump or screenshot: " + e.dump();
            return false;
        }
        events_.push_back({e["t"].get<double>(), e});
    }
    std::stable_sort(events_.begin(), events_.end(),
                     [](const Event& a, const Event& b) { return a.t < b.t; });
    double last = events_.empty() ? 0 : events_.back().t;
    duration_ = last + 1.0;
    if (doc.contains("duration")) {
        if (!doc["duration"].is_number() || doc["duration"].get<double>() < 0 ||
            doc["duration"].get<double>() > 24 * 3600) {
            error = "\"duration\" must be a number of seconds";
            return false;
        }
        duration_ = std::max(doc["duration"].get<double>(), last);
    }
    return true;
}

void ScriptRunner::Deliver(const Event& e, nlohmann::ordered_json& marks) {
    const json& b = e.body;
    if (b.contains("touch")) {
        TouchPhase phase = TouchPhase::Began;
        PhaseFromName(b["touch"], phase);
        int finger = IsNumber(b, "finger") ? b["finger"].get<int>() : 0;
        Vector2 screen =
            b.contains("world")
                ? host_.WorldToScreen({b["world"][0].get<float>(), b["world"][1].get<float>(), 0})
                : Vector2{b["x"].get<float>(), b["y"].get<float>()};
        host_.QueueTouch(phase, screen, finger);
        std::erase_if(held_, [finger](const HeldFinger& h) { return h.finger == finger; });
        if (phase != TouchPhase::Ended && phase != TouchPhase::Canceled) held_.push_back({finger, screen});
    } else if (b.contains("key")) {
        host_.QueueKey(KeyFromName(b["key"]));
    } else if (b.contains("dump")) {
        nlohmann::ordered_json mark;
        mark["t"] = Time::unscaledTime;
        mark["label"] = b["dump"].is_string() ? b["dump"].get<std::string>() : std::string();
        mark["state"] = dump_ ? dump_() : nlohmann::ordered_json::object();
        marks.push_back(std::move(mark));
    } else if (b.contains("screenshot")) {
        if (!shot_ || !shot_(b["screenshot"].get<std::string>()))
            Log::Warning("script: screenshot " + b["screenshot"].get<std::string>() + " failed");
    }
}

void ScriptRunner::HoldFingers(const std::vector<int>& touchedThisFrame) {
    for (const HeldFinger& h : held_)
        if (std::find(touchedThisFrame.begin(), touchedThisFrame.end(), h.finger) == touchedThisFrame.end())
            host_.QueueTouch(TouchPhase::Stationary, h.position, h.finger);
}

nlohmann::ordered_json ScriptRunner::Run() {
    nlohmann::ordered_json marks = nlohmann::ordered_json::array();
    std::vector<const Event*> inputs, outputs;
    for (const Event& e : events_)
        (e.body.contains("touch") || e.body.contains("key") ? inputs : outputs).push_back(&e);
    size_t nextIn = 0, nextOut = 0;
    const long frames = std::lround(std::ceil(duration_ / frame_ - 1e-9));
    for (long f = 0; f < frames; ++f) {
        const double frameEnd = (static_cast<double>(f) + 1) * frame_ + 1e-9;
        // Input joins the frame it falls in; dumps and screenshots see the state after it.
        std::vector<int> touched;
        while (nextIn < inputs.size() && inputs[nextIn]->t <= frameEnd) {
            const json& b = inputs[nextIn]->body;
            if (b.contains("touch")) touched.push_back(IsNumber(b, "finger") ? b["finger"].get<int>() : 0);
            Deliver(*inputs[nextIn++], marks);
        }
        HoldFingers(touched);
        host_.Frame(frame_);
        while (nextOut < outputs.size() && outputs[nextOut]->t <= frameEnd)
            Deliver(*outputs[nextOut++], marks);
    }
    while (nextOut < outputs.size()) Deliver(*outputs[nextOut++], marks);
    nlohmann::ordered_json out;
    out["frames"] = frames;
    out["time"] = Time::unscaledTime;
    out["marks"] = std::move(marks);
    out["final"] = dump_ ? dump_() : nlohmann::ordered_json::object();
    return out;
}

}  // namespace eng
