/*
 * Samples a board that plays itself, at two side lengths, over twelve seconds of its time. Each
 * frame is asked for by side and time alone, then compared with the one before it to see a line
 * flash and turn empty.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/ads/AdDemoBoard.h"

namespace {

using eng::AdDemoBoard;

// The flash of the previous frame became empty cells in this one.
bool FlashCleared(const std::vector<int>& before, const std::vector<int>& now) {
    // Stays false when the earlier frame had no flashing cell, so two quiet frames never count as
    // a clearing.
    bool any = false;
    for (size_t k = 0; k < now.size(); ++k) {
        if (before[k] != AdDemoBoard::CLEARING) continue;
        if (now[k] != AdDemoBoard::EMPTY) return false;
        any = true;
    }
    return any;
}

TEST(AdDemoBoardTest, TheBoardPlaysItselfFillingAndClearingLinesAndStartsOver) {
    for (int n : {8, 10}) {
        SCOPED_TRACE(n);
        std::set<std::vector<int>> looks;
        bool flashed = false, emptiedAfterFlash = false;
        std::vector<int> before = AdDemoBoard::Frame(n, 0);
        // A flash shorter than the 0.05 s step could fall between two samples and be missed.
        for (double t = 0; t < 12; t += 0.05) {
            const std::vector<int> frame = AdDemoBoard::Frame(n, t);
            ASSERT_EQ(frame.size(), static_cast<size_t>(n * n));
            for (int c : frame)
                ASSERT_TRUE(c == AdDemoBoard::EMPTY || c == AdDemoBoard::CLEARING || (c >= 0 && c < 6));
            // One full line is n cells, so n is the least a flash can show.
            const bool flashing = std::count(frame.begin(), frame.end(), AdDemoBoard::CLEARING) >= n;
            emptiedAfterFlash = emptiedAfterFlash || FlashCleared(before, frame);
            flashed = flashed || flashing;
            before = frame;
            looks.insert(frame);
        }
        EXPECT_GT(looks.size(), 6u) << "it moves";
        EXPECT_TRUE(flashed) << "a full line flashes";
        EXPECT_TRUE(emptiedAfterFlash) << "and clears";
        EXPECT_EQ(AdDemoBoard::Frame(n, 3.3), AdDemoBoard::Frame(n, 3.3)) << "the same time, the same look";
    }
}

}  // namespace
