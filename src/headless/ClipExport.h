#pragma once
#include <string>

// `--headless --replay FILE --clip OUT.webp [--clip-range A:B]`: the replay watched headless
// (PlaybackController) and the moments ClipPlan picks drawn by the game's own renderer
// offscreen, into an animated WebP (ClipWriter).
class ClipExport {
public:
    // Exit code: 0 written, 1 not written, 2 the replay or the range refused.
    static int Run(const std::string& replayPath, const std::string& outPath, const std::string& range,
                   int width, int height);
};
