#pragma once
#include <string>

#include "replay/ClipWriter.h"

// Which moments of a replay a clip shows: the last DEFAULT_SECONDS unless a range is chosen,
// FRAMES_PER_SECOND of them, spread wider when the range would need more than MAX_FRAMES.
// The last frame is the range's end, so that a clip of a whole game ends on its final board.
class ClipPlan {
public:
    static constexpr double DEFAULT_SECONDS = 10;
    static constexpr double FRAMES_PER_SECOND = 15;
    static constexpr int MAX_FRAMES = ClipWriter::MAX_FRAMES;

    double start = 0;  // replay seconds
    double end = 0;
    int frames = 1;

    // The plan for a replay `duration` seconds long; `range` is "" (the last seconds), "A:B"
    // or "A:" (from A to the end), in seconds. False with a message for a range outside it.
    static bool Make(double duration, const std::string& range, ClipPlan& plan, std::string& error);

    // When frame k is taken, in replay seconds.
    double TimeOf(int k) const;
    // When frame k starts showing, in milliseconds from the clip's start.
    int MillisOf(int k) const;
    // When the last frame stops showing.
    int EndMillis() const;

private:
    double Interval() const;
};
