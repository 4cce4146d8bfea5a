#include "engine/skeleton/TrackEntry.h"

#include <algorithm>
#include <cmath>

#include "engine/skeleton/SkeletonClip.h"

namespace eng {

namespace {
// Frame times summed in float reach a pass end a hair early or late.
constexpr double EPSILON = 1e-5;
}  // namespace

float TrackEntry::Duration() const {
    return animation ? animation->Duration() : 0.0f;
}

float TrackEntry::AnimationTime() const {
    const double d = Duration();
    const double t = std::max(trackTime, 0.0);
    if (d <= 0) return 0;
    if (!loop) return static_cast<float>(std::min(t, d));
    double wrapped = std::fmod(t + EPSILON, d) - EPSILON;
    return static_cast<float>(std::max(wrapped, 0.0));
}

int TrackEntry::PassEndsCrossed(double from, double to) const {
    if (to <= from) return 0;
    const double d = Duration();
    if (d <= 0) return loop || completedLoops_ == 0 ? 1 : 0;
    const double ends = std::floor((std::max(to, 0.0) + EPSILON) / d);
    const double before = std::floor((std::max(from, 0.0) + EPSILON) / d);
    const int crossed = static_cast<int>(ends - before);
    if (loop) return crossed;
    return completedLoops_ == 0 && crossed > 0 ? 1 : 0;
}

void TrackEntry::FireComplete() {
    ++completedLoops_;
    // A listener may add listeners; those wait for the next pass end.
    const size_t count = complete_.size();
    for (size_t i = 0; i < count; ++i) {
        Listener fn = complete_[i];
        fn(*this);
    }
}

}  // namespace eng
