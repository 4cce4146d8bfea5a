/*
 * Works out a replay's totals from its segments on each call, with nothing cached, and turns event
 * kinds into text.
 */
#include "replay/Replay.h"

int Replay::DropCount() const {
    int n = 0;
    for (const Segment& s : segments)
        for (const Event& e : s.events) n += e.kind == Kind::DROP;
    return n;
}

// Ticks count from the start of their segment, so with events in tick order the last one gives its
// length: segments ending at 100 and 50 total 150.
uint64_t Replay::TotalTicks() const {
    uint64_t total = 0;
    for (const Segment& s : segments)
        if (!s.events.empty()) total += s.events.back().tick;
    return total;
}

const char* Replay::KindName(Kind kind) {
    switch (kind) {
        case Kind::DROP:
            return "drop";
        case Kind::SETTINGS_OPEN:
            return "settings-open";
        case Kind::SETTINGS_RESUME:
            return "settings-resume";
        case Kind::TIP_CLOSE:
            return "tip-close";
        case Kind::CONTINUE_OK:
            return "continue-ok";
        case Kind::CONTINUE_DECLINE:
            return "continue-decline";
        case Kind::VIDEO_CLOSED:
            return "video-closed";
        case Kind::APP_PAUSE:
            return "app-pause";
        case Kind::APP_RESUME:
            return "app-resume";
        case Kind::SAVE:
            return "save";
        case Kind::END:
            return "end";
        case Kind::OFFER:
            return "offer";
        case Kind::RATE_CLOSE:
            return "rate-close";
    }
    // Reached only by a value outside the enum, such as a cast number.
    return "unknown";
}
