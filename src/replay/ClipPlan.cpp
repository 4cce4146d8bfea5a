/*
 * Turns a replay's length and an optional range into a start, an end and a frame count, then
 * spaces the frames evenly between them. Make must succeed before the timing methods mean
 * anything; on failure it leaves the plan as it was.
 */
#include "replay/ClipPlan.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr double MILLIS = 1000;

// The whole text must be one number: "5s" stops strtod before the terminator and fails, as do
// "inf", "nan" and negatives.
bool ParseSeconds(const std::string& text, double& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return *end == '\0' && std::isfinite(out) && out >= 0;
}

}  // namespace

bool ClipPlan::Make(double duration, const std::string& range, ClipPlan& plan, std::string& error) {
    duration = std::max(0.0, duration);
    double a = std::max(0.0, duration - DEFAULT_SECONDS), b = duration;
    if (!range.empty()) {
        const size_t colon = range.find(':');
        const std::string to = colon == std::string::npos ? "" : range.substr(colon + 1);
        if (colon == std::string::npos || !ParseSeconds(range.substr(0, colon), a) ||
            (!to.empty() && !ParseSeconds(to, b)) || (!to.empty() && b <= a)) {
            error = "the clip range " + range + " is not START:END in seconds, START before END";
            return false;
        }
        if (a >= duration && duration > 0) {
            error = "the clip range " + range + " starts after the replay's end (" +
                    std::to_string(duration) + " s)";
            return false;
        }
        // An end past the replay is cut, not refused: "2:30" on a 12 s replay gives 2 to 12.
        b = std::min(to.empty() ? duration : b, duration);
    }
    plan.start = a;
    plan.end = b;
    // The extra one counts the frame at the start itself: 1 s gives 16 frames. The default 10 s
    // would give 151 and is clamped to 150, which Interval then spreads 10/149 s apart.
    const double wanted = std::floor((b - a) * FRAMES_PER_SECOND) + 1;
    plan.frames = static_cast<int>(std::clamp(wanted, 1.0, static_cast<double>(MAX_FRAMES)));
    return true;
}

double ClipPlan::Interval() const {
    return frames > 1 ? (end - start) / (frames - 1) : 1 / FRAMES_PER_SECOND;
}

double ClipPlan::TimeOf(int k) const {
    // The last frame is exactly the end, whatever the rounding of the steps before it.
    return k >= frames - 1 ? end : start + k * Interval();
}

int ClipPlan::MillisOf(int k) const {
    return static_cast<int>(std::lround(k * Interval() * MILLIS));
}

// The last frame is shown for one interval too: 16 frames over 1 s end at 1067 ms, not 1000.
int ClipPlan::EndMillis() const {
    return static_cast<int>(std::lround(frames * Interval() * MILLIS));
}
